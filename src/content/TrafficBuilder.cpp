/*
 * Turns a route into running traffic: a model holding the road, signals, stop lines and vehicles,
 * and one drawn object for each vehicle in it. BuildTraffic first fills the model with junctions
 * and side roads, then populates it, and last walks its vehicle list to build the visuals. For
 * each vehicle, BuildBody picks the shape, and the measures it returns place the bumpers, tyres,
 * lamps and collider. The manager on the "Traffic" object holds the road line, the model and the
 * visuals together.
 */
#include "content/TrafficBuilder.h"

#include <algorithm>
#include <map>

#include "content/JunctionBuilder.h"
#include "content/RoadPath.h"
#include "content/SceneKit.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"

namespace content {

namespace {
// The index wraps round the list, so callers may pass a running number. An empty list returns
// early, since the modulo would divide by zero, and text that does not parse as a colour also
// gives the fallback.
Color Paint(const std::vector<std::string>& paints, size_t i, Color fallback) {
    if (paints.empty()) return fallback;
    return engine::ParseHexColor(paints[i % paints.size()]).value_or(fallback);
}

struct Materials {
    std::shared_ptr<engine::Material> glass, trim, tyre, head, tail, brake, blinker, cargo;
};

// Day and night lamps go by different material names, so the two looks never meet under one name.
// Brake lamps and blinkers have just the lit look, as they are shown by switching their objects
// on.
Materials MaterialsFor(const TimeOfDay& tod) {
    const bool lit = tod.lampsLit();
    // The order must match the fields of Materials: they all have one type, so a swapped pair
    // would still compile.
    return {SharedMaterial("TrafficGlass", {0.16f, 0.22f, 0.3f}),
            SharedMaterial("BusTrim", {0.12f, 0.12f, 0.13f}),
            SharedMaterial("TrafficTyre", {0.08f, 0.08f, 0.09f}),
            lit ? SharedMaterial("TrafficHeadLit", {1.f, 0.95f, 0.78f}, engine::Shading::Unlit)
                : SharedMaterial("HeadLamp", {0.85f, 0.85f, 0.8f}),
            lit ? SharedMaterial("TrafficTailLit", {0.95f, 0.1f, 0.08f}, engine::Shading::Unlit)
                : SharedMaterial("TrafficTail", {0.5f, 0.06f, 0.06f}),
            SharedMaterial("TrafficBrakeLit", {1.f, 0.15f, 0.1f}, engine::Shading::Unlit),
            SharedMaterial("TrafficBlinkerLit", {1.f, 0.62f, 0.05f}, engine::Shading::Unlit),
            SharedMaterial("TrafficCargo", {0.88f, 0.88f, 0.85f})};
}

// Lamps at both ends, wheels and a body of the kind's size; `paint` is its colour.
// The body of each kind, its height, lamp height, wheel size and axles.
struct VehicleShape {
    // These defaults are the car's measures; its case below changes only the axles.
    float height = 1.5f, lampY = 0.7f, wheelR = 0.33f;
    std::vector<float> axles;
};

// Boxes are placed with the ground at y = 0, the vehicle's middle at z = 0 and its front towards
// +z.
VehicleShape BuildBody(Transform* t, game::TrafficKind kind, const Materials& m,
                       const std::shared_ptr<engine::Material>& paint, float L, float W) {
    const float front = L / 2, rear = -L / 2;
    VehicleShape shape;
    // References into `shape`, so what a case assigns is what the caller gets back.
    float& height = shape.height;
    float& lampY = shape.lampY;
    float& wheelR = shape.wheelR;
    std::vector<float>& axles = shape.axles;
    axles = {front - 1.0f, rear + 1.0f};
    switch (kind) {
        case game::TrafficKind::Car:
            // The parts overlap slightly in height to leave no gap: body 0.31 to 0.93, cabin 0.92
            // to 1.48, roof from 1.465.
            AddBox(t, "Body", {W, 0.62f, L}, paint, {0, 0.62f, 0});
            AddBox(t, "Cabin", {W - 0.2f, 0.56f, 2.3f}, m.glass, {0, 1.2f, -0.25f});
            AddBox(t, "Roof", {W - 0.16f, 0.07f, 2.0f}, paint, {0, 1.5f, -0.3f});
            axles = {front - 1.05f, rear + 1.05f};
            break;
        case game::TrafficKind::Van:
            height = 2.2f;
            lampY = 0.8f;
            wheelR = 0.36f;
            // Shortened by 0.6 and moved back 0.3, the body runs from the rear to 0.6 short of the
            // front; the bonnet fills the rest and overlaps it by 0.1.
            AddBox(t, "Body", {W, 1.8f, L - 0.6f}, paint, {0, 1.3f, -0.3f});
            AddBox(t, "Bonnet", {W, 0.8f, 0.7f}, paint, {0, 0.8f, front - 0.35f});
            AddBox(t, "Windscreen", {W - 0.2f, 0.75f, 0.05f}, m.glass, {0, 1.75f, front - 0.6f});
            // Slightly wider than the body, so one box shows as glass on both sides without
            // sharing a plane with the paint.
            AddBox(t, "SideWindows", {W + 0.02f, 0.55f, 1.1f}, m.glass, {0, 1.8f, front - 1.3f});
            break;
        case game::TrafficKind::Truck:
            height = 3.4f;
            lampY = 0.9f;
            wheelR = 0.5f;
            AddBox(t, "Chassis", {W - 0.4f, 0.4f, L - 0.4f}, m.trim, {0, 0.7f, 0});
            AddBox(t, "Cab", {W, 2.3f, 2.2f}, paint, {0, 1.75f, front - 1.1f});
            AddBox(t, "Windscreen", {W - 0.3f, 0.8f, 0.05f}, m.glass, {0, 2.3f, front + 0.01f});
            // Starts at the rear and ends 2.6 short of the front; the cab is 2.2 long, which
            // leaves a 0.4 gap between them.
            AddBox(t, "Cargo", {W, 2.8f, L - 2.6f}, m.cargo, {0, 2.3f, rear + (L - 2.6f) / 2});
            axles = {front - 1.2f, rear + 2.2f, rear + 0.9f};
            break;
        case game::TrafficKind::Bus:
            height = 3.1f;
            lampY = 1.0f;
            wheelR = 0.5f;
            AddBox(t, "Body", {W, 2.6f, L}, paint, {0, 1.75f, 0});
            AddBox(t, "Windows", {W + 0.02f, 0.9f, L - 1.2f}, m.glass, {0, 2.3f, -0.3f});
            AddBox(t, "Windscreen", {W - 0.2f, 1.3f, 0.05f}, m.glass, {0, 2.2f, front + 0.01f});
            axles = {front - 2.6f, rear + 2.8f};
            break;
    }
    return shape;
}

// Head, tail and brake lamps and the blinkers, both sides; the switched ones start off.
void AddLamps(Transform* t, const Materials& m, float L, float W, float lampY, game::TrafficVisual& look) {
    const float front = L / 2, rear = -L / 2;
    for (float side : {-1.f, 1.f}) {
        const float x = side * (W / 2 - 0.3f);
        AddBox(t, "HeadLamp", {0.4f, 0.16f, 0.05f}, m.head, {x, lampY, front + 0.04f});
        AddBox(t, "TailLamp", {0.35f, 0.18f, 0.05f}, m.tail, {x, lampY + 0.1f, rear - 0.04f});
        // Slightly larger than the tail lamp and 0.03 further back, so it covers that lamp when
        // switched on.
        GameObject* brake =
            AddBox(t, "BrakeLamp", {0.37f, 0.2f, 0.05f}, m.brake, {x, lampY + 0.1f, rear - 0.07f});
        brake->SetActive(false);
        look.brakeLamps.push_back(brake);
        auto& blinkers = side < 0 ? look.leftBlinkers : look.rightBlinkers;
        // One blinker at each end goes into the same side's list, so a side's front and rear can
        // be switched together.
        for (float z : {front + 0.05f, rear - 0.05f}) {
            GameObject* b =
                AddBox(t, "Blinker", {0.16f, 0.14f, 0.05f}, m.blinker, {side * (W / 2 - 0.08f), lampY, z});
            b->SetActive(false);
            blinkers.push_back(b);
        }
    }
}

game::TrafficVisual BuildVehicle(Transform* parent, game::TrafficKind kind, const Materials& m,
                                 std::shared_ptr<engine::Material> paint) {
    const game::TrafficKindSpec& spec = game::SpecOf(kind);
    const float L = spec.length, W = spec.width, front = L / 2, rear = -L / 2;
    GameObject* root = GameObject::Create("TrafficVehicle", parent);
    Transform* t = &root->transform();
    const VehicleShape shape = BuildBody(t, kind, m, paint, L, W);
    AddBox(t, "FrontBumper", {W, 0.25f, 0.15f}, m.trim, {0, shape.lampY - 0.25f, front});
    AddBox(t, "RearBumper", {W, 0.25f, 0.15f}, m.trim, {0, shape.lampY - 0.25f, rear});
    // Kept for the whole process, like the shared boxes, so every vehicle draws the same tyres.
    static auto* wheels = new std::map<float, std::shared_ptr<engine::Mesh>>;
    // Keyed by the exact radius, which is safe to compare because BuildBody assigns it from
    // literals. Trucks and buses both use 0.5 and so share one mesh; a new key starts null and is
    // filled on the next line.
    auto& shared = (*wheels)[shape.wheelR];
    if (!shared) shared = engine::Mesh::Cylinder(shape.wheelR, 0.28f, 10);
    for (float z : shape.axles)
        for (float side : {-1.f, 1.f})
            AddMesh(t, "Tyre", shared, m.tyre, {side * (W / 2 - 0.12f), shape.wheelR, z}, {0, 0, 90});

    game::TrafficVisual look;
    look.root = root;
    AddLamps(t, m, L, W, shape.lampY, look);
    // Kinematic: it moves where the traffic puts it, and the bus meets it as a solid.
    auto* body = root->AddComponent<engine::RigidBody>();
    body->SetKinematic(true);
    body->SetUseGravity(false);
    auto* hull = root->AddComponent<engine::BoxCollider>();
    // The collider leaves the lowest 0.3 free and reaches up to the shape's height: for a car,
    // size 1.2 centred at 0.9 spans 0.3 to 1.5.
    hull->SetSize({W, shape.height - 0.3f, L});
    hull->SetCenter({0, 0.3f + (shape.height - 0.3f) / 2, 0});
    return look;
}
}  // namespace

game::TrafficManager* BuildTraffic(Transform* routeRoot, const RouteData& route, const TimeOfDay& tod,
                                   const TrafficSetUp& setUp) {
    const int count = std::clamp(setUp.density, 0, kMaxVehicles);
    // An empty road still has its junctions' lights, which the traffic model times.
    if ((count == 0 && route.junctions.empty() && route.sideRoads.empty()) || !routeRoot) return nullptr;
    const RoadPath road(route.controlPoints);
    // Checked before any object is created, so a road that is too short leaves nothing behind
    // under the route.
    if (road.length() < 100.f) return nullptr;
    GameObject* root = GameObject::Create("Traffic", routeRoot);
    auto* manager = root->AddComponent<game::TrafficManager>();
    manager->road = game::RoadLine(road.samples());
    manager->busLength = setUp.busLength;

    game::TrafficModel::Settings settings;
    // Measured on the manager's own road line, so the model's distances fit the line the junctions
    // are built along.
    settings.roadLength = manager->road.length();
    settings.laneOffset = LaneOffset(route);
    settings.seed = setUp.seed;
    manager->model = std::make_unique<game::TrafficModel>(settings);
    for (const JunctionData& j : route.junctions) {
        // Too close to either end, one of the stop lines would fall off the road. Such a junction
        // gets no signal, lines, arms or scenery.
        if (j.distance < kStopLineBefore || j.distance > settings.roadLength - kStopLineBefore) continue;
        // This index ties together the stop lines, the arms and the built junction, so they all
        // follow one cycle.
        const int signal =
            manager->model->AddSignal(game::SignalCycle({j.green, j.amber, j.allRed, j.offset}));
        // Past the line lies the box: the arms' width and a little more.
        const float box = kStopLineBefore + kSideRoadWidth / 2 + 1.f;
        manager->model->AddStopLine({0, j.distance - kStopLineBefore, signal, 0, box});
        // The opposite direction measures from the far end. On a 1000 m road with a junction at
        // 400, this line lies kStopLineBefore short of 600, and the forward one the same amount
        // short of 400.
        manager->model->AddStopLine({1, settings.roadLength - (j.distance + kStopLineBefore), signal, 0, box});
        manager->model->AddJunctionArms(j.distance, signal, j.left, j.right);
        BuildJunction(&root->transform(), manager->road, route, j, signal, tod);
    }
    for (const SideRoadData& s : route.sideRoads) {
        manager->model->AddSideRoad({s.distance, s.right ? 1 : -1});
        BuildSideRoad(&root->transform(), manager->road, route, s, tod);
    }
    // The bus starts in the forward lane: nobody is put right on top of it.
    const float half = setUp.busLength / 2 + 2.f;
    // With a 12 m bus, `half` is 8, so 16 m of road around the spawn point is kept free, 1.5 m to
    // each side of the lane's centre.
    const game::TrafficObstacle start{kSpawnDistance - half,
                                      kSpawnDistance + half,
                                      settings.laneOffset - 1.5f,
                                      settings.laneOffset + 1.5f,
                                      0,
                                      false,
                                      true};
    // Vehicles for the densest traffic are built, those beyond the density in reserve, so the
    // settings can change it during the route.
    manager->model->Populate(count, {start}, kMaxVehicles);

    const Materials m = MaterialsFor(tod);
    const Color fallbacks[] = {{0.91f, 0.7f, 0.13f}, {0.18f, 0.36f, 0.54f}, {0.8f, 0.2f, 0.18f}};
    // Counted apart, so the buses step through the colours in order however many other vehicles
    // stand between them.
    size_t carColour = 0, busColour = 0;
    // Visuals are pushed in the model's order, so the same index finds a vehicle and its visual.
    for (const game::TrafficVehicle& v : manager->model->vehicles()) {
        std::shared_ptr<engine::Material> paint;
        if (v.kind == game::TrafficKind::Bus) {
            // The minimum of 1 avoids a modulo by zero when no paints are given; the slot is then
            // 0 and Paint returns the fallback.
            const size_t slot = busColour++ % std::max<size_t>(setUp.paints.size(), 1);
            paint =
                SharedMaterial("TrafficBus" + std::to_string(slot), Paint(setUp.paints, slot, fallbacks[0]));
        } else {
            // Cars and vans: the buses' colours, with white and charcoal among them.
            const size_t pick = carColour++;
            // Two extra slots hold white (0) and charcoal (1), so paints start at slot 2. Without
            // paints, only those two are used. Trucks take this path too.
            const size_t palette = setUp.paints.size() + 2;
            // Stepping by 7 keeps neighbours in the list from running through the palette in
            // order: with 3 paints the slots go 3, 0, 2, 4, 1.
            const size_t slot = (pick * 7 + 3) % palette;
            Color c = slot == 0   ? Color{0.92f, 0.92f, 0.9f}
                      : slot == 1 ? Color{0.22f, 0.23f, 0.25f}
                                  : Paint(setUp.paints, slot - 2, fallbacks[pick % 3]);
            // Named by slot, so vehicles of one colour ask for the same material.
            paint = SharedMaterial("TrafficPaint" + std::to_string(slot), c);
        }
        manager->visuals.push_back(BuildVehicle(&root->transform(), v.kind, m, paint));
    }
    return manager;
}

}  // namespace content
