#include "content/BusBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "content/CabKit.h"
#include "content/CustomizationBuilder.h"
#include "content/SceneKit.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/TextFile.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "game/audio/AirBrakeSound.h"
#include "game/audio/AudioClipBank.h"
#include "game/audio/EngineSound.h"
#include "game/route/BusRig.h"
#include "game/route/BusWayPoint.h"
#include "game/route/CarDistanceTracker.h"
#include "game/settings/EngineSoundCameraLink.h"
#include "game/settings/Vibration.h"
#include "vehicle/VehicleController.h"

namespace content {

namespace {
Color Hex(const std::string& s, Color fallback) {
    return engine::ParseHexColor(s).value_or(fallback);
}

// Heights of a bus's body: where the roof is, and the window rows.
struct Shape {
    float front, rear;  // z of the ends
    float roof;         // top of the body
    bool coach;
    bool doubleDeck;
};

Shape ShapeOf(const BusEntry& e) {
    Shape s;
    s.front = e.length / 2;
    s.rear = -e.length / 2;
    s.coach = e.style == "coach";
    s.doubleDeck = e.decks >= 2;
    s.roof = s.doubleDeck ? 4.35f : (s.coach ? 3.55f : 3.25f);
    return s;
}

constexpr float kCoachRake = 0.5f;  // how far a coach's windscreen leans back at the top

// Where each door's centre is along the right side: the front one behind the windscreen,
// a middle one between the axles, a rear one behind the rear axle.
std::vector<float> DoorPositions(const BusEntry& e) {
    std::vector<float> z{e.length / 2 - 1.5f};
    if (e.doors >= 2) z.push_back((e.frontAxle + e.rearAxle) / 2 - 0.3f);
    if (e.doors >= 3) z.push_back(e.rearAxle - 1.5f);
    return z;
}

// A band of glass along both sides between z0 and z1 with body-coloured pillars.
void WindowRow(Transform* t, const std::shared_ptr<engine::Material>& glass,
               const std::shared_ptr<engine::Material>& pillar, float y, float h, float z0, float z1,
               float pane) {
    const float len = z1 - z0;
    if (len <= 0.2f) return;
    const int panes = std::max(1, static_cast<int>(std::round(len / pane)));
    for (float side : {-1.f, 1.f}) {
        const float x = side * (kBusWidth / 2 + 0.01f);
        AddBox(t, "Windows", {0.04f, h, len}, glass, {x, y, (z0 + z1) / 2});
        for (int i = 1; i < panes; ++i)
            AddBox(t, "Pillar", {0.05f, h, 0.12f}, pillar, {x * 1.004f, y, z0 + len * i / panes});
    }
}

void BuildBody(Transform* t, const BusEntry& entry, bool withHeadlights) {
    const Shape s = ShapeOf(entry);
    const float L = entry.length;
    auto paint = SharedMaterial("BusBody" + entry.templateName, Hex(entry.body, {0.9f, 0.7f, 0.1f}));
    auto stripe = SharedMaterial("BusStripe" + entry.templateName, Hex(entry.stripe, {0.2f, 0.3f, 0.5f}));
    auto glass = SharedMaterial(s.coach ? "BusGlassTinted" : "BusGlass",
                                s.coach ? Color{0.08f, 0.1f, 0.14f, 0.8f} : Color{0.15f, 0.22f, 0.3f, 0.7f},
                                engine::Shading::Lit, true);
    auto dark = SharedMaterial("BusTrim", {0.12f, 0.12f, 0.13f});
    auto interior = SharedMaterial("BusInterior", {0.55f, 0.5f, 0.45f});
    AddBox(t, "Chassis", {kBusWidth, 0.5f, L}, dark, {0, 0.75f, 0});
    const float bodyBottom = 0.95f, bodyHeight = s.roof - 0.05f - bodyBottom;
    // A coach's upper body stops short of the nose, where the raked windscreen leans back.
    const float rake = s.coach ? kCoachRake : 0.f, waist = 1.7f;
    if (s.coach) {
        AddBox(t, "Body", {kBusWidth, waist - bodyBottom, L - 0.2f}, paint, {0, (bodyBottom + waist) / 2, 0});
        AddBox(t, "UpperBody", {kBusWidth, s.roof - 0.05f - waist, L - 0.2f - rake}, paint,
               {0, (waist + s.roof - 0.05f) / 2, -rake / 2});
    } else {
        AddBox(t, "Body", {kBusWidth, bodyHeight, L - 0.2f}, paint, {0, bodyBottom + bodyHeight / 2, 0});
    }
    AddBox(t, "Roof", {kBusWidth - 0.1f, 0.15f, L - 0.4f - rake}, paint, {0, s.roof, -rake / 2});
    for (float side : {-1.f, 1.f})
        AddBox(t, "Stripe", {0.03f, 0.25f, L - 0.3f}, stripe, {side * (kBusWidth / 2 + 0.015f), 1.6f, 0});

    // Side windows: one row per deck; a coach's row is taller, and a second row on a single
    // deck is the line of roof lights.
    const float winFrom = s.rear + 1.0f, winTo = s.front - (s.coach ? 2.2f : 2.0f);
    WindowRow(t, glass, paint, s.coach ? 2.55f : 2.45f, s.coach ? 1.1f : 0.9f, winFrom, winTo, 1.5f);
    if (s.doubleDeck) {
        WindowRow(t, glass, paint, 3.65f, 0.85f, s.rear + 0.6f, s.front - 0.6f, 1.4f);
        AddBox(t, "UpperFloor", {kBusWidth - 0.2f, 0.08f, L - 0.6f}, interior, {0, 3.05f, 0});
        AddBox(t, "UpperFront", {kBusWidth - 0.3f, 0.8f, 0.04f}, glass, {0, 3.65f, s.front - 0.08f});
        AddBox(t, "UpperRear", {kBusWidth - 0.5f, 0.7f, 0.04f}, glass, {0, 3.65f, s.rear + 0.08f});
    } else if (entry.windowRows >= 2) {
        WindowRow(t, glass, paint, s.roof - 0.3f, 0.25f, winFrom + 0.5f, winTo - 0.5f, 1.0f);
    }
    if (s.coach) {
        // Luggage bays under the floor line, and the air-conditioning pod on the roof.
        for (float side : {-1.f, 1.f})
            for (float z = s.rear + 2.2f; z < s.front - 3.2f; z += 2.2f)
                AddBox(t, "LuggageBay", {0.03f, 0.55f, 1.9f}, dark,
                       {side * (kBusWidth / 2 + 0.02f), 1.15f, z});
        AddBox(t, "RoofPod", {1.6f, 0.25f, 3.0f}, paint, {0, s.roof + 0.2f, -L * 0.15f});
        // The raked windscreen: leaning back from the bumper.
        const float rise = s.roof - 0.1f - waist;
        const float lean = std::atan2(rake, rise) * 180.f / 3.14159265f;
        AddBox(t, "Windscreen", {kBusWidth - 0.15f, std::sqrt(rise * rise + rake * rake), 0.04f}, glass,
               {0, waist + rise / 2, s.front - 0.08f - rake / 2}, Solid::None, {-lean, 0, 0});
    } else {
        AddBox(t, "Windscreen", {kBusWidth - 0.2f, 1.3f, 0.04f}, glass, {0, 2.35f, s.front - 0.08f});
    }
    if (!s.doubleDeck)
        AddBox(t, "RearWindow", {kBusWidth - 0.4f, 0.8f, 0.04f}, glass, {0, 2.5f, s.rear + 0.08f});
    const float boardY = s.doubleDeck ? 2.85f : s.roof - 0.18f - (s.coach ? 0.1f : 0.f);
    AddBox(t, "DestinationBoard", {1.8f, 0.3f, 0.05f},
           SharedMaterial("BoardLit", {1.f, 0.6f, 0.1f}, engine::Shading::Unlit),
           {0, boardY, s.front - 0.05f - rake * 0.95f});
    AddBox(t, "FrontBumper", {kBusWidth, 0.3f, 0.2f}, dark, {0, 0.7f, s.front});
    AddBox(t, "RearBumper", {kBusWidth, 0.3f, 0.2f}, dark, {0, 0.7f, s.rear});
    AddBox(t, "Floor", {kBusWidth - 0.2f, 0.05f, L - 0.6f}, interior, {0, kFloorHeight, 0});
    auto tail = SharedMaterial("TailLamp", {0.8f, 0.05f, 0.05f}, engine::Shading::Unlit);
    std::vector<GameObject*> headLamps;
    auto lampDark = SharedMaterial("HeadLamp", {0.85f, 0.85f, 0.8f});
    for (float side : {-1.f, 1.f}) {
        headLamps.push_back(
            AddBox(t, "HeadLamp", {0.35f, 0.2f, 0.05f}, lampDark, {side * 0.9f, 1.05f, s.front + 0.01f}));
        AddBox(t, "TailLamp", {0.25f, 0.35f, 0.05f}, tail, {side * 1.0f, 1.2f, s.rear - 0.01f});
    }
    // Route play switches them on after dark; the showroom's buses keep them off.
    if (withHeadlights)
        game::RigBusHeadlights(t->gameObject(), headLamps,
                               SharedMaterial("HeadLampLit", {1.f, 1.f, 0.85f}, engine::Shading::Unlit),
                               lampDark);
}

// Seat rows of two either side of the aisle from behind the front door to the back; every
// seat's first point is where a rider sits. Returns the rows' positions too.
std::vector<game::TotalSeats> BuildSeats(Transform* t, const BusEntry& e, std::vector<float>* rows) {
    std::vector<game::TotalSeats> seats;
    auto cloth = SharedMaterial("SeatCloth", {0.25f, 0.3f, 0.55f});
    const float first = e.length / 2 - 3.4f, last = -e.length / 2 + 1.2f;
    const int count = std::max(4, static_cast<int>((first - last) / 1.3f) + 1);
    const float pitch = std::min(1.3f, (first - last) / static_cast<float>(count - 1));
    for (int row = 0; row < count; ++row) {
        const float z = first - static_cast<float>(row) * pitch;
        rows->push_back(z);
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

// The doors slide out and back on "OpenDoors", all together; passengers use the front one.
engine::Animator* BuildDoors(Transform* t, const BusEntry& entry) {
    GameObject* doors = GameObject::Create("Doors", t);
    auto glass = SharedMaterial("DoorGlass", {0.2f, 0.28f, 0.35f, 0.8f}, engine::Shading::Lit, true);
    const float x0 = kBusWidth / 2 + 0.02f;
    const char* names[] = {"Door", "MiddleDoor", "RearDoor"};
    const std::vector<float> at = DoorPositions(entry);
    std::vector<game::BusDoor> rig;
    for (size_t i = 0; i < at.size(); ++i) {
        const Vector3 closed{x0, 1.95f, at[i]};
        rig.push_back({AddBox(t, names[i], {0.06f, 2.0f, 1.1f}, glass, closed), closed});
    }
    return game::RigBusDoors(*doors, rig, {0.13f, 0, 0}, {0, 0, -1.2f});
}

// Two wiper blades sweeping the windscreen; each sweep plays its sound.
engine::Animator* BuildWipers(Transform* t, const BusEntry& entry) {
    GameObject* wipers = GameObject::Create("Wipers", t);
    wipers->transform().SetLocalPosition({0, 1.75f, entry.length / 2 + 0.02f});
    auto blade = SharedMaterial("Blade", {0.05f, 0.05f, 0.05f});
    std::vector<GameObject*> arms;
    for (float x : {-0.6f, 0.55f}) {
        GameObject* pivot = GameObject::Create("WiperPivot", &wipers->transform());
        pivot->transform().SetLocalPosition({x, 0, 0});
        AddBox(&pivot->transform(), "Blade", {0.04f, 0.9f, 0.03f}, blade, {0, 0.45f, 0});
        arms.push_back(pivot);
    }
    return game::RigBusWipers(*wipers, arms);
}

// The driver at the wheel, the hands seen from the cab, the cab's side-view camera, and the
// engine sounds that follow the driving camera.
void BuildCab(Transform* t, const BusEntry& entry) {
    auto uniform = SharedMaterial("DriverUniform", {0.15f, 0.22f, 0.4f});
    auto skin = SharedMaterial("DriverSkin", {0.85f, 0.65f, 0.5f});
    // The figure is built round its eyes, 2.4 m above its feet on the floor line.
    const Vector3 eye = entry.driverEye;
    GameObject* driver = GameObject::Create("Driver", t);
    driver->transform().SetLocalPosition({eye.x, eye.y - 2.4f, eye.z});
    AddBox(&driver->transform(), "Torso", {0.5f, 0.65f, 0.3f}, uniform, {0, 1.85f, 0});
    AddBox(&driver->transform(), "Head", {0.26f, 0.3f, 0.26f}, skin, {0, 2.35f, 0});
    // The hands on the wheel, low ahead of the eye, where the cab view sees them.
    GameObject* hands = GameObject::Create("DriverHands", t);
    hands->transform().SetLocalPosition({eye.x, eye.y - 0.4f, eye.z + 0.7f});
    for (float x : {-0.2f, 0.2f}) {
        AddBox(&hands->transform(), "Hand", {0.09f, 0.08f, 0.14f}, skin, {x, 0, 0});
        AddBox(&hands->transform(), "Sleeve", {0.11f, 0.1f, 0.3f}, uniform, {x * 1.3f, -0.05f, -0.2f});
    }
    hands->SetActive(false);
    GameObject* sideCamera =
        AddBox(t, "SideViewCamera", {0.07f, 0.05f, 0.08f}, SharedMaterial("CabCamera", {0.1f, 0.1f, 0.1f}),
               {eye.x - 0.35f, eye.y + 0.22f, eye.z + 0.7f});
    AddBox(&sideCamera->transform(), "Lens", {0.03f, 0.03f, 0.015f},
           SharedMaterial("CabCameraLens", {0.2f, 0.35f, 0.6f}), {0, 0, 0.045f});
    sideCamera->SetActive(false);
    BuildCabInterior(t, entry, hands);

    GameObject* holder = GameObject::Create("EngineSounds", t);
    holder->transform().SetLocalPosition({0, 1.2f, entry.length / 2 - 1.f});
    auto sound = [&](const char* name, const char* clip, float idle, bool active) {
        GameObject* o = GameObject::Create(name, &holder->transform());
        o->AddComponent<engine::AudioSource>();
        auto* engineSound = o->AddComponent<game::EngineSound>();
        engineSound->clip = game::AudioClipBank::Get(clip);
        engineSound->idleVolume = idle;
        o->SetActive(active);
        return o;
    };
    auto* link = holder->AddComponent<game::EngineSoundCameraLink>();
    link->cameraName = "VehicleCamera";
    link->exteriorSounds = sound("ExteriorSound", "Engine Exterior", 0.35f, true);
    link->interiorSounds = sound("InteriorSound", "Engine Interior", 0.3f, false);
    link->TPSDistance = entry.cameraDistance;
    link->TPSHeight = entry.cameraHeight;
    link->isSwitchInterior = entry.switchInterior;
    link->TPerson = driver;
    link->FPerson = hands;
    link->innerCamera = sideCamera;

    GameObject* brakes = GameObject::Create("AirBrakes", t);
    brakes->transform().SetLocalPosition({0, 0.6f, 0});
    brakes->AddComponent<engine::AudioSource>();
    brakes->AddComponent<game::AirBrakeSound>()->clip = game::AudioClipBank::Get("Air Brake");
}

}  // namespace

GameObject* BuildBus(const BusEntry& entry, bool showroom) {
    GameObject* bus = GameObject::Create(showroom ? ShowroomTemplateName(entry) : entry.templateName);
    bus->SetTag("Player");
    Transform* t = &bus->transform();
    BuildBody(t, entry, !showroom);
    AddCustomization(bus, entry, showroom);
    const Shape shape = ShapeOf(entry);

    // Physics: the body box, and one small trigger at each wheel for the parking zones.
    auto* body = bus->AddComponent<engine::RigidBody>();
    body->SetMass(entry.mass);
    auto* hull = bus->AddComponent<engine::BoxCollider>();
    hull->SetSize({kBusWidth, shape.roof - 0.7f, entry.length});
    hull->SetCenter({0, (shape.roof + 0.7f) / 2, 0});
    const struct {
        const char* name;
        float x, z;
    } corners[] = {{"FL", -kWheelTrack, entry.frontAxle},
                   {"FR", kWheelTrack, entry.frontAxle},
                   {"BL", -kWheelTrack, entry.rearAxle},
                   {"BR", kWheelTrack, entry.rearAxle}};
    for (const auto& c : corners)
        AddBox(t, c.name, {0.3f, 0.3f, 0.3f}, nullptr, {c.x, 0.35f, c.z}, Solid::Trigger);

    auto* controller = bus->AddComponent<vehicle::VehicleController>();
    controller->tuning.mass = entry.mass;
    controller->tuning.maxEngineTorque = entry.torque;
    controller->tuning.maxSpeedKmh = entry.maxSpeedKmh;
    controller->tuning.gripPeak = entry.grip;
    controller->tuning.gripSlide = entry.grip * 0.7f;
    controller->tuning.brakeCapacity = entry.brakes;
    controller->tuning.centerOfMass = {0, entry.comHeight, 0};
    controller->autoStartEngine = !showroom;
    controller->driverEye = entry.driverEye;
    // The side view looks past the front wheel from a couple of metres behind it.
    controller->sideCameraPosition = {-kBusWidth / 2 - 0.35f, 0.7f, entry.frontAxle - 2.2f};
    auto tyre = engine::Mesh::Cylinder(kWheelRadius, 0.35f, 16);
    auto rubber = SharedMaterial("Tyre", {0.08f, 0.08f, 0.08f});
    const struct {
        const char* name;
        float x, z;
        bool front;
    } wheels[] = {{"WheelFL", -kWheelTrack, entry.frontAxle, true},
                  {"WheelFR", kWheelTrack, entry.frontAxle, true},
                  {"WheelBL", -kWheelTrack, entry.rearAxle, false},
                  {"WheelBR", kWheelTrack, entry.rearAxle, false}};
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

    engine::Animator* gate = BuildDoors(t, entry);
    engine::Animator* wipe = BuildWipers(t, entry);
    std::vector<float> rows;
    std::vector<game::TotalSeats> seats = BuildSeats(t, entry, &rows);
    if (showroom) return bus;

    auto* way = bus->AddComponent<game::BusWayPoint>();
    way->GateAnimator = gate;
    way->WipeAnimator = wipe;
    way->totalSeat = std::move(seats);
    auto path = [&](const char* name, std::vector<Vector3> pts) {
        std::vector<Transform*> out;
        for (const Vector3& p : pts) out.push_back(AddPoint(t, name, p));
        return out;
    };
    // Boarding: from the kerb to the front door, up the step, into the aisle.
    const float d = DoorPositions(entry).front();
    way->wayPointDoor_1 = path(
        "BoardA", {{2.6f, 1.0f, d + 0.1f}, {1.6f, 1.2f, d}, {0.6f, 1.75f, d - 0.1f}, {0.f, 1.75f, d - 1.1f}});
    way->wayPointDoor_2 = path(
        "BoardB", {{2.6f, 1.0f, d - 0.3f}, {1.6f, 1.2f, d - 0.1f}, {0.5f, 1.75f, d}, {0.f, 1.75f, d - 0.9f}});
    way->DropWayPointDoor_1 =
        path("Alight", {{0.3f, 1.75f, d - 0.1f}, {1.6f, 1.2f, d}, {2.8f, 1.0f, d + 0.1f}});

    GameObject* mirror = GameObject::Create("RightMirrorCamera", t);
    mirror->transform().SetLocalPosition({kBusWidth / 2 + 0.35f, 2.5f, entry.length / 2 - 0.3f});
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
    for (size_t i = 1; i < rows.size(); i += 2)
        AddBox(&riders->transform(), "Rider", {0.35f, 0.6f, 0.3f}, shirt, {-0.85f, 2.1f, rows[i]});
    riders->SetActive(false);
    way->Passenger = riders;

    BuildCab(t, entry);

    bus->AddComponent<game::KerbRumble>();
    bus->AddComponent<game::CarDistanceTracker>()->SetEnabled(false);
    return bus;
}

namespace {

// Reads of one bus's values. A key of the wrong kind falls back like an absent one, and the
// first such key is told in `fault` (the catalogue is checked before the first scene).
struct BusReader {
    const nlohmann::json& b;
    std::string where;  // "buses[2]"
    std::string* fault;

    const nlohmann::json* Get(const char* key, bool good(const nlohmann::json&), const char* kind) const {
        const auto it = b.find(key);
        if (it == b.end()) return nullptr;
        if (good(*it)) return &*it;
        if (fault && fault->empty()) *fault = where + "." + key + " should be " + kind;
        return nullptr;
    }
    float Clamped(const char* key, float fallback, float lo, float hi) const {
        const auto* v = Get(
            key, [](const nlohmann::json& j) { return j.is_number() && std::isfinite(j.get<double>()); },
            "a number");
        return v ? std::clamp(v->get<float>(), lo, hi) : fallback;
    }
    int ClampedInt(const char* key, int fallback, int lo, int hi) const {
        const auto* v = Get(
            key, [](const nlohmann::json& j) { return j.is_number_integer(); }, "a whole number");
        if (!v) return fallback;
        const auto n = v->is_number_unsigned()
                           ? static_cast<std::int64_t>(std::min<std::uint64_t>(
                                 v->get<std::uint64_t>(), std::numeric_limits<std::int64_t>::max()))
                           : v->get<std::int64_t>();
        return static_cast<int>(std::clamp<std::int64_t>(n, lo, hi));
    }
    std::string Str(const char* key, const std::string& fallback) const {
        const auto* v = Get(
            key, [](const nlohmann::json& j) { return j.is_string(); }, "a string");
        return v ? v->get<std::string>() : fallback;
    }
    bool Bool(const char* key, bool fallback) const {
        const auto* v = Get(
            key, [](const nlohmann::json& j) { return j.is_boolean(); }, "true or false");
        return v ? v->get<bool>() : fallback;
    }
};
// The authored eye, kept inside the cab: across the body, between the floor and the roof,
// behind the windscreen. Absent: a driver a metre behind the nose; not three numbers: the same,
// and the key is told as the bus's fault.
Vector3 DriverEye(const BusReader& r, const BusEntry& e) {
    const Shape s = ShapeOf(e);
    Vector3 eye{-0.7f, 2.4f, e.length / 2 - 1.1f};
    const auto threeNumbers = [](const nlohmann::json& j) {
        return j.is_array() && j.size() == 3 && std::all_of(j.begin(), j.end(), [](const nlohmann::json& v) {
                   return v.is_number() && std::isfinite(v.get<double>());
               });
    };
    if (const auto* v = r.Get("driverEye", threeNumbers, "three numbers"))
        eye = Vector3{(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>()};
    eye.x = std::clamp(eye.x, -kBusWidth / 2 + 0.3f, kBusWidth / 2 - 0.3f);
    eye.y = std::clamp(eye.y, kFloorHeight + 0.8f, s.roof - 0.3f);
    eye.z = std::clamp(eye.z, s.rear + 0.5f, s.front - 0.8f);
    return eye;
}
}  // namespace

std::string ShowroomTemplateName(const BusEntry& bus) {
    return "Showroom" + bus.templateName;
}

std::vector<BusEntry> LoadBusCatalogue(const std::string& path, std::string* fault) {
    std::vector<BusEntry> buses;
    std::string why;
    const auto doc = engine::ReadJsonFile(path, &why);
    auto tell = [&](const std::string& what) {
        if (fault && fault->empty()) *fault = what;
    };
    if (!doc) {
        tell(why);
    } else if (!doc->is_object() || !doc->contains("buses") || !(*doc)["buses"].is_array()) {
        tell(engine::QuoteForLog(path) + ": expected an object with a \"buses\" list");
    } else {
        std::string inner;
        for (const auto& b : (*doc)["buses"]) {
            const std::string where = "buses[" + std::to_string(buses.size()) + "]";
            if (!b.is_object()) {
                if (inner.empty()) inner = where + " is not an object";
                continue;
            }
            const BusReader r{b, where, &inner};
            BusEntry s;
            s.name = r.Str("name", "Bus");
            s.vehicleId = static_cast<int>(buses.size());
            s.templateName = "Bus" + std::to_string(s.vehicleId);
            s.body = r.Str("body", "#E8B320");
            s.stripe = r.Str("stripe", "#2B4C7E");
            s.style = r.Str("style", "city") == "coach" ? "coach" : "city";
            s.length = r.Clamped("length", 12.f, 8.f, 15.f);
            s.decks = r.ClampedInt("decks", 1, 1, 2);
            s.doors = r.ClampedInt("doors", 1, 1, 3);
            s.windowRows = r.ClampedInt("windowRows", 1, 1, 2);
            // The axles stay under the body, a wheel's width from either end.
            s.frontAxle = r.Clamped("frontAxle", s.length / 2 - 2.2f, 1.f, s.length / 2 - 1.f);
            s.rearAxle = r.Clamped("rearAxle", -s.length / 2 + 3.4f, -s.length / 2 + 1.f, -1.f);
            s.mass = r.Clamped("mass", 12000.f, 4000.f, 30000.f);
            s.torque = r.Clamped("torque", 1200.f, 300.f, 4000.f);
            s.maxSpeedKmh = r.Clamped("maxSpeedKmh", 100.f, 30.f, 140.f);
            s.grip = r.Clamped("grip", 0.85f, 0.4f, 1.2f);
            s.brakes = r.Clamped("brakes", 1.2f, 0.5f, 2.f);
            s.comHeight = r.Clamped("comHeight", 1.f, 0.6f, 2.f);
            s.cameraDistance = r.Clamped("cameraDistance", 16.f, 6.f, 40.f);
            s.cameraHeight = r.Clamped("cameraHeight", 6.f, 2.f, 20.f);
            s.driverEye = DriverEye(r, s);
            s.CarPrice = r.ClampedInt("CarPrice", 0, 0, 100000000);
            s.displayPrice = r.Str("displayPrice", std::to_string(s.CarPrice));
            s.rewardCount = r.ClampedInt("rewardCount", 0, 0, 1000);
            s.Speed = r.Clamped("Speed", 0.f, 0.f, 500.f);
            s.Handling = r.Clamped("Handling", 0.f, 0.f, 100.f);
            s.Break = r.Clamped("Break", 0.f, 0.f, 100.f);
            s.switchInterior = r.Bool("switchInterior", s.switchInterior);
            buses.push_back(s);
        }
        if (!inner.empty()) tell(engine::QuoteForLog(path) + ": " + inner);
        if (buses.empty()) tell(engine::QuoteForLog(path) + ": no buses");
    }
    if (buses.empty()) {
        // A caller that takes the fault tells it itself.
        if (!fault) engine::Log::Error("cannot read the bus catalogue " + path + "; using one plain bus");
        BusEntry plain;
        plain.name = "Bus";
        plain.templateName = "Bus0";
        plain.body = "#E8B320";
        plain.stripe = "#2B4C7E";
        buses.push_back(plain);
    }
    // The first bus is every player's from the start: it costs nothing.
    buses.front().CarPrice = 0;
    buses.front().rewardCount = 0;
    return buses;
}

GameObject* BuildBusModel(const BusEntry& entry, Transform* parent) {
    GameObject* bus = GameObject::Create(entry.templateName + "Model", parent);
    BuildBody(&bus->transform(), entry, false);
    std::vector<float> rows;
    BuildSeats(&bus->transform(), entry, &rows);
    auto tyre = engine::Mesh::Cylinder(kWheelRadius, 0.35f, 16);
    auto rubber = SharedMaterial("Tyre", {0.08f, 0.08f, 0.08f});
    for (float x : {-kWheelTrack, kWheelTrack})
        for (float z : {entry.frontAxle, entry.rearAxle})
            AddMesh(&bus->transform(), "Wheel", tyre, rubber, {x, kWheelRadius, z}, {0, 0, 90});
    return bus;
}

std::vector<std::string> RegisterBusTemplates(const std::vector<BusEntry>& buses) {
    std::vector<std::string> names;
    for (const BusEntry& entry : buses) {
        engine::Resources::Register(entry.templateName, [entry] { return BuildBus(entry, false); });
        engine::Resources::Register(ShowroomTemplateName(entry), [entry] { return BuildBus(entry, true); });
        names.push_back(entry.templateName);
    }
    return names;
}

game::VehicleManager MakeVehicleManager(const std::vector<BusEntry>& buses) {
    game::VehicleManager catalogue;
    for (const BusEntry& b : buses) {
        game::CarManagers car;
        car.CarName = b.name;
        car.Speed = b.Speed;
        car.Handling = b.Handling;
        car.Break = b.Break;
        car.rewardCount = b.rewardCount;
        car.displayPrice = b.displayPrice;
        car.CarPrice = b.CarPrice;
        car.CarObj = ShowroomTemplateName(b);
        catalogue.carManager.push_back(car);
    }
    return catalogue;
}

}  // namespace content
