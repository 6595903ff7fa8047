#include "content/CabKit.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "content/SceneKit.h"
#include "content/SignLetters.h"
#include "content/ShapeKit.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "game/route/BusWayPoint.h"
#include "game/route/CabInstruments.h"
#include "game/route/CabMirror.h"
#include "game/route/CabWipers.h"
#include "vehicle/VehicleController.h"

namespace content {

namespace {
constexpr float kPi = 3.14159265358979f;

void Fill(engine::Texture& t, const uint8_t rgba[4]) {
    auto& px = t.pixels();
    for (size_t i = 0; i < px.size(); i += 4) std::copy(rgba, rgba + 4, px.begin() + static_cast<long>(i));
}

void Dot(engine::Texture& t, float cx, float cy, float r, const uint8_t rgb[3]) {
    auto& px = t.pixels();
    for (int y = static_cast<int>(cy - r); y <= static_cast<int>(cy + r); ++y)
        for (int x = static_cast<int>(cx - r); x <= static_cast<int>(cx + r); ++x) {
            if (x < 0 || y < 0 || x >= t.width() || y >= t.height()) continue;
            const float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
            if (dx * dx + dy * dy > r * r) continue;
            std::copy(rgb, rgb + 3, px.begin() + (static_cast<long>(y) * t.width() + x) * 4);
        }
}

// Letters of the bold UI font, centred on (cx, cy), blended onto the texture in `rgb`.
void Print(engine::Texture& t, const std::string& text, float cx, float cy, int size, const uint8_t rgb[3]) {
    BlendText(t, text, cx - TextWidth(text, size) / 2, CentredBaseline(cy, size), size, rgb);
}

// A speedometer's face: a dark dial, a tick every `step` with a figure every second tick from
// 0 to `top` round the needle's sweep, and the unit under the hub.
std::shared_ptr<engine::Material> DialFace(int top, int step, const char* unit) {
    constexpr int kSize = 128;
    auto tex = std::make_shared<engine::Texture>(kSize, kSize);
    const uint8_t rim[4] = {70, 72, 78, 255}, face[3] = {18, 20, 24}, white[3] = {235, 235, 230},
                  amber[3] = {255, 176, 40};
    Fill(*tex, rim);
    const float c = kSize / 2.f;
    Dot(*tex, c, c, c - 3, face);
    const int ticks = top / step;
    for (int i = 0; i <= ticks; ++i) {
        const float deg = game::Speedometer::kSweep * static_cast<float>(i) / static_cast<float>(ticks);
        // Clockwise from the needle's rest at the lower left, as the driver sees the dial.
        const float a = (deg - game::Speedometer::kSweep / 2) * kPi / 180.f;
        const float sx = std::sin(a), sy = -std::cos(a);
        for (float r = c - 14; r < c - 6; r += 1.f) Dot(*tex, c + sx * r, c + sy * r, i % 2 ? 1.f : 1.6f, white);
        if (i % 2 == 0) Print(*tex, std::to_string(i * step), c + sx * (c - 26), c + sy * (c - 26), 13, white);
    }
    Print(*tex, unit, c, c + 30, 11, amber);
    tex->MarkChanged();
    auto m = std::make_shared<engine::Material>(std::string("CabDial") + unit, engine::Color::White());
    m->SetShading(engine::Shading::Unlit);
    m->SetMainTexture(tex);
    return m;
}

// The gear window's face for one label: amber on black, as a dashboard's display.
std::shared_ptr<engine::Material> GearFace(const std::string& label) {
    auto tex = std::make_shared<engine::Texture>(64, 32);
    const uint8_t black[4] = {10, 10, 12, 255}, amber[3] = {255, 170, 30};
    Fill(*tex, black);
    Print(*tex, label, 32, 16, 26, amber);
    tex->MarkChanged();
    auto m = std::make_shared<engine::Material>("CabGear" + label, engine::Color::White());
    m->SetShading(engine::Shading::Unlit);
    m->SetMainTexture(tex);
    return m;
}

struct Faces {
    std::shared_ptr<engine::Material> kmh, mph;
    std::map<std::string, std::shared_ptr<engine::Material>> gears;
};
// Made once for every bus: the textures are the same, only where they sit differs.
const Faces& SharedFaces() {
    static auto* faces = [] {
        auto* f = new Faces;
        f->kmh = DialFace(140, 10, "km/h");
        f->mph = DialFace(90, 5, "mph");
        for (const char* g : {"D", "N", "R", "1", "2", "3", "4", "5", "6", "7", "8"}) f->gears[g] = GearFace(g);
        return f;
    }();
    return *faces;
}

// A flat face toward -z (the driver), its u reversed when `mirrored`.
std::shared_ptr<engine::Mesh> Screen(float w, float h, bool mirrored) {
    auto m = Panel(w, h);
    if (mirrored)
        for (auto& v : m->vertices()) v.uv.x = 1 - v.uv.x;
    m->MarkChanged();
    return m;
}

// The wheel, round its hub in the plane z = 0: a rim of short straight pieces, three spokes
// and the hub. Slot 0 the rim and spokes, slot 1 the hub's cap.
std::shared_ptr<engine::Mesh> WheelMesh() {
    ModelBuilder b(2);
    constexpr int kPieces = 16;
    constexpr float r = 0.19f;
    for (int i = 0; i < kPieces; ++i) {
        const float a = (static_cast<float>(i) + 0.5f) * 360.f / kPieces;
        const float ar = a * kPi / 180.f;
        b.AddBox(0, {2 * r * std::sin(kPi / kPieces) + 0.01f, 0.035f, 0.035f},
                 {-std::sin(ar) * r, std::cos(ar) * r, 0}, {0, 0, a});
    }
    for (float a : {90.f, -90.f, 180.f}) {
        const float ar = a * kPi / 180.f;
        b.AddBox(0, {0.03f, r, 0.02f}, {-std::sin(ar) * r / 2, std::cos(ar) * r / 2, 0.01f}, {0, 0, a});
    }
    b.Add(1, *engine::Mesh::Cylinder(0.045f, 0.04f, 10), {0, 0, 0.0f}, {90, 0, 0});
    return b.Build();
}

// The dashboard and the cab's frame for one bus, bus-local: slot 0 the dashboard, 1 its dark
// top and the instrument hood, 2 the pillars and walls.
std::shared_ptr<engine::Mesh> CabShell(const BusEntry& e, const Vector3& eye, float dashTop, float glassZ) {
    ModelBuilder b(3);
    const float halfW = kBusWidth / 2 - 0.06f;
    const float rear = eye.z + 0.6f, depth = glassZ - rear;
    // The dashboard across the cab, from under the glass back to the driver's knees.
    b.AddBox(0, {2 * halfW, dashTop - kFloorHeight, depth}, {0, (dashTop + kFloorHeight) / 2, rear + depth / 2});
    b.AddBox(1, {2 * halfW, 0.03f, depth + 0.04f}, {0, dashTop + 0.015f, rear + depth / 2});
    // The instrument hood in front of the driver, with its visor.
    b.AddBox(1, {0.44f, 0.17f, 0.22f}, {eye.x, dashTop + 0.085f, eye.z + 0.95f});
    b.AddBox(1, {0.47f, 0.025f, 0.27f}, {eye.x, dashTop + 0.18f, eye.z + 0.92f}, {-6, 0, 0});
    // The column from the dashboard to the wheel.
    b.AddBox(1, {0.08f, 0.08f, 0.4f}, {eye.x, eye.y - 0.61f, eye.z + 0.69f}, {45, 0, 0});
    // The windscreen's pillars at either side, leaning back with a raked glass.
    const bool coach = e.style == "coach";
    const float top = e.decks >= 2 ? 3.f : coach ? 3.45f : 3.f;
    const float lean = coach ? std::atan2(0.5f, top - 1.7f) * 180.f / kPi : 0.f;
    for (float side : {-1.f, 1.f}) {
        const float h = (top - dashTop) / std::cos(lean * kPi / 180.f);
        b.AddBox(2, {0.14f, h, 0.12f},
                 {side * (halfW - 0.02f), (dashTop + top) / 2, glassZ - 0.04f - (coach ? 0.25f : 0.f)},
                 {-lean, 0, 0});
    }
    // The cab's side walls below the windows: the driver's on the left, the panel ahead of the
    // door on the right.
    const float sill = 1.95f;
    b.AddBox(2, {0.04f, sill - kFloorHeight, glassZ - (eye.z - 0.7f)},
             {-halfW, (sill + kFloorHeight) / 2, (glassZ + eye.z - 0.7f) / 2});
    b.AddBox(2, {0.04f, sill - kFloorHeight, 0.5f}, {halfW, (sill + kFloorHeight) / 2, glassZ - 0.25f});
    // The header over the windscreen.
    b.AddBox(2, {2 * halfW, 0.22f, 0.14f}, {0, top + 0.05f, glassZ - 0.05f - (coach ? 0.5f : 0.f)});
    return b.Build();
}
// The cab's pillars and side panels: grey trim tinted with the bus's own paint, so each
// bus's cab is its own.
std::shared_ptr<engine::Material> CabPanels(const BusEntry& e) {
    const Color paint = engine::ParseHexColor(e.body).value_or(Color{0.6f, 0.6f, 0.6f});
    const Color grey{0.42f, 0.43f, 0.45f};
    const float k = 0.4f;
    return SharedMaterial("CabPanels" + e.templateName,
                          {grey.r + (paint.r - grey.r) * k, grey.g + (paint.g - grey.g) * k,
                           grey.b + (paint.b - grey.b) * k});
}
// The hood and dashboard, in the bus's paint and trim.
void AddDashboard(GameObject* cab, const BusEntry& entry, Vector3 eye, float dashTop, float glassZ, bool coach) {
    GameObject* shell = AddMesh(&cab->transform(), "Dashboard", CabShell(entry, eye, dashTop, glassZ), nullptr, {});
    if (auto* r = shell->GetComponent<engine::MeshRenderer>())
        r->SetSharedMaterials({coach ? SharedMaterial("CabDashCoach", {0.3f, 0.24f, 0.2f})
                                     : SharedMaterial("CabDash", {0.3f, 0.29f, 0.28f}),
                               SharedMaterial("CabDashTop", {0.13f, 0.13f, 0.14f}), CabPanels(entry)});
}

struct Dials {
    GameObject* dial;
    GameObject* gear;
    GameObject* needle;
};

// The instruments on the hood's face, leaning back to the driver.
Dials AddDials(GameObject* cab, Vector3 eye, float dashTop) {
    const Faces& faces = SharedFaces();
    GameObject* panel = GameObject::Create("Instruments", &cab->transform());
    panel->transform().SetLocalPosition({eye.x, dashTop + 0.085f, eye.z + 0.825f});
    panel->transform().SetLocalEulerAngles({8, 0, 0});
    static auto* dialMesh = new std::shared_ptr<engine::Mesh>(Screen(0.15f, 0.15f, false));
    static auto* gearMesh = new std::shared_ptr<engine::Mesh>(Screen(0.08f, 0.04f, false));
    GameObject* dial = AddMesh(&panel->transform(), "Speedometer", *dialMesh, faces.kmh, {-0.07f, 0, 0});
    GameObject* gear = AddMesh(&panel->transform(), "GearWindow", *gearMesh, faces.gears.at("N"), {0.12f, 0.01f, 0});
    GameObject* needlePivot = GameObject::Create("Needle", &dial->transform());
    needlePivot->transform().SetLocalPosition({0, 0, -0.004f});
    AddBox(&needlePivot->transform(), "NeedleBlade", {0.006f, 0.062f, 0.003f},
           SharedMaterial("CabNeedle", {1.f, 0.35f, 0.1f}, engine::Shading::Unlit), {0, 0.026f, 0});
    return {dial, gear, needlePivot};
}

// The wheel, leaning back on its column; the hands ride on its rim at ten to two.
GameObject* AddSteeringWheel(GameObject* cab, Vector3 eye, GameObject* hands) {
    GameObject* column = GameObject::Create("SteeringColumn", &cab->transform());
    column->transform().SetLocalPosition({eye.x, eye.y - 0.47f, eye.z + 0.55f});
    column->transform().SetLocalEulerAngles({45, 0, 0});
    GameObject* wheel = GameObject::Create("SteeringWheel", &column->transform());
    static auto* wheelMesh = new std::shared_ptr<engine::Mesh>(WheelMesh());
    GameObject* rim = AddMesh(&wheel->transform(), "Rim", *wheelMesh, nullptr, {});
    rim->GetComponent<engine::MeshRenderer>()->SetSharedMaterials(
        {SharedMaterial("CabWheel", {0.06f, 0.06f, 0.07f}), SharedMaterial("CabHub", {0.16f, 0.16f, 0.18f})});
    if (hands) hands->transform().SetLocalScale({0.8f, 0.8f, 0.45f});
    return wheel;
}

void LinkInstruments(GameObject* cab, GameObject* bus, const Dials& dials, GameObject* wheel, GameObject* hands) {
    const Faces& faces = SharedFaces();
    auto* instruments = cab->AddComponent<game::CabInstruments>();
    instruments->bus = bus->GetComponent<vehicle::VehicleController>();
    instruments->needle = dials.needle;
    instruments->wheel = wheel;
    instruments->hands = hands;
    instruments->handsOnWheel = {0, 0.1f, -0.025f};
    instruments->dial = dials.dial->GetComponent<engine::MeshRenderer>();
    instruments->kmhDial = faces.kmh;
    instruments->mphDial = faces.mph;
    instruments->gearWindow = dials.gear->GetComponent<engine::MeshRenderer>();
    instruments->gearFaces = faces.gears;
}

// Two blades on the glass, pivoting under the dashboard's line, moving with the outside ones.
void AddCabWipers(GameObject* cab, GameObject* bus, const BusEntry& entry, Vector3 eye, float dashTop,
                  float glassZ, bool coach) {
    const float front = entry.length / 2;
    const float glassTop = entry.decks >= 2 ? 3.f : coach ? 3.45f : 3.f;
    GameObject* glass = GameObject::Create("CabWipers", &cab->transform());
    glass->transform().SetLocalPosition({0, 1.72f, front - 0.03f});
    if (coach) glass->transform().SetLocalEulerAngles({-std::atan2(0.5f, glassTop - 1.7f) * 180.f / kPi, 0, 0});
    auto* wipers = glass->AddComponent<game::CabWipers>();
    const float blade = std::min(0.9f, (glassTop - 1.7f) * 0.68f);
    // One blade sweeps in front of the driver, the other the door's side of the glass.
    for (float x : {eye.x + 0.45f, eye.x + 1.35f}) {
        GameObject* arm = GameObject::Create("CabWiperArm", &glass->transform());
        arm->transform().SetLocalPosition({x, 0, 0});
        AddBox(&arm->transform(), "CabWiperBlade", {0.035f, blade, 0.02f}, SharedMaterial("Blade", {0.05f, 0.05f, 0.05f}),
               {0, blade / 2, 0});
        wipers->arms.push_back(arm);
    }
    wipers->bladeLength = blade;
    wipers->glassFoot = {eye.x, dashTop, glassZ};
    if (auto* way = bus->GetComponent<game::BusWayPoint>()) {
        wipers->wipe = way->WipeAnimator;
        if (way->WipeAnimator) wipers->outsideWipers = &way->WipeAnimator->gameObject();
    }
}

// The right mirror's screen on the dashboard's right, turned to the driver: the mirror
// camera's picture, reversed as a mirror shows it.
void AddCabMirror(GameObject* cab, GameObject* bus, Vector3 eye, float dashTop, float glassZ) {
    GameObject* mirrorUnit = GameObject::Create("CabRightMirror", &cab->transform());
    mirrorUnit->transform().SetLocalPosition({std::min(eye.x + 0.55f, kBusWidth / 2 - 0.35f), dashTop + 0.09f,
                                              glassZ - 0.12f});
    mirrorUnit->transform().SetLocalEulerAngles({8, 28, 0});
    AddBox(&mirrorUnit->transform(), "Housing", {0.27f, 0.18f, 0.04f}, SharedMaterial("CabDashTop", {0.13f, 0.13f, 0.14f}),
           {0, 0, 0.024f});
    AddBox(&mirrorUnit->transform(), "Stand", {0.04f, 0.1f, 0.04f}, SharedMaterial("CabDashTop", {0.13f, 0.13f, 0.14f}),
           {0, -0.1f, 0.03f});
    static auto* mirrorMesh = new std::shared_ptr<engine::Mesh>(Screen(0.25f, 0.16f, true));
    auto dull = SharedMaterial("CabMirrorDull", {0.18f, 0.2f, 0.23f});
    GameObject* mirrorGlass = AddMesh(&mirrorUnit->transform(), "MirrorGlass", *mirrorMesh, dull, {0, 0, 0});
    auto* mirror = mirrorUnit->AddComponent<game::CabMirror>();
    mirror->glass = mirrorGlass->GetComponent<engine::MeshRenderer>();
    mirror->dull = dull;
    if (auto* way = bus->GetComponent<game::BusWayPoint>()) mirror->rightCamera = way->rightCamera;
}
}  // namespace

GameObject* BuildCabInterior(Transform* t, const BusEntry& entry, GameObject* hands) {
    GameObject* bus = &t->gameObject();
    const Vector3 eye = entry.driverEye;
    const float front = entry.length / 2;
    const float glassZ = front - 0.1f;
    // The dashboard's top a little under the eye's line to the foot of the glass, which it hides.
    const float dashTop = eye.y - 0.42f;
    if (auto* controller = bus->GetComponent<vehicle::VehicleController>()) controller->cabPitch = kCabPitch;

    const bool coach = entry.style == "coach";
    GameObject* cab = GameObject::Create("Cab", t);
    AddDashboard(cab, entry, eye, dashTop, glassZ, coach);
    const Dials dials = AddDials(cab, eye, dashTop);
    GameObject* wheel = AddSteeringWheel(cab, eye, hands);
    LinkInstruments(cab, bus, dials, wheel, hands);
    AddCabWipers(cab, bus, entry, eye, dashTop, glassZ, coach);
    AddCabMirror(cab, bus, eye, dashTop, glassZ);
    // Inside the body, the cab's shadows would fall where the bus's own already lie. Drawn
    // first, the dashboard hides the road below it before that is shaded.
    for (auto* r : cab->GetComponentsInChildren<engine::MeshRenderer>(true)) {
        r->SetCastShadows(false);
        r->SetDrawnEarly(true);
    }
    return cab;
}

}  // namespace content
