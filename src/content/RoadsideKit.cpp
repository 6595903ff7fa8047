/*
 * Places things by distance along a RoadPath and sideways offset from its centre line, with
 * positive offsets to the right. Lamps go through PlaceBeside and come back as shadow casters,
 * while pavements sample the path directly. RoadMouths turns a route's junctions and side roads
 * into gaps, which InGap tests and BuildPavements cuts out of its strips; both read side 0 as both
 * sides.
 */
#include "content/RoadsideKit.h"

#include <algorithm>
#include <utility>

#include "content/JunctionBuilder.h"
#include "content/ShapeKit.h"
#include "engine/render/MeshRenderer.h"

namespace content {

void PlaceBeside(Transform& t, const RoadPath& road, float distance, float right, float yaw, float up) {
    // The offset follows the road's right-hand normal at that distance, so it stays square to the
    // road in bends.
    t.SetPosition(road.PointAt(distance) + road.RightAt(distance) * right + Vector3{0, up, 0});
    t.SetRotation(engine::Euler(0, road.YawAt(distance) + yaw, 0));
}

// Two signs match when their product is positive. The comparisons are strict, so stretches that
// merely touch don't overlap: a gap from 90 to 110 doesn't block a piece from 110 to 120.
bool InGap(const RoadGaps& gaps, float from, float to, float side) {
    for (const RoadGap& g : gaps)
        if ((g.side == 0 || static_cast<float>(g.side) * side > 0) && g.to > from && g.from < to) return true;
    return false;
}

RoadGaps RoadMouths(const RouteData& route) {
    RoadGaps gaps;
    const float half = kSideRoadWidth / 2 + 4.f;  // the road itself and its corners
    for (const JunctionData& j : route.junctions)
        gaps.push_back({j.distance - half, j.distance + half, j.left && j.right ? 0 : j.right ? 1 : -1});
    for (const SideRoadData& s : route.sideRoads) gaps.push_back({s.distance - half, s.distance + half, s.right ? 1 : -1});
    return gaps;
}

namespace {
// Pole, an arm reaching 1.6 m over the road (local +X) and the lamp's head at its end.
const std::shared_ptr<engine::Mesh>& LampMesh() {
    static auto* mesh = [] {
        ModelBuilder b(2);
        b.AddBox(0, {0.2f, 6.5f, 0.2f}, {0, 3.25f, 0});
        b.AddBox(0, {0.32f, 0.5f, 0.32f}, {0, 0.25f, 0});  // the foot
        // The tilt of -6 degrees lowers the arm's outer end by about 0.1 m to 6.3 m, where the top
        // of the head (6.22 + 0.08) meets it.
        b.AddBox(0, {1.9f, 0.1f, 0.12f}, {0.85f, 6.4f, 0}, {0, 0, -6});
        b.AddBox(1, {0.9f, 0.16f, 0.42f}, {1.75f, 6.22f, 0});
        return new std::shared_ptr<engine::Mesh>(b.Build());
    }();
    return *mesh;
}

const std::shared_ptr<engine::Mesh>& PoolMesh() {
    static auto* mesh = new std::shared_ptr<engine::Mesh>(engine::Mesh::Cylinder(4.5f, 0.01f, 12));
    return *mesh;
}
}  // namespace

std::vector<ShadowCaster> BuildStreetLamps(Transform* root, const RoadPath& road, float roadWidth,
                                           const TimeOfDay& tod, float spacing) {
    std::vector<ShadowCaster> casters;
    const bool lit = tod.lampsLit();
    auto metal = SharedMaterial("LampMetal", {0.32f, 0.35f, 0.38f});
    metal->SetFloat("_Metallic", 0.4f);
    auto head = lit ? SharedMaterial("LampLit", {1.f, 0.93f, 0.7f}, engine::Shading::Unlit)
                    : SharedMaterial("LampOff", {0.78f, 0.78f, 0.74f});
    // A faint wide pool with a brighter heart: the light fades away from the lamp.
    auto pool = SharedMaterial("LampPool", {1.f, 0.8f, 0.45f, 0.11f}, engine::Shading::Unlit, true);
    // Negative is left. An 8 m road gives -5.2, and the head, 1.75 m along local +X, hangs at
    // -3.45, inside the road's edge at -4.
    const float side = -(roadWidth / 2 + 1.2f);
    // The end is excluded: with a spacing of 60, a 150 m road gets lamps at 30 and 90 only. The
    // spacing must be positive for the loop to end.
    for (float d = 30; d < road.length(); d += spacing) {
        GameObject* lamp = GameObject::Create("StreetLamp", root);
        PlaceBeside(lamp->transform(), road, d, side);
        // The order matches the mesh's parts: 0 is the pole, foot and arm, 1 the head.
        lamp->AddComponent<engine::MeshRenderer>(LampMesh(), metal)->SetSharedMaterials({metal, head});
        // Recorded before the unlit lamps are skipped, so daytime lamps are returned as casters
        // too.
        casters.push_back({lamp->transform().position(), 6.5f, 0.3f});
        if (!lit) continue;
        GameObject* light = AddMesh(&lamp->transform(), "LampPool", PoolMesh(), pool, {1.9f, 0.05f, 0});
        // Raised 0.01 above the wide pool so that the two flat discs don't share a plane and
        // flicker.
        GameObject* heart = AddMesh(&light->transform(), "LampPoolHeart", PoolMesh(), pool, {0, 0.01f, 0});
        heart->transform().SetLocalScale({0.55f, 1.f, 0.55f});
        for (GameObject* o : {light, heart}) {
            auto* r = o->GetComponent<engine::MeshRenderer>();
            r->SetCastShadows(false);
            r->SetReceiveShadows(false);
        }
    }
    return casters;
}

void BuildPavements(Transform* root, const RoadPath& road, float roadWidth, float from, float to, bool wet,
                    const RoadGaps& roadMouths) {
    auto slab = wet ? SharedMaterial("WetPavement", {0.4f, 0.4f, 0.41f}) : SharedMaterial("Pavement", {0.62f, 0.62f, 0.6f});
    if (wet) slab->SetFloat("_Glossiness", 0.8f);
    from = std::max(from, 0.f);
    to = std::min(to, road.length());
    for (float side : {-1.f, 1.f}) {
        // The pieces between the mouths on this side, each at least a slab long.
        std::vector<std::pair<float, float>> pieces{{from, to}};
        // Each gap cuts the pieces left by the gaps before it, so overlapping gaps work in any
        // order: 0 to 100 cut by 40 to 60 and then 42 to 62 leaves 0 to 40 and 62 to 100.
        for (const RoadGap& g : roadMouths) {
            if (g.side != 0 && static_cast<float>(g.side) * side < 0) continue;
            std::vector<std::pair<float, float>> cut;
            for (const auto& [a, b] : pieces) {
                if (g.to <= a || g.from >= b) {
                    cut.push_back({a, b});
                    continue;
                }
                // Remainders under 4 m are dropped, so a gap from 2 to 12 leaves no sliver from 0
                // to 2.
                if (g.from - a >= 4) cut.push_back({a, g.from});
                if (b - g.to >= 4) cut.push_back({g.to, b});
            }
            pieces = std::move(cut);
        }
        for (const auto& [a, b] : pieces) {
            std::vector<Vector3> path;
            for (float d = a; d < b; d += 4)
                path.push_back(road.PointAt(d) + road.RightAt(d) * side * (roadWidth / 2 + kPavementWidth / 2));
            // The loop stops short of b, so the end is added by itself and the strip finishes
            // exactly at the cut: 0 to 10 gives points at 0, 4, 8 and 10.
            path.push_back(road.PointAt(b) + road.RightAt(b) * side * (roadWidth / 2 + kPavementWidth / 2));
            GameObject* p = AddMesh(root, "Pavement", RaisedStrip(path, kPavementWidth, kKerbHeight), slab, {});
            p->GetComponent<engine::MeshRenderer>()->SetCastShadows(false);
        }
    }
}

}  // namespace content
