#include "content/RouteBuilder.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <random>

#include "content/CountryKit.h"
#include "content/RoadMarkings.h"
#include "content/SceneKit.h"
#include "content/StandKit.h"
#include "content/TownKit.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/route/CharacterSpawner.h"
#include "game/route/LevelManager.h"
#include "game/route/ParkZone.h"
#include "game/route/ParkingCheckPoint.h"
#include "game/route/SavePoint.h"
#include "game/route/ZoneArrow.h"

namespace content {

namespace {
constexpr float kZoneLength = 14.f;  // a 12 m bus with a metre to spare at each end
constexpr float kZoneWidth = 4.5f;   // a 2.5 m bus with a metre to spare at each side

// Random draws for the layout. The argument types choose the overload: the integer one includes
// both ends, the float one leaves out the upper end.
struct Rng {
    std::mt19937 engine;
    explicit Rng(unsigned seed) : engine(seed) {}
    float Range(float a, float b) { return std::uniform_real_distribution<float>(a, b)(engine); }
    int Range(int a, int b) { return std::uniform_int_distribution<int>(a, b)(engine); }
};

// Places an object at a distance along the road, offset to the right, facing along it.
void PlaceOnRoad(Transform& t, const RoadPath& road, float distance, float right, float height = 0) {
    // The position is set in world space, so the parent's own placement doesn't matter. Yaw turns
    // the object's local z along the road and its local x to the right.
    const Vector3 p = road.PointAt(distance) + road.RightAt(distance) * right + Vector3{0, height, 0};
    t.SetPosition(p);
    t.SetRotation(engine::Euler(0, road.YawAt(distance), 0));
}

// The long shadow of something `height` tall and about `width` across standing at `foot`: a
// dark patch on the ground from its foot away from the sun, never longer than 45 m.
void AddGroundShadow(Transform* root, const TimeOfDay& tod, const Vector3& foot, float height, float width) {
    if (!tod.longShadows()) return;
    // One unit cube serves every patch, each scaling it to size. It is made on first use and kept
    // for the life of the program.
    static auto* unit = new std::shared_ptr<engine::Mesh>(engine::Mesh::Box({1, 1, 1}));
    Vector3 off = tod.shadowPerMetre * height;
    off.y = 0;
    float len = glm::length(off);
    // With almost no offset there is no direction to lay the patch along.
    if (len < 0.1f) return;
    constexpr float kLongest = 45.f;
    // At 3 m of shadow per metre, an 18 m building would reach 54 m; the offset is scaled back to
    // 45 m and keeps its direction.
    if (len > kLongest) {
        off *= kLongest / len;
        len = kLongest;
    }
    GameObject* patch =
        AddMesh(root, "LongShadow", *unit,
                SharedMaterial("LongShadow", {0.12f, 0.06f, 0.14f, 0.38f}, engine::Shading::Unlit, true), {});
    // The patch is centred halfway between foot and tip. An offset of 30 m along x puts the centre
    // 15 m out, with a yaw of 90 degrees; the extra half width in the length reaches a quarter
    // width past both ends.
    patch->transform().SetPosition({foot.x + off.x * 0.5f, 0.06f, foot.z + off.z * 0.5f});
    patch->transform().SetRotation(engine::Euler(0, glm::degrees(std::atan2(off.x, off.z)), 0));
    patch->transform().SetLocalScale({width, 0.01f, len + width * 0.5f});
    // The patch is itself a shadow, so it neither casts one nor is darkened by one.
    auto* r = patch->GetComponent<engine::MeshRenderer>();
    r->SetCastShadows(false);
    r->SetReceiveShadows(false);
}

void BuildGround(Transform* root, const RoadPath& road, float width, const TimeOfDay& tod) {
    // One large flat slab under the whole route: the road lies on it, wheels never fall off it.
    Vector3 lo{1e9f, 0, 1e9f}, hi{-1e9f, 0, -1e9f};
    for (const Vector3& p : road.samples()) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const float margin = 400.f;
    const Vector3 size{hi.x - lo.x + 2 * margin, 1.f, hi.z - lo.z + 2 * margin};
    const Vector3 centre{(lo.x + hi.x) / 2, -0.5f, (lo.z + hi.z) / 2};
    // The ground collides as two triangles: wheel rays meet a mesh exactly where a huge box
    // would leave them bouncing.
    GameObject* ground = GameObject::Create("TerrainSurface", root);
    const float x0 = centre.x - size.x / 2, x1 = centre.x + size.x / 2;
    const float z0 = centre.z - size.z / 2, z1 = centre.z + size.z / 2;
    ground->AddComponent<engine::MeshCollider>()->SetMesh(
        {{x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}}, {0, 2, 1, 0, 3, 2});

    auto roadMesh = engine::Mesh::Ribbon(road.samples(), width, 0.1f);
    auto asphalt = tod.wet ? SharedMaterial("WetAsphalt", {0.13f, 0.13f, 0.15f})
                           : SharedMaterial("Asphalt", {0.23f, 0.23f, 0.25f});
    if (tod.wet) asphalt->SetFloat("_Glossiness", 0.85f);  // the sheen of a wet road
    AddMesh(root, "Road", roadMesh, asphalt, {0, 0.02f, 0});
    // The road surface is also a collider of its own shape, so the road can climb later.
    GameObject* surface = GameObject::Create("RoadSurface", root);
    std::vector<Vector3> verts;
    for (const auto& v : roadMesh->vertices()) verts.push_back(v.position);
    surface->AddComponent<engine::MeshCollider>()->SetMesh(std::move(verts), roadMesh->indices());

    // Dashed centre line and solid edge lines.
    auto paint = SharedMaterial("RoadPaint", {0.95f, 0.95f, 0.9f}, engine::Shading::Unlit);
    for (float d = 0; d + 3 < road.length(); d += 12) {
        GameObject* dash = AddBox(root, "Dash", {0.18f, 0.02f, 3.f}, paint, {});
        PlaceOnRoad(dash->transform(), road, d + 1.5f, 0, 0.04f);
    }
    for (float side : {-1.f, 1.f}) {
        std::vector<Vector3> edge;
        for (float d = 0; d <= road.length(); d += 4)
            edge.push_back(road.PointAt(d) + road.RightAt(d) * side * (width / 2 - 0.3f));
        AddMesh(root, "EdgeLine", engine::Mesh::Ribbon(edge, 0.15f), paint, {0, 0.035f, 0});
    }
    // The grass last of all: hidden under the road, it is not shaded there.
    AddBox(root, "Terrain", size, SharedMaterial("Grass", {0.36f, 0.55f, 0.27f}), centre);
}

// The stand: shelter, painted zone with its trigger and arrow, spawn points, walk-away paths.
GameObject* BuildStand(Transform* root, const RoadPath& road, const RouteData& route, size_t index,
                       const std::vector<std::string>& passengerTemplates, Rng& rng, const TimeOfDay& tod) {
    const StandData& data = route.stands[index];
    const float lane = LaneOffset(route);
    GameObject* stand = GameObject::Create("BusStand" + std::to_string(index + 1), root);
    PlaceOnRoad(stand->transform(), road, data.distance, lane);
    Transform* t = &stand->transform();
    auto* spawner = stand->AddComponent<game::CharacterSpawner>();
    spawner->isFinalBusStands = data.final;
    spawner->CharacterPreFebs = passengerTemplates;

    // The zone: painted on the lane, a trigger box as tall as the bus.
    GameObject* zone =
        AddBox(t, "ParkZone", {kZoneWidth, 4.f, kZoneLength}, nullptr, {0, 2.f, 0}, Solid::Trigger);
    auto* park = zone->AddComponent<game::ParkZone>();
    spawner->parkZone = park;
    auto paint = SharedMaterial("ZonePaint", {1.f, 0.82f, 0.1f}, engine::Shading::Unlit);
    for (float side : {-1.f, 1.f}) {
        AddBox(t, "ZoneLine", {0.2f, 0.03f, kZoneLength}, paint, {side * kZoneWidth / 2, 0.05f, 0});
        AddBox(t, "ZoneLine", {kZoneWidth, 0.03f, 0.2f}, paint, {0, 0.05f, side * kZoneLength / 2});
    }
    AddBox(t, "ZoneFill", {kZoneWidth - 0.4f, 0.02f, kZoneLength - 0.4f},
           SharedMaterial("ZoneFill", {1.f, 0.85f, 0.2f, 0.25f}, engine::Shading::Unlit, true),
           {0, 0.04f, 0});
    GameObject* arrow = GameObject::Create("Arrow", t);
    arrow->transform().SetLocalPosition({0, 5.f, 0});
    auto arrowPaint = SharedMaterial("ArrowPaint", {0.1f, 0.9f, 0.3f}, engine::Shading::Unlit);
    AddBox(&arrow->transform(), "Shaft", {0.5f, 1.6f, 0.5f}, arrowPaint, {0, 0.8f, 0});
    AddBox(&arrow->transform(), "Head", {1.3f, 0.5f, 1.3f}, arrowPaint, {0, 0.f, 0}, Solid::None, {0, 45, 0});
    arrow->AddComponent<game::ZoneArrow>();
    park->Arrow = arrow;

    // Shelter and pavement beside the zone.
    const float kerb = route.roadWidth / 2 - lane;  // from the lane centre to the road edge
    park->kerbX = kerb;  // the zone sits at the stand's origin, unturned
    AddBox(t, "Pavement", {4.f, 0.15f, 18.f}, SharedMaterial("Pavement", {0.62f, 0.62f, 0.6f}), {kerb + 2.f, 0.075f, 0});
    BuildShelter(t, kerb, StandName(route, index), tod);

    if (!data.final) {
        for (int i = 0; i < data.passengers; ++i) {
            const float along =
                -3.f + 6.f * (data.passengers == 1 ? 0.5f : float(i) / float(data.passengers - 1));
            // Waiting passengers stand on the pavement, facing the road.
            spawner->SpawnPosition.push_back(AddPoint(t, "Spawn" + std::to_string(i + 1),
                                                      {kerb + 1.4f + rng.Range(0.f, 0.6f), 1.f, along},
                                                      {0, -90, 0}));
        }
    }
    // Three ways to walk off: back along the pavement, ahead, and away from the road.
    auto path = [&](const std::string& name, std::vector<Vector3> pts) {
        std::vector<Transform*> out;
        for (size_t i = 0; i < pts.size(); ++i)
            out.push_back(AddPoint(t, name + std::to_string(i + 1), pts[i]));
        return out;
    };
    spawner->WalkWp_1 =
        path("WalkA", {{kerb + 1.5f, 1.f, -6.f}, {kerb + 1.5f, 1.f, -14.f}, {kerb + 6.f, 1.f, -22.f}});
    spawner->WalkWP_2 =
        path("WalkB", {{kerb + 1.5f, 1.f, 6.f}, {kerb + 1.5f, 1.f, 14.f}, {kerb + 6.f, 1.f, 22.f}});
    spawner->WalkWP_3 =
        path("WalkC", {{kerb + 4.f, 1.f, 0.f}, {kerb + 10.f, 1.f, 2.f}, {kerb + 18.f, 1.f, 4.f}});
    return stand;
}

void BuildTrack(Transform* root, const RoadPath& road, float from, float to, float lane,
                std::vector<GameObject*>& out) {
    // Chevrons on the lane that lead to the next stand; shown once the previous stand is done.
    // Each arm leans in towards the lane centre ahead, so the tip points the way to go.
    auto paint = SharedMaterial("TrackPaint", {0.2f, 0.85f, 1.f, 0.6f}, engine::Shading::Unlit, true);
    GameObject* track = GameObject::Create("MapTrack", root);
    for (float d = from + 20; d < to - 10; d += 25) {
        for (float side : {-1.f, 1.f}) {
            GameObject* c = AddBox(&track->transform(), "Chevron", {0.3f, 0.02f, 1.4f}, paint, {});
            PlaceOnRoad(c->transform(), road, d, lane, 0.05f);
            c->transform().Rotate({0, -side * 35.f, 0});
            c->transform().Translate(c->transform().right() * (side * 0.45f));
        }
    }
    track->SetActive(false);
    out.push_back(track);
}
}  // namespace

std::vector<PlaceData> PlacesOf(const RouteData& route, float roadLength) {
    if (!route.places.empty()) {
        std::vector<PlaceData> kept;
        for (PlaceData p : route.places) {
            // A place reaching past the road's end stops there.
            p.to = std::min(p.to, roadLength);
            if (p.to > p.from + 20.f) kept.push_back(p);
        }
        return kept;
    }
    return {{PlaceKind::Town, 0.f, 150.f}, {PlaceKind::Town, std::max(0.f, roadLength - 170.f), roadLength}};
}

// The right half of the road is half its width, so its centre is a quarter out: 2.25 m on a 9 m
// road.
float LaneOffset(const RouteData& route) {
    return route.roadWidth / 4;
}

namespace {

// The towns, any village between them and the country round them; lamps all along; a low
// sun lays their shadows. Nothing is built in the mouth of a road leaving the route, nor
// behind a stand's shelter.
void BuildScenery(Transform* t, const RoadPath& road, const RouteData& route, int index, const TimeOfDay& tod) {
    const std::vector<PlaceData> places = PlacesOf(route, road.length());
    const RoadGaps mouths = RoadMouths(route);
    RoadGaps shelters;
    for (const StandData& st : route.stands) shelters.push_back({st.distance - 12.f, st.distance + 12.f, 1});
    Stretches built_up;
    std::vector<ShadowCaster> casters;
    const auto append = [&casters](std::vector<ShadowCaster> more) {
        casters.insert(casters.end(), more.begin(), more.end());
    };
    int towns = 0;
    for (size_t i = 0; i < places.size(); ++i) {
        const PlaceData& place = places[i];
        const bool village = place.kind == PlaceKind::Village;
        // The first town is the origin's, any later one the destination's.
        const int which = village ? 2 : std::min(towns++, 1);
        TownPlan plan{place.from, place.to, which, 2000u + 7u * unsigned(index) + unsigned(i), village, mouths, shelters};
        append(BuildTown(t, road, route.roadWidth, plan, tod));
        built_up.push_back({place.from, place.to});
    }
    append(BuildCountry(t, road, route.roadWidth, built_up, 3000u + unsigned(index), tod, mouths));
    append(BuildStreetLamps(t, road, route.roadWidth, tod));
    BuildLaneArrows(t, road, route);
    BuildCrossings(t, road, route, tod);
    for (const ShadowCaster& c : casters) AddGroundShadow(t, tod, c.foot, c.height, c.width);
    // The ground after everything that stands on it: drawn last, it is not shaded where they hide it.
    BuildGround(t, road, route.roadWidth, tod);
}

// The stands in driving order, all but the first hidden until reached.
void BuildStands(Transform* t, const RoadPath& road, const RouteData& route, game::LevelManager* manager,
                 const std::vector<std::string>& passengerTemplates, Rng& rng, const TimeOfDay& tod, float lane) {
    for (size_t i = 0; i < route.stands.size(); ++i) {
        GameObject* stand = BuildStand(t, road, route, i, passengerTemplates, rng, tod);
        manager->busStands.push_back(stand);
        if (i > 0) stand->SetActive(false);
        // Each stand, once done, shows the track of the leg after it.
        if (i + 1 < route.stands.size()) {
            auto* spawner = stand->GetComponent<game::CharacterSpawner>();
            BuildTrack(t, road, route.stands[i].distance, route.stands[i + 1].distance, lane,
                       spawner->mapTrack);
        }
    }
}

void BuildSavePoints(Transform* t, const RoadPath& road, const RouteData& route, float lane) {
    for (float d = route.savePointEvery; d < road.length() - 50; d += route.savePointEvery) {
        GameObject* save = AddBox(t, "SavePoint", {route.roadWidth, 5.f, 3.f}, nullptr, {}, Solid::Trigger);
        PlaceOnRoad(save->transform(), road, d, lane, 0.3f);
        save->GetComponent<engine::BoxCollider>()->SetCenter({-lane, 2.2f, 0});
        save->AddComponent<game::SavePoint>();
    }
}

// Guidance gates along the road, each lighting the next as the bus passes.
void BuildGates(Transform* t, const RoadPath& road, const RouteData& route) {
    auto gatePaint = SharedMaterial("GatePaint", {0.2f, 0.9f, 1.f, 0.55f}, engine::Shading::Unlit, true);
    game::ParkingCheckPoint* previousGate = nullptr;
    for (float d = 120.f; d < road.length() - 80; d += 250.f) {
        GameObject* gate = AddBox(t, "CheckPoint", {route.roadWidth, 5.f, 2.f}, nullptr, {}, Solid::Trigger);
        PlaceOnRoad(gate->transform(), road, d, 0, 2.5f);
        for (float side : {-1.f, 1.f})
            AddBox(&gate->transform(), "GatePost", {0.3f, 5.f, 0.3f}, gatePaint,
                   {side * (route.roadWidth / 2 + 0.4f), 0, 0});
        AddBox(&gate->transform(), "GateTop", {route.roadWidth + 1.f, 0.3f, 0.3f}, gatePaint, {0, 2.5f, 0});
        auto* checkpoint = gate->AddComponent<game::ParkingCheckPoint>();
        if (previousGate) {
            previousGate->NextCheckPoint = gate;
            gate->SetActive(false);
        }
        previousGate = checkpoint;
    }
}

// The distance display's path: along the lane from the first stand, where the door first
// closes and the display starts counting, to the final stand, a point every 100 m. The bus
// passes within a few metres of each, so each one is met as the bus drives the route.
void BuildDistancePath(Transform* t, const RoadPath& road, const RouteData& route, float lane, BuiltRoute& built) {
    if (!route.stands.empty()) {
        const float first = route.stands.front().distance, last = route.stands.back().distance;
        for (float d = first;; d += 100.f) {
            const float at = std::min(d, last);
            built.waypoints.push_back(AddPoint(t, "Waypoint", road.PointAt(at) + road.RightAt(at) * lane));
            if (at >= last) break;
        }
    }
}

}  // namespace

BuiltRoute BuildRoute(const RouteData& route, int index, const std::vector<std::string>& passengerTemplates,
                      const TimeOfDay& tod) {
    BuiltRoute built;
    RoadPath road(route.controlPoints);
    Rng rng(1000u + static_cast<unsigned>(index));
    GameObject* root = GameObject::Create("Route" + std::to_string(index));
    root->SetActive(false);
    built.root = root;
    Transform* t = &root->transform();
    const float lane = LaneOffset(route);

    BuildScenery(t, road, route, index, tod);

    auto* manager = root->AddComponent<game::LevelManager>();
    manager->SpawnPoint = AddPoint(t, "SpawnPoint", {});
    PlaceOnRoad(*manager->SpawnPoint, road, kSpawnDistance, lane, 0.3f);

    BuildStands(t, road, route, manager, passengerTemplates, rng, tod, lane);
    BuildSavePoints(t, road, route, lane);
    BuildGates(t, road, route);
    BuildDistancePath(t, road, route, lane, built);
    for (float d = 0; d <= road.length(); d += 3.f)
        built.drivingLine.push_back(road.PointAt(d) + road.RightAt(d) * lane);
    return built;
}

}  // namespace content
