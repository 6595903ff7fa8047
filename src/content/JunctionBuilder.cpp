/*
 * Places everything in metres from one point and tangent on the main road: a sideways direction is
 * derived from the tangent, and asphalt, paint, signs and poles are offset along those two axes.
 * The junction builder adds one signal head for each side arm present and one for each main-road
 * lane, and gives each head the junction's signal index and a phase, 0 for the main road and 1 for
 * the arms. Lamps are only created and handed to the head component here; no code in these
 * builders changes them afterwards. The two public builders do not depend on each other's order.
 */
#include "content/JunctionBuilder.h"

#include <cmath>

#include "content/SceneKit.h"
#include "game/traffic/SignalHead.h"

namespace content {

namespace {
// Degrees of yaw that turn local +Z towards `direction`: {0,0,1} gives 0 and {1,0,0} gives 90.
// Only x and z count, so a post turned by it stays upright on a sloping road.
float YawOf(const Vector3& direction) {
    return glm::degrees(std::atan2(direction.x, direction.z));
}

// A pole with a three-lamp head at `foot`, its lamps facing `facing`.
void AddSignalHead(Transform* parent, const Vector3& foot, const Vector3& facing, int signal, int phase,
                   const TimeOfDay& tod) {
    GameObject* post = GameObject::Create("SignalPost", parent);
    post->transform().SetPosition(foot);
    post->transform().SetRotation(engine::Euler(0, YawOf(facing), 0));
    Transform* t = &post->transform();
    // Both meshes are made on the first call and shared by later heads. The pointers are never
    // deleted, so the meshes last as long as the process.
    static auto* pole = new std::shared_ptr<engine::Mesh>(engine::Mesh::Cylinder(0.09f, 3.2f, 8));
    static auto* lamp = new std::shared_ptr<engine::Mesh>(engine::Mesh::Cylinder(0.15f, 0.06f, 12));
    // Centred at half its 3.2 m height, the pole stands with its base at `foot`. Its top runs
    // slightly into the housing, whose underside is at 3.75 - 0.625 = 3.125 m.
    AddMesh(t, "Pole", *pole, SharedMaterial("Metal", {0.45f, 0.47f, 0.5f}), {0, 1.6f, 0});
    AddBox(t, "SignalHousing", {0.42f, 1.25f, 0.3f}, SharedMaterial("SignalHousing", {0.1f, 0.11f, 0.12f}),
           {0, 3.75f, 0});
    AddBox(t, "SignalBack", {0.6f, 1.45f, 0.04f}, SharedMaterial("SignalBack", {0.05f, 0.05f, 0.05f}),
           {0, 3.75f, -0.17f});
    const Color on[] = {{1.f, 0.12f, 0.08f}, {1.f, 0.65f, 0.05f}, {0.15f, 1.f, 0.35f}};
    const Color off[] = {{0.25f, 0.05f, 0.05f}, {0.25f, 0.17f, 0.03f}, {0.04f, 0.2f, 0.08f}};
    const char* names[] = {"Red", "Amber", "Green"};
    auto* head = post->AddComponent<game::SignalHead>();
    head->signal = signal;
    head->phase = phase;
    for (int i = 0; i < 3; ++i) {
        // Lamp heights are 4.15, 3.75 and 3.35 m, red on top. The housing's front is at z 0.15, so
        // 0.16 leaves the discs standing proud of it, and the 90 degree turn about X points their
        // flat ends forward.
        const Vector3 at{0, 4.15f - 0.4f * static_cast<float>(i), 0.16f};
        // The lit lamp is unlit-shaded, so it glows by day and by night alike.
        GameObject* lit =
            AddMesh(t, std::string("SignalLamp") + names[i], *lamp,
                    SharedMaterial(std::string("SignalLit") + names[i], on[i], engine::Shading::Unlit), at,
                    {90, 0, 0});
        GameObject* dark =
            AddMesh(t, std::string("SignalLampOff") + names[i], *lamp,
                    SharedMaterial(std::string("SignalOff") + names[i], off[i]), at, {90, 0, 0});
        // Both versions of a lamp occupy the same spot, so the lit one starts hidden. Index 0 is
        // red, 1 amber and 2 green in both arrays.
        lit->SetActive(false);
        head->lit[static_cast<size_t>(i)] = lit;
        head->dark[static_cast<size_t>(i)] = dark;
    }
    (void)tod;
}
}  // namespace

void BuildSideRoad(Transform* root, const game::RoadLine& road, const RouteData& route,
                   const SideRoadData& sideRoad, const TimeOfDay& tod) {
    const float d = sideRoad.distance, half = route.roadWidth / 2, side = sideRoad.right ? 1.f : -1.f;
    const Vector3 centre = road.PointAt(d), along = road.TangentAt(d);
    // Swapping x and z and negating one gives the tangent's right: {0,0,1} becomes {1,0,0}. `side`
    // flips it for a road on the left.
    const Vector3 out = Vector3{along.z, 0, -along.x} * side;
    GameObject* object = GameObject::Create("SideRoad", root);
    Transform* t = &object->transform();
    auto asphalt = tod.wet ? SharedMaterial("WetAsphalt", {0.13f, 0.13f, 0.15f})
                           : SharedMaterial("Asphalt", {0.23f, 0.23f, 0.25f});
    auto paint = SharedMaterial("RoadPaint", {0.95f, 0.95f, 0.9f}, engine::Shading::Unlit);
    // Starting 0.5 m inside the main road's edge overlaps the two surfaces, so no gap shows at the
    // mouth. For an 8 m main road the ribbon runs from 3.5 to 49 m off the centre.
    std::vector<Vector3> path{centre + out * (half - 0.5f), centre + out * (half + kSideRoadLength)};
    AddMesh(t, "SideRoad", engine::Mesh::Ribbon(path, kSideRoadWidth, 0.1f), asphalt, {0, 0.015f, 0});
    // The lane that comes out (traffic keeps right) lies beyond the side road's centre line for
    // one on the right of the main road, before it for one on the left.
    const Vector3 laneCentre = along * (side * kSideRoadWidth / 4);
    // Each row has four dashes, at -1.45, -0.55, 0.35 and 1.25 m from the lane's centre; the next,
    // 2.15, is past the 1.75 limit. Dashes 0.5 m wide leave gaps of 0.4 m.
    for (float row : {0.f, 0.6f})
        for (float across = -kSideRoadWidth / 4 + 0.3f; across < kSideRoadWidth / 4; across += 0.9f) {
            GameObject* dash = AddBox(t, "GiveWayLine", {0.5f, 0.02f, 0.3f}, paint, {});
            dash->transform().SetPosition(centre + out * (half + 0.8f + row) + laneCentre + along * across +
                                          Vector3{0, 0.045f, 0});
            dash->transform().SetRotation(engine::Euler(0, YawOf(out), 0));
        }
    GameObject* sign = GameObject::Create("GiveWaySign", t);
    // The lane's centre is 1.75 m from the side road's centre line, so 2.6 times that is 4.55 m,
    // about a metre clear of the asphalt's edge at 3.5 m.
    sign->transform().SetPosition(centre + out * (half + 2.f) + laneCentre * 2.6f);
    sign->transform().SetRotation(engine::Euler(0, YawOf(-out), 0));
    static auto* pole = new std::shared_ptr<engine::Mesh>(engine::Mesh::Cylinder(0.06f, 2.2f, 8));
    AddMesh(&sign->transform(), "Pole", *pole, SharedMaterial("Metal", {0.45f, 0.47f, 0.5f}), {0, 1.1f, 0});
    AddBox(&sign->transform(), "SignRim", {0.8f, 0.8f, 0.04f}, SharedMaterial("SignRed", {0.8f, 0.1f, 0.1f}),
           {0, 2.45f, 0}, Solid::None, {0, 0, 45});
    AddBox(&sign->transform(), "SignFace", {0.6f, 0.6f, 0.05f},
           SharedMaterial("SignWhite", {0.95f, 0.95f, 0.95f}), {0, 2.45f, 0.01f}, Solid::None, {0, 0, 45});
}

void BuildJunction(Transform* root, const game::RoadLine& road, const RouteData& route,
                   const JunctionData& junction, int signal, const TimeOfDay& tod) {
    const float d = junction.distance, half = route.roadWidth / 2, lane = LaneOffset(route);
    const Vector3 centre = road.PointAt(d), along = road.TangentAt(d);
    const Vector3 right{along.z, 0, -along.x};
    GameObject* junctionObject = GameObject::Create("Junction", root);
    Transform* t = &junctionObject->transform();
    auto asphalt = tod.wet ? SharedMaterial("WetAsphalt", {0.13f, 0.13f, 0.15f})
                           : SharedMaterial("Asphalt", {0.23f, 0.23f, 0.25f});
    auto paint = SharedMaterial("RoadPaint", {0.95f, 0.95f, 0.9f}, engine::Shading::Unlit);
    for (float side : {-1.f, 1.f}) {
        // A missing arm is skipped, but the main road's stop lines and heads below are built
        // either way.
        if ((side > 0 && !junction.right) || (side < 0 && !junction.left)) continue;
        const Vector3 out = right * side;
        std::vector<Vector3> path{centre + out * (half - 0.5f), centre + out * (half + kSideRoadLength)};
        AddMesh(t, "SideRoad", engine::Mesh::Ribbon(path, kSideRoadWidth, 0.1f), asphalt, {0, 0.015f, 0});
        // The side road's own stop line and head, for its phase of the cycle, across the lane
        // that comes out (traffic keeps right: beyond the arm's centre line for one on the right).
        const Vector3 lineAt = centre + out * (half + 1.5f) + along * (side * kSideRoadWidth / 4);
        GameObject* line = AddBox(t, "StopLine", {0.45f, 0.02f, kSideRoadWidth / 2 - 0.4f}, paint, {});
        line->transform().SetPosition(lineAt + Vector3{0, 0.04f, 0});
        // The line's long side is local Z, which the yaw alone would point down the side road; the
        // extra quarter turn lays it across the lane.
        line->transform().SetRotation(engine::Euler(0, YawOf(out), 0) * engine::Euler(0, 90, 0));
        AddSignalHead(t, centre + out * (half + 2.5f) + along * (side * (kSideRoadWidth / 2 + 1.f)), -out,
                      signal, 1, tod);
    }
    // The main road's stop lines, each lane's head beside it on the kerb, facing its traffic.
    for (int l = 0; l < 2; ++l) {
        const float dir = l == 0 ? 1.f : -1.f;
        // `dir` is the lane's direction of travel, so "before" differs by lane: for a junction at
        // 100 m the lines lie at 91 and 109 m.
        const float at = d - dir * kStopLineBefore;
        const Vector3 p = road.PointAt(at, dir * lane);
        GameObject* line = AddBox(t, "StopLine", {route.roadWidth / 2 - 0.5f, 0.02f, 0.45f}, paint, {});
        line->transform().SetPosition(p + Vector3{0, 0.045f, 0});
        line->transform().SetRotation(engine::Euler(0, YawOf(road.TangentAt(at)), 0));
        // The pole stands 1 m before the line and 1.2 m outside the road's edge.
        AddSignalHead(t, road.PointAt(at - dir * 1.f, dir * (half + 1.2f)), road.TangentAt(at) * -dir, signal,
                      0, tod);
    }
}

}  // namespace content
