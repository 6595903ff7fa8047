#include "content/RoadMarkings.h"

#include "content/JunctionBuilder.h"
#include "content/RoadsideKit.h"
#include "content/SceneKit.h"
#include "content/ShapeKit.h"
#include "engine/render/MeshRenderer.h"

namespace content {

using MeshPtr = std::shared_ptr<engine::Mesh>;

namespace {
constexpr float kStripeWidth = 0.5f;   // across the road, with as much road between
constexpr float kCrossingDepth = 3.f;  // along the road

// An arrow pointing along local +Z, lying flat: a shaft and a head, with a bent arm toward
// `turn` (-1 left, 1 right, 0 none). Painted a little above the asphalt.
MeshPtr ArrowMesh(int turn) {
    ModelBuilder b(1);
    b.AddBox(0, {0.18f, 0.02f, 3.2f}, {0, 0, 0});
    for (float s : {-1.f, 1.f}) b.AddBox(0, {0.16f, 0.02f, 1.1f}, {s * 0.3f, 0, 1.2f}, {0, s * 35.f, 0});
    if (turn != 0) {
        const float t = static_cast<float>(turn);
        b.AddBox(0, {0.9f, 0.02f, 0.16f}, {t * 0.5f, 0, -0.2f}, {0, 0, 0});
        for (float s : {-1.f, 1.f})
            b.AddBox(0, {0.7f, 0.02f, 0.15f}, {t * 0.82f, 0, -0.2f + s * 0.2f}, {0, s * t * 35.f, 0});
    }
    return b.Build();
}

const MeshPtr& Arrow(int turn) {
    static auto* meshes = new MeshPtr[3]{ArrowMesh(-1), ArrowMesh(0), ArrowMesh(1)};
    return meshes[turn + 1];
}

// A striped pole with its globe on top; the globe's material is the second.
const MeshPtr& BeaconMesh() {
    static auto* mesh = [] {
        ModelBuilder b(3);
        for (int i = 0; i < 5; ++i)
            b.AddBox(i % 2, {0.12f, 0.5f, 0.12f}, {0, 0.25f + 0.5f * static_cast<float>(i), 0});
        b.Add(2, *engine::Mesh::Sphere(0.22f, 10, 8), {0, 2.7f, 0});
        return new MeshPtr(b.Build());
    }();
    return *mesh;
}
}  // namespace

void BuildLaneArrows(Transform* root, const RoadPath& road, const RouteData& route) {
    auto paint = SharedMaterial("RoadPaint", {0.95f, 0.95f, 0.9f}, engine::Shading::Unlit);
    const float lane = LaneOffset(route);
    for (const JunctionData& j : route.junctions) {
        for (float dir : {1.f, -1.f}) {
            // Seen by a driver against the road's direction, the main road's right is on the left.
            const bool leftOpen = dir > 0 ? j.left : j.right, rightOpen = dir > 0 ? j.right : j.left;
            for (float before : kArrowsBeforeLine) {
                const float at = j.distance - dir * (kStopLineBefore + before);
                if (at < 5.f || at > road.length() - 5.f) continue;
                // One arrow with an arm for a single way off, two side by side for both.
                std::vector<std::pair<int, float>> arrows;
                if (leftOpen && rightOpen)
                    arrows = {{-1, -0.55f}, {1, 0.55f}};
                else
                    arrows = {{leftOpen ? -1 : rightOpen ? 1 : 0, 0.f}};
                for (const auto& [turn, across] : arrows) {
                    GameObject* a = AddMesh(root, "LaneArrow", Arrow(turn), paint, {});
                    PlaceBeside(a->transform(), road, at, dir * lane + dir * across, dir > 0 ? 0.f : 180.f,
                                0.045f);
                    a->GetComponent<engine::MeshRenderer>()->SetCastShadows(false);
                }
            }
        }
    }
}

void BuildCrossings(Transform* root, const RoadPath& road, const RouteData& route, const TimeOfDay& tod) {
    auto paint = SharedMaterial("RoadPaint", {0.95f, 0.95f, 0.9f}, engine::Shading::Unlit);
    auto globe = tod.lampsLit() ? SharedMaterial("BeaconLit", {1.f, 0.62f, 0.1f}, engine::Shading::Unlit)
                                : SharedMaterial("Beacon", {0.95f, 0.6f, 0.15f});
    auto black = SharedMaterial("PoleBlack", {0.08f, 0.08f, 0.08f});
    auto white = SharedMaterial("PoleWhite", {0.92f, 0.92f, 0.9f});
    const float half = route.roadWidth / 2;
    for (const CrossingData& c : route.crossings) {
        GameObject* crossing = GameObject::Create("ZebraCrossing", root);
        PlaceBeside(crossing->transform(), road, c.distance, 0);
        Transform* t = &crossing->transform();
        for (float x = -half + 0.6f; x < half - 0.5f; x += 2 * kStripeWidth) {
            GameObject* stripe = AddBox(t, "ZebraStripe", {kStripeWidth, 0.02f, kCrossingDepth}, paint,
                                        {x + kStripeWidth / 2, 0.045f, 0});
            stripe->GetComponent<engine::MeshRenderer>()->SetCastShadows(false);
        }
        for (float side : {-1.f, 1.f}) {
            GameObject* pole =
                AddMesh(t, "Beacon", BeaconMesh(), black, {side * (half + 0.6f), kKerbHeight, 0});
            pole->GetComponent<engine::MeshRenderer>()->SetSharedMaterials({black, white, globe});
            // The give-way line of the lane that reaches the crossing on this side.
            AddBox(t, "CrossingLine", {half - 0.5f, 0.02f, 0.3f}, paint,
                   {side * half / 2, 0.045f, -side * (kCrossingDepth / 2 + 1.2f)});
        }
    }
}

}  // namespace content
