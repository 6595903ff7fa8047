/*
 * Turns a JSON list of buses into catalogue entries, and each entry into a tree of game objects.
 * Loading clamps the values it reads and gives back at least one bus; the entries are then
 * registered as two templates each, one to drive and one for the showroom, whose factories build a
 * bus when run. A build derives one BusShape from the entry and hands it to the helpers, so that
 * body, doors, seats and wipers agree on their measures. Seat building also yields the places
 * where riders are later put, so it must run before them. Showroom buses stop short of the route
 * parts.
 */
#include "content/BusBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <random>

#include <nlohmann/json.hpp>

#include "content/BusBody.h"
#include "content/BusShape.h"
#include "content/CabKit.h"
#include "content/CustomizationBuilder.h"
#include "content/ShapeKit.h"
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
#include "engine/render/MeshRenderer.h"
#include "game/audio/AirBrakeSound.h"
#include "game/audio/AudioClipBank.h"
#include "game/audio/EngineSound.h"
#include "game/garage/PriceLabel.h"
#include "game/route/BusLamps.h"
#include "game/route/BusRig.h"
#include "game/route/SeatedRiders.h"
#include "game/route/BusWayPoint.h"
#include "game/route/CarDistanceTracker.h"
#include "game/settings/EngineSoundCameraLink.h"
#include "game/settings/Vibration.h"
#include "vehicle/VehicleController.h"

