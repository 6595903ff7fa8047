#include "content/BusBuilder.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "content/SceneKit.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "game/PrefManager.h"
#include "game/audio/WiperSound.h"
#include "game/route/BusWayPoint.h"
#include "game/route/CarDistanceTracker.h"
#include "vehicle/VehicleController.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector3;

namespace {
Color Hex(const std::string& s, Color fallback) {
    return engine::ParseHexColor(s).value_or(fallback);
}

void BuildBody(Transform* t, const BusEntry& entry, bool night) {
    auto paint = SharedMaterial("BusBody" + entry.templateName, Hex(entry.body, {0.9f, 0.7f, 0.1f}));
    auto stripe = SharedMaterial("BusStripe" + entry.templateName, Hex(entry.stripe, {0.2f, 0.3f, 0.5f}));
    auto glass = SharedMaterial("BusGlass", {0.15f, 0.22f, 0.3f, 0.7f}, engine::Shading::Lit, true);
    auto dark = SharedMaterial("BusTrim", {0.12f, 0.12f, 0.13f});
    auto interior = SharedMaterial("BusInterior", {0.55f, 0.5f, 0.45f});
    AddBox(t, "Chassis", {kBusWidth, 0.5f, kBusLength}, dark, {0, 0.75f, 0});
    AddBox(t, "Body", {kBusWidth, 2.3f, kBusLength - 0.2f}, paint, {0, 2.1f, 0});
    AddBox(t, "Roof", {kBusWidth - 0.1f, 0.15f, kBusLength - 0.4f}, paint, {0, 3.3f, 0});
    for (float side : {-1.f, 1.f}) {
        AddBox(t, "Windows", {0.04f, 0.9f, kBusLength - 2.4f}, glass,
               {side * (kBusWidth / 2 + 0.01f), 2.45f, -0.6f});
        AddBox(t, "Stripe", {0.03f, 0.25f, kBusLength - 0.3f}, stripe,
               {side * (kBusWidth / 2 + 0.015f), 1.6f, 0});
    }
    AddBox(t, "Windscreen", {kBusWidth - 0.2f, 1.3f, 0.04f}, glass, {0, 2.35f, kBusLength / 2 - 0.08f});
    AddBox(t, "RearWindow", {kBusWidth - 0.4f, 0.8f, 0.04f}, glass, {0, 2.5f, -kBusLength / 2 + 0.08f});
    AddBox(t, "DestinationBoard", {1.8f, 0.3f, 0.05f},
           SharedMaterial("BoardLit", {1.f, 0.6f, 0.1f}, engine::Shading::Unlit),
           {0, 3.12f, kBusLength / 2 - 0.05f});
    AddBox(t, "FrontBumper", {kBusWidth, 0.3f, 0.2f}, dark, {0, 0.7f, kBusLength / 2});
    AddBox(t, "RearBumper", {kBusWidth, 0.3f, 0.2f}, dark, {0, 0.7f, -kBusLength / 2});
    AddBox(t, "Floor", {kBusWidth - 0.2f, 0.05f, kBusLength - 0.6f}, interior, {0, 1.0f, 0});
    auto lamp = night ? SharedMaterial("HeadLampLit", {1.f, 1.f, 0.85f}, engine::Shading::Unlit)
                      : SharedMaterial("HeadLamp", {0.85f, 0.85f, 0.8f});
    auto tail = SharedMaterial("TailLamp", {0.8f, 0.05f, 0.05f}, engine::Shading::Unlit);
    for (float side : {-1.f, 1.f}) {
        AddBox(t, "HeadLamp", {0.35f, 0.2f, 0.05f}, lamp, {side * 0.9f, 1.05f, kBusLength / 2 + 0.01f});
        AddBox(t, "TailLamp", {0.25f, 0.35f, 0.05f}, tail, {side * 1.0f, 1.2f, -kBusLength / 2 - 0.01f});
    }
    if (night) {
        // The beams on the road ahead: a pale wash the driver can see.
        AddBox(t, "HeadBeam", {3.f, 0.02f, 14.f},
               SharedMaterial("HeadBeam", {1.f, 0.97f, 0.8f, 0.22f}, engine::Shading::Unlit, true),
               {0, -0.0f + 0.06f, kBusLength / 2 + 7.5f});
    }
}

// Seats in rows of two either side of the aisle; every seat's first point is where a rider sits.
std::vector<game::TotalSeats> BuildSeats(Transform* t) {
    std::vector<game::TotalSeats> seats;
    auto cloth = SharedMaterial("SeatCloth", {0.25f, 0.3f, 0.55f});
    for (int row = 0; row < 6; ++row) {
        const float z = 2.6f - row * 1.3f;
        for (float x : {-0.85f, -0.4f, 0.4f, 0.85f}) {
            AddBox(t, "Seat", {0.42f, 0.45f, 0.45f}, cloth, {x, 1.25f, z});
            AddBox(t, "SeatBack", {0.42f, 0.6f, 0.08f}, cloth, {x, 1.7f, z - 0.22f});
            game::TotalSeats seat;
            seat.seatwp.WP.push_back(AddPoint(t, "SeatPoint", {x, 1.75f, z}));
            seats.push_back(seat);
        }
    }
    return seats;
}

GameObject* BuildBus(const BusEntry& entry) {
    const bool night = game::PrefManager::DayCycle() == 2;
    GameObject* bus = GameObject::Create(entry.templateName);
    bus->SetTag("Player");
    Transform* t = &bus->transform();
    BuildBody(t, entry, night);

    // Physics: the body box, and one small trigger at each wheel for the parking zones.
    auto* body = bus->AddComponent<engine::RigidBody>();
    body->SetMass(entry.mass);
    auto* hull = bus->AddComponent<engine::BoxCollider>();
    hull->SetSize({kBusWidth, 2.6f, kBusLength});
    hull->SetCenter({0, 2.0f, 0});
    const struct {
        const char* name;
        float x, z;
    } corners[] = {{"FL", -kWheelTrack, kFrontAxle},
                   {"FR", kWheelTrack, kFrontAxle},
                   {"BL", -kWheelTrack, kRearAxle},
                   {"BR", kWheelTrack, kRearAxle}};
    for (const auto& c : corners)
        AddBox(t, c.name, {0.3f, 0.3f, 0.3f}, nullptr, {c.x, 0.35f, c.z}, Solid::Trigger);

    auto* controller = bus->AddComponent<vehicle::VehicleController>();
    controller->tuning.mass = entry.mass;
    controller->tuning.maxEngineTorque = entry.torque;
    controller->tuning.maxSpeedKmh = entry.maxSpeedKmh;
    auto tyre = engine::Mesh::Cylinder(kWheelRadius, 0.35f, 16);
    auto rubber = SharedMaterial("Tyre", {0.08f, 0.08f, 0.08f});
    const struct {
        const char* name;
        float x, z;
        bool front;
    } wheels[] = {{"WheelFL", -kWheelTrack, kFrontAxle, true},
                  {"WheelFR", kWheelTrack, kFrontAxle, true},
                  {"WheelBL", -kWheelTrack, kRearAxle, false},
                  {"WheelBR", kWheelTrack, kRearAxle, false}};
    for (const auto& w : wheels) {
        GameObject* wheel = GameObject::Create(w.name, t);
        wheel->transform().SetLocalPosition({w.x, kWheelRadius, w.z});
        GameObject* model = AddMesh(&wheel->transform(), "Model", tyre, rubber, {}, {0, 0, 90});
        vehicle::WheelSetup setup;
        setup.name = w.name;
        setup.position = {w.x, kWheelRadius, w.z};
        setup.radius = kWheelRadius;
        setup.steer = w.front;
        setup.drive = !w.front;
        setup.handbrake = !w.front;
        setup.wheel = wheel;
        setup.model = model;
        controller->wheels.push_back(setup);
    }

    // The door on the right, at the front; it slides out and back on "OpenDoors".
    GameObject* door =
        AddBox(t, "Door", {0.06f, 2.0f, 1.1f},
               SharedMaterial("DoorGlass", {0.2f, 0.28f, 0.35f, 0.8f}, engine::Shading::Lit, true),
               {kBusWidth / 2 + 0.02f, 1.95f, 4.5f});
    auto* gate = door->AddComponent<engine::Animator>();
    gate->AddState("Closed").Position(door, {{0, {kBusWidth / 2 + 0.02f, 1.95f, 4.5f}}});
    gate->AddState("Open").Position(door,
                                    {{0, {kBusWidth / 2 + 0.02f, 1.95f, 4.5f}},
                                     {0.3f, {kBusWidth / 2 + 0.15f, 1.95f, 4.5f}},
                                     {0.8f, {kBusWidth / 2 + 0.15f, 1.95f, 3.3f}}},
                                    engine::Ease::EaseInOut);
    gate->AddState("Closing").Position(door,
                                       {{0, {kBusWidth / 2 + 0.15f, 1.95f, 3.3f}},
                                        {0.5f, {kBusWidth / 2 + 0.15f, 1.95f, 4.5f}},
                                        {0.8f, {kBusWidth / 2 + 0.02f, 1.95f, 4.5f}}},
                                       engine::Ease::EaseInOut);
    gate->SetDefaultState("Closed");
    gate->AddRule("OpenDoors", true, "Open");
    gate->AddRule("OpenDoors", false, "Closing", "Open");

    // Two wiper blades sweeping the windscreen; each sweep plays its sound.
    GameObject* wipers = GameObject::Create("Wipers", t);
    wipers->transform().SetLocalPosition({0, 1.75f, kBusLength / 2 + 0.02f});
    auto blade = SharedMaterial("Blade", {0.05f, 0.05f, 0.05f});
    std::vector<GameObject*> arms;
    for (float x : {-0.6f, 0.55f}) {
        GameObject* pivot = GameObject::Create("WiperPivot", &wipers->transform());
        pivot->transform().SetLocalPosition({x, 0, 0});
        AddBox(&pivot->transform(), "Blade", {0.04f, 0.9f, 0.03f}, blade, {0, 0.45f, 0});
        arms.push_back(pivot);
    }
    auto* sound = wipers->AddComponent<game::WiperSound>();
    auto* wipe = wipers->AddComponent<engine::Animator>();
    wipe->AddState("Idle");
    auto& sweep = wipe->AddState("Wipe");
    sweep.loop = true;
    sweep.length = 1.4f;
    for (GameObject* arm : arms)
        sweep.Rotation(arm, {{0, {0, 0, 60}}, {0.7f, {0, 0, -60}}, {1.4f, {0, 0, 60}}},
                       engine::Ease::EaseInOut);
    sweep.Event(0.05f, [sound] { sound->PlayWiperSound(); });
    sweep.Event(0.75f, [sound] { sound->PlayWiperSound(); });
    wipe->SetDefaultState("Idle");
    wipe->AddRule("wipe", true, "Wipe");
    wipe->AddRule("wipe", false, "Idle");

    auto* way = bus->AddComponent<game::BusWayPoint>();
    way->GateAnimator = gate;
    way->WipeAnimator = wipe;
    way->totalSeat = BuildSeats(t);
    auto path = [&](const char* name, std::vector<Vector3> pts) {
        std::vector<Transform*> out;
        for (const Vector3& p : pts) out.push_back(AddPoint(t, name, p));
        return out;
    };
    // Boarding: from the kerb to the door, up the step, into the aisle.
    way->wayPointDoor_1 =
        path("BoardA", {{2.6f, 1.0f, 4.6f}, {1.6f, 1.2f, 4.5f}, {0.6f, 1.75f, 4.4f}, {0.f, 1.75f, 3.4f}});
    way->wayPointDoor_2 =
        path("BoardB", {{2.6f, 1.0f, 4.2f}, {1.6f, 1.2f, 4.4f}, {0.5f, 1.75f, 4.5f}, {0.f, 1.75f, 3.6f}});
    way->DropWayPointDoor_1 = path("Alight", {{0.3f, 1.75f, 4.4f}, {1.6f, 1.2f, 4.5f}, {2.8f, 1.0f, 4.6f}});

    GameObject* mirror = GameObject::Create("RightMirrorCamera", t);
    mirror->transform().SetLocalPosition({kBusWidth / 2 + 0.35f, 2.5f, kBusLength / 2 - 0.3f});
    mirror->transform().SetLocalEulerAngles({5, 180, 0});
    auto* cam = mirror->AddComponent<engine::Camera>();
    cam->SetFieldOfView(40);
    cam->SetFarClipPlane(250);
    cam->SetDepth(-5);
    mirror->SetActive(false);
    way->rightCamera = mirror;

    // Riders seen through the windows once the bus has left its first stand.
    GameObject* riders = GameObject::Create("Passenger", t);
    auto shirt = SharedMaterial("RiderShirt", {0.35f, 0.3f, 0.3f});
    for (float z : {1.3f, -1.3f, -2.6f})
        AddBox(&riders->transform(), "Rider", {0.35f, 0.6f, 0.3f}, shirt, {-0.85f, 2.1f, z});
    riders->SetActive(false);
    way->Passenger = riders;

    bus->AddComponent<game::CarDistanceTracker>()->SetEnabled(false);
    return bus;
}
}  // namespace