namespace content {

namespace {
// The body from the shape, its headlights rigged for route play, the rear lamps and saloon
// lights following the bus.
BusBodyParts BuildBody(Transform* t, const BusEntry& entry, const BusShape& shape, bool forRoute,
                       const std::string& destination) {
    BusBodyParts parts = BuildBusBody(t, entry, shape, destination);
    // Showroom buses and bare models leave here with the lamps as BuildBusBody made them; the lamp
    // components below are added for route play alone.
    if (!forRoute) return parts;
    const LampLooks& looks = BusLampLooks();
    // Route play switches them on after dark; the showroom's buses keep them off.
    game::BusHeadlights* headlights =
        game::RigBusHeadlights(t->gameObject(), parts.headLamps, looks.headLit, looks.headDark);
    auto* lamps = t->gameObject().AddComponent<game::BusLamps>();
    // Filled by position, so the order here must follow the order of the fields in the looks
    // struct; swapping two entries would still compile and show the wrong material.
    lamps->looks = {looks.tailDark,     looks.tailLit,   looks.brakeLit, looks.indicatorDark,
                    looks.indicatorLit, looks.cabinDark, looks.cabinLit};
    // Collects the renderers of a lamp list, skipping null objects and those without a
    // MeshRenderer, so the lists given to BusLamps hold no null pointers.
    const auto renderers = [](const std::vector<GameObject*>& objects) {
        std::vector<engine::MeshRenderer*> out;
        for (GameObject* o : objects)
            if (auto* r = o ? o->GetComponent<engine::MeshRenderer>() : nullptr) out.push_back(r);
        return out;
    };
    lamps->tailLamps = renderers(parts.tailLamps);
    lamps->leftIndicators = renderers(parts.leftIndicators);
    lamps->rightIndicators = renderers(parts.rightIndicators);
    lamps->cabinLights = renderers(parts.cabinLights);
    lamps->headlights = headlights;
    // The saloon glow is a swap of one material slot on the shell, so the shell must exist and
    // carry a renderer with its lining in slot kLining.
    lamps->saloon = parts.shell->GetComponent<engine::MeshRenderer>();
    lamps->saloonSlot = kLining;
    // The day material is read back from the shell rather than named again, so it stays whatever
    // the body was built with.
    lamps->liningDay = lamps->saloon->sharedMaterials()[kLining];
    lamps->liningNight = SharedMaterial("BusLiningLit", {0.85f, 0.8f, 0.68f}, engine::Shading::Unlit);
    return parts;
}

// One seat or a seated rider, placed by its floor point under the seat's centre, facing +z.
struct Seat {
    // The y is the floor height of the seat's own deck, not zero, so a figure modelled from its
    // feet can be placed here directly.
    Vector3 at;
    bool upperDeck;
};

// A pair of seats: cloth cushions and backs on a dark frame, a grab rail on a city bus and
// head rests on a coach. One mesh for every pair of a kind, so the saloon draws as a batch.
const std::shared_ptr<engine::Mesh>& SeatPairMesh(bool coach) {
    // Two cached meshes, city at 0 and coach at 1, built on first use. The array is never freed or
    // moved, so the returned reference stays valid for the whole run.
    static auto* meshes = new std::shared_ptr<engine::Mesh>[2];
    auto& mesh = meshes[coach ? 1 : 0];
    if (mesh) return mesh;
    ModelBuilder b(2);  // cloth, frame
    // The two seat centres lie 0.225 either side of the pair's middle. BuildSeats uses the same
    // offset for its places and seat points, so change both together or the riders will sit off
    // their cushions.
    for (const float x : {-0.225f, 0.225f}) {
        b.AddBox(0, {0.42f, 0.12f, 0.44f}, {x, 0.46f, 0.02f});
        // Both heights start from the same foot: before the 8 degree tilt the coach back spans
        // 0.505 to 1.255 and the city back 0.505 to 1.055.
        b.AddBox(0, {0.42f, coach ? 0.75f : 0.55f, 0.09f}, {x, coach ? 0.88f : 0.78f, -0.2f}, {-8, 0, 0});
        if (coach) b.AddBox(0, {0.3f, 0.16f, 0.11f}, {x, 1.32f, -0.26f}, {-8, 0, 0});
    }
    b.AddBox(1, {0.1f, 0.4f, 0.32f}, {0, 0.2f, 0});
    b.AddBox(1, {0.88f, 0.05f, 0.4f}, {0, 0.38f, 0.02f});
    // At 1.08 the rail sits just over the top of the city back; a coach has its head rests there
    // instead.
    if (!coach) b.AddBox(1, {0.8f, 0.035f, 0.035f}, {0, 1.08f, -0.26f});
    mesh = b.Build();
    return mesh;
}

// A seated rider: thighs on the cushion, shins down, hands in the lap.
const std::shared_ptr<engine::Mesh>& RiderMesh() {
    // Built once by the lambda on the first call and shared by every rider; the colours come from
    // the four material slots each figure is given, so people differ without a mesh of their own.
    static auto* mesh = new std::shared_ptr<engine::Mesh>([] {
        ModelBuilder b(4);  // shirt, skin, trousers, hair
        b.AddBox(2, {0.34f, 0.14f, 0.44f}, {0, 0.58f, 0.1f});
        for (const float x : {-0.09f, 0.09f}) b.AddBox(2, {0.12f, 0.5f, 0.13f}, {x, 0.28f, 0.3f});
        b.AddBox(0, {0.38f, 0.56f, 0.24f}, {0, 0.92f, -0.07f}, {-6, 0, 0});
        for (const float x : {-0.22f, 0.22f}) b.AddBox(0, {0.09f, 0.42f, 0.11f}, {x, 0.88f, 0.0f}, {-20, 0, 0});
        b.AddBox(1, {0.18f, 0.08f, 0.18f}, {0, 1.23f, -0.06f});
        b.Add(1, *Faceted(*engine::Mesh::Sphere(0.115f, 8, 6)), {0, 1.36f, -0.05f});
        b.Add(3, *Faceted(*engine::Mesh::Sphere(0.12f, 8, 6)), {0, 1.41f, -0.08f}, {0, 0, 0}, {1, 0.6f, 1});
        return b.Build();
    }());
    return *mesh;
}

// Rows of two pairs either side of the aisle from behind the front door to the back, leaving
// the doorways clear; on a double-decker the upper deck too. Every lower seat's first point is
// where a boarding rider sits (the upper deck is for the figures alone).
std::vector<game::TotalSeats> BuildSeats(Transform* t, const BusEntry& e, const BusShape& s,
                                         std::vector<Seat>* places) {
    // Holds lower-deck seats only, while places takes both decks, so the two lists differ in
    // length on a double-decker and must not be indexed together.
    std::vector<game::TotalSeats> seats;
    auto cloth = SharedMaterial(s.coach ? "SeatPlush" : "SeatCloth",
                                s.coach ? Color{0.55f, 0.1f, 0.14f} : Color{0.22f, 0.3f, 0.58f});
    auto frame = SharedMaterial("SeatFrame", {0.16f, 0.16f, 0.18f});
    const std::vector<Span> doors = s.DoorSpans();
    // Only the +x side has doors, so pairs at negative x always pass. A door from 3.0 to 4.2 rules
    // out rows centred between 2.55 and 4.5, which keeps cushions and backs out of the opening.
    const auto inDoorway = [&](float z, float x) {
        return x > 0 && std::any_of(doors.begin(), doors.end(), [z](const Span& d) {
                   return z > d.from - 0.45f && z < d.to + 0.3f;
               });
    };
    const auto addRows = [&](float first, float last, float floorY, bool upper) {
        // At least four rows, which also keeps the division by count - 1 below from reaching zero.
        // A 12 m bus runs from 2.6 to -4.8: 7.4 / 1.3 gives 5, plus one makes 6 rows.
        const int count = std::max(4, static_cast<int>((first - last) / 1.3f) + 1);
        // The pitch shrinks only when the four-row minimum asks for more than fits. An 8 m bus has
        // 3.4 m to fill, so its rows stand 1.13 m apart; on a 12 m bus the cap of 1.3 holds and
        // the last row ends at -3.9, short of the limit.
        const float pitch = std::min(1.3f, (first - last) / static_cast<float>(count - 1));
        for (int row = 0; row < count; ++row) {
            const float z = first - static_cast<float>(row) * pitch;
            for (const float pairX : {-0.62f, 0.62f}) {
                if (!upper && inDoorway(z, pairX)) continue;
                // Upstairs the doors don't matter, but the left-hand pairs must leave the
                // stairwell open, with 0.4 m to spare at both ends.
                if (upper && pairX < 0 && z > s.stairs.from - 0.4f && z < s.stairs.to + 0.4f) continue;
                GameObject* pair = AddMesh(t, "Seats", SeatPairMesh(s.coach), cloth, {pairX, floorY, z});
                pair->GetComponent<engine::MeshRenderer>()->SetSharedMaterials({cloth, frame});
                for (const float x : {pairX - 0.225f, pairX + 0.225f}) {
                    places->push_back({{x, floorY, z}, upper});
                    // Upper seats are recorded as places for figures but get no SeatPoint, so no
                    // boarding passenger is sent up there.
                    if (upper) continue;
                    game::TotalSeats seat;
                    seat.seatwp.WP.push_back(AddPoint(t, "SeatPoint", {x, floorY + 0.75f, z}));
                    seats.push_back(seat);
                }
            }
        }
    };
    addRows(e.length / 2 - 3.4f, -e.length / 2 + 1.2f, s.floor, false);
    // The upper floor is taken from the second window band, 8 cm below its lower edge, so a
    // double-deck shape must come with at least two bands.
    if (s.doubleDeck) addRows(s.front - 1.0f, s.rear + 1.0f, s.windowBands[1].bottom - 0.08f, true);
    return seats;
}

// A figure on every seat, under "Passenger"; they fill in an order spread over the saloon.
void BuildRiders(GameObject* riders, game::BusWayPoint* way, const std::vector<Seat>& places, int seed) {
    static const Color shirts[] = {{0.7f, 0.2f, 0.18f}, {0.2f, 0.45f, 0.7f}, {0.85f, 0.75f, 0.3f},
                                   {0.3f, 0.55f, 0.35f}, {0.9f, 0.9f, 0.88f}, {0.35f, 0.3f, 0.45f}};
    static const Color skins[] = {{0.87f, 0.68f, 0.55f}, {0.55f, 0.38f, 0.26f}};
    auto trousers = SharedMaterial("RiderTrousers", {0.2f, 0.22f, 0.28f});
    auto hair = SharedMaterial("RiderHair", {0.18f, 0.13f, 0.1f});
    // A list of seat indices is shuffled rather than the places themselves, which stay in row
    // order for the caller.
    std::vector<size_t> order(places.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Seeded from the bus alone, so the same bus fills its seats in the same order and with the
    // same looks each time it is built.
    std::mt19937 rng(static_cast<unsigned>(1000 + seed));
    // A Fisher-Yates shuffle: from the end down, each slot swaps with one at or before it. With no
    // seats or a single one the loop doesn't run.
    for (size_t i = order.size(); i > 1; --i) std::swap(order[i - 1], order[rng() % i]);
    auto* show = riders->AddComponent<game::SeatedRiders>();
    show->bus = way;
    for (size_t k = 0; k < order.size(); ++k) {
        const Seat& seat = places[order[k]];
        // One draw picks both shirt and skin. For 20, 20 % 6 gives shirt 2, and 20 / 6 is 3, whose
        // remainder by 2 gives skin 1; dividing first keeps the two choices independent, so all
        // twelve pairings can occur.
        const size_t look = rng();
        // The name carries the index, so at most six shirt materials are asked for, however many
        // riders there are.
        auto shirt = SharedMaterial("RiderShirt" + std::to_string(look % 6), shirts[look % 6]);
        auto skin = SharedMaterial("RiderSkin" + std::to_string((look / 6) % 2), skins[(look / 6) % 2]);
        GameObject* figure = AddMesh(&riders->transform(), "Rider", RiderMesh(), shirt, seat.at);
        figure->GetComponent<engine::MeshRenderer>()->SetSharedMaterials({shirt, skin, trousers, hair});
        figure->SetActive(false);
        // Stored in shuffled order, so showing the first few figures of this list already spreads
        // them over the saloon.
        show->figures.push_back(figure);
    }
}

// A door leaf: a dark frame with a kick panel and a rail, glass in its second slot. One mesh
// for every leaf of a size, so all the doors draw together.
const std::shared_ptr<engine::Mesh>& DoorLeafMesh(float leaf, float height) {
    static auto* meshes = new std::map<std::pair<float, float>, std::shared_ptr<engine::Mesh>>;
    // Looking up a new size inserts an empty pointer, which the check below takes as not built
    // yet. Map entries don't move when others are added, so references handed out earlier stay
    // valid.
    auto& mesh = (*meshes)[{leaf, height}];
    if (mesh) return mesh;
    ModelBuilder b(2);
    b.AddBox(0, {0.05f, 0.07f, leaf}, {0, height / 2 - 0.035f, 0});
    b.AddBox(0, {0.05f, 0.32f, leaf}, {0, -height / 2 + 0.16f, 0});
    b.AddBox(0, {0.05f, 0.05f, leaf}, {0, 0.1f, 0});
    for (const float z : {-leaf / 2 + 0.03f, leaf / 2 - 0.03f}) b.AddBox(0, {0.05f, height, 0.06f}, {0, 0, z});
    // The pane runs from 0.31 above the leaf's foot, 1 cm behind the top of the kick panel, up to
    // the underside of the 0.07 head rail, so no gap shows between glass and frame.
    b.AddBox(1, {0.02f, height - 0.38f, leaf - 0.08f}, {0, 0.12f, 0});
    mesh = b.Build();
    return mesh;
}

// Every door's two leaves step in and slide apart on "OpenDoors", all doors together;
// passengers use the front one.
engine::Animator* BuildDoors(Transform* t, const BusShape& s) {
    GameObject* doors = GameObject::Create("Doors", t);
    auto frame = SharedMaterial("DoorFrame", {0.12f, 0.12f, 0.13f});
    // Opaque: blended glass draws once a leaf, instanced glass once for all.
    auto glass = SharedMaterial("DoorPane", {0.16f, 0.22f, 0.28f});
    const char* names[] = {"Door", "MiddleDoor", "RearDoor"};
    const std::vector<Span> spans = s.DoorSpans();
    std::vector<game::BusDoor> rig;
    // Leaves 3 cm free at the foot and 2 cm at the head: the leaf starts at skirt + 0.03 and ends
    // at doorTop - 0.02.
    const float height = s.doorTop - s.skirt - 0.05f, bottom = s.skirt + 0.03f;
    // Stops at three because there are only three names; a fourth span would read past the array.
    for (size_t i = 0; i < spans.size() && i < 3; ++i) {
        GameObject* door = GameObject::Create(names[i], t);
        door->transform().SetLocalPosition({s.width / 2 - 0.03f, 0, spans[i].mid()});
        // Half the opening less a centimetre. A 1.2 m door gets leaves of 0.59, each centred 0.3
        // from the middle and so covering 0.005 to 0.595, with 5 mm clear at the jamb and 1 cm
        // between the leaves.
        const float leaf = s.DoorWidth(i) / 2 - 0.01f;
        const std::shared_ptr<engine::Mesh>& mesh = DoorLeafMesh(leaf, height);
        for (const float side : {1.f, -1.f}) {
            const Vector3 closed{0, bottom + height / 2, side * (leaf / 2 + 0.005f)};
            GameObject* o = AddMesh(&door->transform(), side > 0 ? "LeafFront" : "LeafRear", mesh, frame, closed);
            o->GetComponent<engine::MeshRenderer>()->SetSharedMaterials({frame, glass});
            // The closed position goes into the rig with the side, +1 for the leaf nearer the
            // nose, which tells the two leaves of a door apart when they slide.
            rig.push_back({o, closed, side});
        }
    }
    const float leaf = s.doorWidth / 2;
    // The step inwards is negative x because the doors are on the +x flank. The slide is one
    // distance shared by all doors, taken from the shape's general door width and not from each
    // door's own.
    return game::RigBusDoors(*doors, rig, {-0.14f, 0, 0}, {0, 0, leaf - 0.04f});
}

// Two wiper blades parked along the foot of the windscreen, sweeping up it.
engine::Animator* BuildWipers(Transform* t, const BusShape& s) {
    GameObject* wipers = GameObject::Create("Wipers", t);
    const float y = s.screenBottom + 0.07f;
    // The windscreen's slope in degrees: a rake of 0.3 over a height of 1.5 gives about 11.3.
    // Tilting the common parent by it lays both blades along the glass.
    const float lean = std::atan(s.rake / (s.roofShoulder() - s.screenBottom)) * 180.f / 3.14159265f;
    // FrontAt is asked at the wipers' own height, as the nose recedes with height; the extra 2 cm
    // keeps the blades in front of the glass.
    wipers->transform().SetLocalPosition({0, y, s.FrontAt(y) + 0.02f});
    wipers->transform().SetLocalEulerAngles({-lean, 0, 0});
    auto blade = SharedMaterial("Blade", {0.05f, 0.05f, 0.05f});
    const float length = s.coach ? 1.0f : 0.85f;
    std::vector<GameObject*> arms;
    for (const float x : {-0.05f, s.width / 2 - s.corner - 0.12f}) {
        GameObject* pivot = GameObject::Create("WiperPivot", &wipers->transform());
        pivot->transform().SetLocalPosition({x, 0, 0});
        // The box is raised by half its length so that its foot lies on the pivot; turning the
        // pivot then swings the blade about its end, not its middle.
        AddBox(&pivot->transform(), "Blade", {0.035f, length, 0.025f}, blade, {0, length / 2, 0});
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
    // Puts the head, centred at 2.35 in the figure, 5 cm under the eye point. Moving the eye in
    // the catalogue therefore moves the whole driver.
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
    // Hidden at first while the driver figure is shown, matching the exterior sound that starts
    // active below; the camera link gets both objects.
    hands->SetActive(false);
    GameObject* sideCamera =
        AddBox(t, "SideViewCamera", {0.07f, 0.05f, 0.08f}, SharedMaterial("CabCamera", {0.1f, 0.1f, 0.1f}),
               {eye.x - 0.35f, eye.y + 0.22f, eye.z + 0.7f});
    AddBox(&sideCamera->transform(), "Lens", {0.03f, 0.03f, 0.015f},
           SharedMaterial("CabCameraLens", {0.2f, 0.35f, 0.6f}), {0, 0, 0.045f});
    sideCamera->SetActive(false);
    // Comes after the hands exist, since the interior is given them to work with.
    BuildCabInterior(t, entry, hands);

    GameObject* holder = GameObject::Create("EngineSounds", t);
    holder->transform().SetLocalPosition({0, 1.2f, entry.length / 2 - 1.f});
    // Makes one sound object under the holder. The clip and idle volume are set before the active
    // state, so the component is complete by then.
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
    // Starts inactive, the exterior one active, so only one of the two engine recordings is on
    // when the bus appears.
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

// The body box, and one small trigger at each wheel for the parking zones.
void AddPhysics(GameObject* bus, Transform* t, const BusEntry& entry, const BusShape& shape) {
    auto* body = bus->AddComponent<engine::RigidBody>();
    body->SetMass(entry.mass);
    auto* hull = bus->AddComponent<engine::BoxCollider>();
    // The hull starts 0.7 above the ground and ends at the roof: with a roof at 3.0 it is 2.3
    // high, centred at 1.85. Size and centre must change together to keep it so, or the box would
    // meet the ground that the wheels stand on.
    hull->SetSize({kBusWidth, shape.roof - 0.7f, entry.length});
    hull->SetCenter({0, (shape.roof + 0.7f) / 2, 0});
    // Laid out from the same track and axles as the driven wheels, so the parking zones test where
    // the tyres really stand. Each cube spans 0.2 to 0.5 in height, under the hull.
    const struct {
        const char* name;
        float x, z;
    } corners[] = {{"FL", -kWheelTrack, entry.frontAxle},
                   {"FR", kWheelTrack, entry.frontAxle},
                   {"BL", -kWheelTrack, entry.rearAxle},
                   {"BR", kWheelTrack, entry.rearAxle}};
    for (const auto& c : corners)
        AddBox(t, c.name, {0.3f, 0.3f, 0.3f}, nullptr, {c.x, 0.35f, c.z}, Solid::Trigger);
}

// Makes the four wheels and tells the controller about each. A wheel is two nested objects: the
// outer one holds the position, the inner one the tyre turned 90 degrees about z, so the outer
// object's axes stay square to the bus.
void AddWheels(Transform* t, const BusEntry& entry, vehicle::VehicleController* controller) {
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
        // Raised by its own radius so the tyre just touches y = 0; the setup below repeats the
        // same position and must stay equal to it.
        wheel->transform().SetLocalPosition({w.x, kWheelRadius, w.z});
        GameObject* model = AddMesh(&wheel->transform(), "Model", tyre, rubber, {}, {0, 0, 90});
        vehicle::WheelSetup setup;
        setup.name = w.name;
        setup.position = {w.x, kWheelRadius, w.z};
        setup.radius = kWheelRadius;
        // Steering is on the front axle, drive and handbrake on the rear, all from the one front
        // flag.
        setup.steer = w.front;
        setup.drive = !w.front;
        setup.handbrake = !w.front;
        setup.wheel = wheel;
        setup.model = model;
        controller->wheels.push_back(setup);
    }
}

// The driving model, tuned from the catalogue, on its four wheels.
void AddController(GameObject* bus, Transform* t, const BusEntry& entry, bool showroom) {
    auto* controller = bus->AddComponent<vehicle::VehicleController>();
    // The same mass was given to the RigidBody in AddPhysics; the two must stay equal, or the
    // driving model would work out its forces for another weight.
    controller->tuning.mass = entry.mass;
    controller->tuning.maxEngineTorque = entry.torque;
    controller->tuning.maxSpeedKmh = entry.maxSpeedKmh;
    controller->tuning.gripPeak = entry.grip;
    // Sliding grip is 70 percent of the peak, so the catalogue's 0.85 gives 0.595 once a tyre has
    // let go.
    controller->tuning.gripSlide = entry.grip * 0.7f;
    controller->tuning.brakeCapacity = entry.brakes;
    controller->tuning.centerOfMass = {0, entry.comHeight, 0};
    // Showroom buses keep a full controller but don't start their engines.
    controller->autoStartEngine = !showroom;
    controller->driverEye = entry.driverEye;
    // The side view looks past the front wheel from a couple of metres behind it.
    controller->sideCameraPosition = {-kBusWidth / 2 - 0.35f, 0.7f, entry.frontAxle - 2.2f};
    AddWheels(t, entry, controller);
}

// Lays the points a passenger walks through, in walking order, since each list is followed from
// first to last. The kerb is on +x, the aisle at x = 0.
void AddBoardingPaths(Transform* t, game::BusWayPoint* way, const BusShape& shape) {
    auto path = [&](const char* name, std::vector<Vector3> pts) {
        std::vector<Transform*> out;
        for (const Vector3& p : pts) out.push_back(AddPoint(t, name, p));
        return out;
    };
    // Boarding: from the kerb to the front door, up the step, into the aisle.
    const float d = shape.doors.front();
    // Here d is the middle of the front door. The height climbs from 1.0 at the kerb over 1.2 at
    // the step to 1.75 inside, and the last point turns back along the aisle.
    way->wayPointDoor_1 = path(
        "BoardA", {{2.6f, 1.0f, d + 0.1f}, {1.6f, 1.2f, d}, {0.6f, 1.75f, d - 0.1f}, {0.f, 1.75f, d - 1.1f}});
    // A second line beside the first, starting 0.4 m further back, so two passengers can board
    // without sharing one track.
    way->wayPointDoor_2 = path(
        "BoardB", {{2.6f, 1.0f, d - 0.3f}, {1.6f, 1.2f, d - 0.1f}, {0.5f, 1.75f, d}, {0.f, 1.75f, d - 0.9f}});
    // Runs the other way, from inside to 2.8 out on the kerb, a little beyond where the boarding
    // lines begin.
    way->DropWayPointDoor_1 =
        path("Alight", {{0.3f, 1.75f, d - 0.1f}, {1.6f, 1.2f, d}, {2.8f, 1.0f, d + 0.1f}});
}

void AddMirrorCamera(Transform* t, game::BusWayPoint* way, const BusShape& shape) {
    GameObject* mirror = GameObject::Create("RightMirrorCamera", t);
    // Beside the right mirror's head, looking back along the flank.
    mirror->transform().SetLocalPosition({kBusWidth / 2 + 0.3f, shape.coach ? 2.45f : 2.15f, shape.front + 0.2f});
    // Half a turn about y faces the camera to the rear, and 5 degrees of pitch brings the flank
    // and the road into view.
    mirror->transform().SetLocalEulerAngles({5, 180, 0});
    auto* cam = mirror->AddComponent<engine::Camera>();
    cam->SetFieldOfView(40);
    cam->SetFarClipPlane(250);
    cam->SetDepth(-5);
    // Left off so that this second view isn't rendered until something switches it on through
    // way->rightCamera.
    mirror->SetActive(false);
    way->rightCamera = mirror;
}

}  // namespace

// Assembles a whole bus in either form. Both get body, customisation, physics, controller, doors,
// wipers and seats; the route form then adds what needs a BusWayPoint, which is why that component
// is made before paths, mirror and riders.
GameObject* BuildBus(const BusEntry& entry, bool showroom, const std::string& destination) {
    GameObject* bus = GameObject::Create(showroom ? ShowroomTemplateName(entry) : entry.templateName);
    bus->SetTag("Player");
    Transform* t = &bus->transform();
    const BusShape shape = ShapeOf(entry);
    BuildBody(t, entry, shape, !showroom, destination);
    AddCustomization(bus, entry, showroom);

    AddPhysics(bus, t, entry, shape);
    AddController(bus, t, entry, showroom);
    engine::Animator* gate = BuildDoors(t, shape);
    engine::Animator* wipe = BuildWipers(t, shape);
    std::vector<Seat> places;
    std::vector<game::TotalSeats> seats = BuildSeats(t, entry, shape, &places);
    // The animators and seat list are dropped here, but the calls above were still needed for the
    // doors, wipers and seats they put on the model.
    if (showroom) return bus;

    auto* way = bus->AddComponent<game::BusWayPoint>();
    way->GateAnimator = gate;
    way->WipeAnimator = wipe;
    way->totalSeat = std::move(seats);
    AddBoardingPaths(t, way, shape);
    AddMirrorCamera(t, way, shape);

    // Riders seen through the windows once the bus has left its first stand.
    GameObject* riders = GameObject::Create("Passenger", t);
    BuildRiders(riders, way, places, entry.vehicleId);
    // The group and every figure in it are both inactive, so a rider is seen only when the group
    // and that figure have been switched on.
    riders->SetActive(false);
    way->Passenger = riders;

    BuildCab(t, entry);

    bus->AddComponent<game::KerbRumble>();
    // Added but disabled, so distance isn't counted until route play enables it.
    bus->AddComponent<game::CarDistanceTracker>()->SetEnabled(false);
    return bus;
}

namespace {

// Reads of one bus's values. A key of the wrong kind falls back like an absent one, and the
// first such key is told in `fault` (the catalogue is checked before the first scene).
struct BusReader {
    // A reference, not a copy: the parsed document must outlive the reader.
    const nlohmann::json& b;
    std::string where;  // "buses[2]"
    std::string* fault;

    // Returns the value only if it is present and of the right kind. An absent key gives null
    // silently, a wrong kind gives null and is written to fault, unless an earlier one is there
    // already.
    const nlohmann::json* Get(const char* key, bool good(const nlohmann::json&), const char* kind) const {
        const auto it = b.find(key);
        if (it == b.end()) return nullptr;
        if (good(*it)) return &*it;
        if (fault && fault->empty()) *fault = where + "." + key + " should be " + kind;
        return nullptr;
    }
    // Accepts whole numbers as well as fractions. A value out of range is pulled in without a
    // fault, so a length of 20 becomes 15; the fallback is returned as it stands.
    float Clamped(const char* key, float fallback, float lo, float hi) const {
        const auto* v = Get(
            key, [](const nlohmann::json& j) { return j.is_number() && std::isfinite(j.get<double>()); },
            "a number");
        return v ? std::clamp(v->get<float>(), lo, hi) : fallback;
    }
    // Only true integers count: 2.0 is a floating-point number to the parser, so it is told as a
    // fault and the fallback used.
    int ClampedInt(const char* key, int fallback, int lo, int hi) const {
        const auto* v = Get(
            key, [](const nlohmann::json& j) { return j.is_number_integer(); }, "a whole number");
        if (!v) return fallback;
        // Non-negative numbers are parsed as unsigned and may exceed the signed range. Capping
        // first keeps 18446744073709551615 from wrapping to -1 and being clamped to the low end;
        // it ends at hi instead.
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
    // The shape is worked out from the entry so far, so the fields that ShapeOf reads must be
    // filled in before this is called.
    const BusShape s = ShapeOf(e);
    Vector3 eye{-0.7f, 2.4f, e.length / 2 - 1.1f};
    const auto threeNumbers = [](const nlohmann::json& j) {
        return j.is_array() && j.size() == 3 && std::all_of(j.begin(), j.end(), [](const nlohmann::json& v) {
                   return v.is_number() && std::isfinite(v.get<double>());
               });
    };
    if (const auto* v = r.Get("driverEye", threeNumbers, "three numbers"))
        eye = Vector3{(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>()};
    // The limits apply to the default as well as to an authored eye, so a low roof or short body
    // also moves the default.
    eye.x = std::clamp(eye.x, -kBusWidth / 2 + 0.3f, kBusWidth / 2 - 0.3f);
    eye.y = std::clamp(eye.y, kFloorHeight + 0.8f, s.roof - 0.3f);
    eye.z = std::clamp(eye.z, s.rear + 0.5f, s.front - 0.8f);
    return eye;
}
}  // namespace

// The one place that forms this name, Bus2 giving ShowroomBus2. Building, registering and the
// vehicle list all call it, so the name looked up matches the one registered.
std::string ShowroomTemplateName(const BusEntry& bus) {
    return "Showroom" + bus.templateName;
}

// Reads the catalogue and never returns an empty list: with nothing usable it falls back to one
// plain bus. The first problem found goes to fault if the caller passed one that is still empty;
// bad values inside a bus don't stop the load.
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
        // Collects the first fault inside the list without the path, which is put in front once
        // after the loop.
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
            // The id is the bus's place in the result, not in the file, so a skipped entry leaves
            // no hole in the numbering or in the template names.
            s.vehicleId = static_cast<int>(buses.size());
            s.templateName = "Bus" + std::to_string(s.vehicleId);
            s.body = r.Str("body", "#E8B320");
            s.stripe = r.Str("stripe", "#2B4C7E");
            // Any other string quietly becomes city, so the rest of the code has just two styles
            // to deal with.
            s.style = r.Str("style", "city") == "coach" ? "coach" : "city";
            // Read before the axles and the driver's eye, whose defaults and limits are worked out
            // from it.
            s.length = r.Clamped("length", 12.f, 8.f, 15.f);
            s.decks = r.ClampedInt("decks", 1, 1, 2);
            s.doors = r.ClampedInt("doors", 1, 1, 3);
            s.windowRows = r.ClampedInt("windowRows", 1, 1, 2);
            // The axles stay under the body, a wheel's width from either end.
            s.frontAxle = r.Clamped("frontAxle", s.length / 2 - 2.2f, 1.f, s.length / 2 - 1.f);
            // Limits depend on the length: 12 m allows -5 to -1, with -2.6 as default. The least
            // length of 8 m still gives -3 to -1, so the low limit stays below the high one, as
            // std::clamp requires.
            s.rearAxle = r.Clamped("rearAxle", -s.length / 2 + 3.4f, -s.length / 2 + 1.f, -1.f);
            s.mass = r.Clamped("mass", 12000.f, 4000.f, 30000.f);
            s.torque = r.Clamped("torque", 1200.f, 300.f, 4000.f);
            s.maxSpeedKmh = r.Clamped("maxSpeedKmh", 100.f, 30.f, 140.f);
            s.grip = r.Clamped("grip", 0.85f, 0.4f, 1.2f);
            s.brakes = r.Clamped("brakes", 1.2f, 0.5f, 2.f);
            s.comHeight = r.Clamped("comHeight", 1.f, 0.6f, 2.f);
            s.cameraDistance = r.Clamped("cameraDistance", 16.f, 6.f, 40.f);
            s.cameraHeight = r.Clamped("cameraHeight", 6.f, 2.f, 20.f);
            // Left until style, decks, doors, window rows and axles are in place, because the eye
            // is clamped against the finished shape.
            s.driverEye = DriverEye(r, s);
            s.CarPrice = r.ClampedInt("CarPrice", 0, 0, 100000000);
            s.rewardCount = r.ClampedInt("rewardCount", 0, 0, 1000);
            s.Speed = r.Clamped("Speed", 0.f, 0.f, 500.f);
            s.Handling = r.Clamped("Handling", 0.f, 0.f, 100.f);
            s.Break = r.Clamped("Break", 0.f, 0.f, 100.f);
            // The fallback is the value BusEntry itself starts with, so the default is kept in one
            // place.
            s.switchInterior = r.Bool("switchInterior", s.switchInterior);
            buses.push_back(s);
        }
        if (!inner.empty()) tell(engine::QuoteForLog(path) + ": " + inner);
        // Has no effect if a fault inside the list was told just before, as the first one wins.
        if (buses.empty()) tell(engine::QuoteForLog(path) + ": no buses");
    }
    if (buses.empty()) {
        // A caller that takes the fault tells it itself.
        if (!fault) engine::Log::Error("cannot read the bus catalogue " + path + "; using one plain bus");
        // Only names and colours are set here; all other fields keep the defaults of BusEntry.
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

// A bus for looking at: body, seats and four plain wheels, with no physics, controller, doors or
// lamp components, and a blank destination.
GameObject* BuildBusModel(const BusEntry& entry, Transform* parent) {
    GameObject* bus = GameObject::Create(entry.templateName + "Model", parent);
    const BusShape shape = ShapeOf(entry);
    BuildBody(&bus->transform(), entry, shape, false, "");
    std::vector<Seat> places;
    // Called for the seat meshes; the places and the returned seat list are not used, as nobody
    // boards this model.
    BuildSeats(&bus->transform(), entry, shape, &places);
    auto tyre = engine::Mesh::Cylinder(kWheelRadius, 0.35f, 16);
    auto rubber = SharedMaterial("Tyre", {0.08f, 0.08f, 0.08f});
    for (float x : {-kWheelTrack, kWheelTrack})
        for (float z : {entry.frontAxle, entry.rearAxle})
            AddMesh(&bus->transform(), "Wheel", tyre, rubber, {x, kWheelRadius, z}, {0, 0, 90});
    return bus;
}

// Registers a factory for each form of each bus but returns only the names of the drivable ones,
// in catalogue order.
std::vector<std::string> RegisterBusTemplates(const std::vector<BusEntry>& buses, const std::string& destination) {
    std::vector<std::string> names;
    for (const BusEntry& entry : buses) {
        // The entry and destination are captured by value because the factory may run long after
        // this call, when the caller's list could be gone.
        engine::Resources::Register(entry.templateName,
                                    [entry, destination] { return BuildBus(entry, false, destination); });
        engine::Resources::Register(ShowroomTemplateName(entry), [entry] { return BuildBus(entry, true, ""); });
        names.push_back(entry.templateName);
    }
    return names;
}

// Copies the catalogue into the form the garage uses, keeping its order so that an index here is
// the same bus there.
game::VehicleManager MakeVehicleManager(const std::vector<BusEntry>& buses) {
    game::VehicleManager catalogue;
    for (const BusEntry& b : buses) {
        game::CarManagers car;
        car.CarName = b.name;
        car.Speed = b.Speed;
        car.Handling = b.Handling;
        car.Break = b.Break;
        car.rewardCount = b.rewardCount;
        // The label and the number beside it come from the same price, so what is shown and what
        // is charged agree.
        car.displayPrice = game::PriceLabel(b.CarPrice);
        car.CarPrice = b.CarPrice;
        // Holds the template's name and not an object, so it can be resolved only after
        // RegisterBusTemplates has registered that name.
        car.CarObj = ShowroomTemplateName(b);
        catalogue.carManager.push_back(car);
    }
    return catalogue;
}

}  // namespace content