std::vector<BusEntry> LoadBusCatalogue(const std::string& path) {
    std::vector<BusEntry> buses;
    std::ifstream in(path);
    const nlohmann::json doc = in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
    if (doc.is_object() && doc.contains("buses") && doc["buses"].is_array()) {
        for (const auto& b : doc["buses"]) {
            if (!b.is_object()) continue;
            BusEntry s;
            s.name = b.value("name", std::string("Bus"));
            s.templateName = "Bus" + std::to_string(buses.size());
            s.body = b.value("body", std::string("#E8B320"));
            s.stripe = b.value("stripe", std::string("#2B4C7E"));
            s.mass = std::clamp(b.value("mass", 12000.f), 4000.f, 30000.f);
            s.torque = std::clamp(b.value("torque", 1200.f), 300.f, 4000.f);
            s.maxSpeedKmh = std::clamp(b.value("maxSpeedKmh", 100.f), 30.f, 140.f);
            s.cameraDistance = std::clamp(b.value("cameraDistance", 16.f), 6.f, 40.f);
            s.cameraHeight = std::clamp(b.value("cameraHeight", 6.f), 2.f, 20.f);
            buses.push_back(s);
        }
    }
    if (buses.empty()) {
        engine::Log::Error("cannot read the bus catalogue " + path + "; using one plain bus");
        buses.push_back(BusEntry{"Bus", "Bus0", "#E8B320", "#2B4C7E"});
    }
    return buses;
}

GameObject* BuildBusModel(const BusEntry& entry, Transform* parent) {
    GameObject* bus = GameObject::Create(entry.templateName + "Model", parent);
    BuildBody(&bus->transform(), entry, false);
    BuildSeats(&bus->transform());
    auto tyre = engine::Mesh::Cylinder(kWheelRadius, 0.35f, 16);
    auto rubber = SharedMaterial("Tyre", {0.08f, 0.08f, 0.08f});
    for (float x : {-kWheelTrack, kWheelTrack})
        for (float z : {kFrontAxle, kRearAxle})
            AddMesh(&bus->transform(), "Wheel", tyre, rubber, {x, kWheelRadius, z}, {0, 0, 90});
    return bus;
}

std::vector<std::string> RegisterBusTemplates(const std::vector<BusEntry>& buses) {
    std::vector<std::string> names;
    for (const BusEntry& entry : buses) {
        engine::Resources::Register(entry.templateName, [entry] { return BuildBus(entry); });
        names.push_back(entry.templateName);
    }
    return names;
}

}  // namespace content
