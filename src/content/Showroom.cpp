/*
 * Loads a JSON description of the garage scene and builds it: room, lights, turntable with the
 * shown bus, a movable orbit target and the camera that circles it. LoadShowroom always hands back
 * a usable document, empty if need be, and BuildShowroom walks its sections. Values pass through
 * the small readers Vec, Num, Hex and Obj, which replace a missing or unusable entry with the
 * built-in one, so a damaged section costs its own settings and not the scene. The build order
 * matters: the bus needs the spawn point, and the moves and the camera need the target in place.
 */
#include "content/Showroom.h"

#include <algorithm>
#include <fstream>

#include "content/BusBuilder.h"
#include "content/SceneKit.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/TextFile.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "game/garage/MouseOrbit.h"
#include "game/garage/RigGlide.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector3;
using nlohmann::json;

namespace {
// All or nothing: one bad component rejects the whole vector, so a half-valid position never mixes
// with the fallback. Numbers are judged as doubles, before narrowing to float.
Vector3 Vec(const json& j, Vector3 fallback) {
    auto sane = [](const json& v) {
        return v.is_number() && std::isfinite(v.get<double>()) && std::abs(v.get<double>()) < 1e4;
    };
    if (!j.is_array() || j.size() != 3 || !sane(j[0]) || !sane(j[1]) || !sane(j[2])) return fallback;
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}
// The object and key checks come first because operator[] on a const json must not be given a
// missing key.
float Num(const json& j, const char* key, float fallback) {
    if (!j.is_object() || !j.contains(key) || !j[key].is_number()) return fallback;
    const double v = j[key].get<double>();
    // A room kilometres wide (or infinite) is a typo: the built-in value stands.
    return std::isfinite(v) && std::abs(v) < 1e4 ? static_cast<float>(v) : fallback;
}
// Text that does not parse as a colour ends in the same fallback as a missing key.
Color Hex(const json& j, const char* key, Color fallback) {
    if (!j.is_object() || !j.contains(key) || !j[key].is_string()) return fallback;
    return engine::ParseHexColor(j[key].get<std::string>()).value_or(fallback);
}
// Returns a reference in either case, so the result can be held without a copy as long as `doc`
// lives. The shared empty object is static for that reason, and it lets callers use value() on the
// result, which throws on anything but an object.
const json& Obj(const json& doc, const char* key) {
    static const json empty = json::object();
    return doc.is_object() && doc.contains(key) && doc[key].is_object() ? doc[key] : empty;
}

// Walls and ceiling take light but throw no shadow, so the key light reaches the stand.
GameObject* Panel(Transform* parent, const char* name, const Vector3& size,
                  std::shared_ptr<engine::Material> m, const Vector3& at) {
    GameObject* o = AddBox(parent, name, size, std::move(m), at);
    if (auto* r = o->GetComponent<engine::MeshRenderer>()) r->SetCastShadows(false);
    return o;
}

void BuildRoom(Transform* root, const json& doc) {
    const json& room = Obj(doc, "room");
    // The room is centred on the origin with its floor surface at y 0: the floor slab is 0.2 thick
    // and centred at -0.1, and the ceiling's underside sits at `h`.
    const float w = Num(room, "width", 44), d = Num(room, "depth", 44), h = Num(room, "height", 18);
    auto floor = SharedMaterial("ShowroomFloor", Hex(room, "floor", {0.23f, 0.25f, 0.28f}));
    auto walls = SharedMaterial("ShowroomWalls", Hex(room, "walls", {0.37f, 0.4f, 0.45f}));
    auto trim = SharedMaterial("ShowroomTrim", Hex(room, "trim", {0.11f, 0.13f, 0.15f}));
    Panel(root, "Floor", {w, 0.2f, d}, floor, {0, -0.1f, 0});
    Panel(root, "Ceiling", {w, 0.2f, d}, trim, {0, h + 0.1f, 0});
    Panel(root, "WallBack", {w, h, 0.3f}, walls, {0, h / 2, -d / 2});
    Panel(root, "WallFront", {w, h, 0.3f}, walls, {0, h / 2, d / 2});
    Panel(root, "WallLeft", {0.3f, h, d}, walls, {-w / 2, h / 2, 0});
    Panel(root, "WallRight", {0.3f, h, d}, walls, {w / 2, h / 2, 0});
    // A dark skirting band and painted bay lines give the floor its scale.
    for (float z : {-d / 2 + 0.2f, d / 2 - 0.2f})
        Panel(root, "Skirting", {w, 0.6f, 0.1f}, trim, {0, 0.3f, z});
    for (float x : {-w / 2 + 0.2f, w / 2 - 0.2f})
        Panel(root, "Skirting", {0.1f, 0.6f, d}, trim, {x, 0.3f, 0});
    auto paint = SharedMaterial("ShowroomFloorLine", {0.85f, 0.85f, 0.8f}, engine::Shading::Lit);
    // The lines rest on the floor and rise 0.02 above it, so the two surfaces do not share a plane
    // and flicker. At depth 44 they are 36 long and stop 4 short of each end wall.
    for (float x : {-13.f, 13.f}) Panel(root, "BayLine", {0.18f, 0.02f, d - 8}, paint, {x, 0.01f, 0});

    // The ceiling lamps: bright panels that read as the room's light sources.
    const json& lamps = Obj(doc, "ceilingLamps");
    auto glow =
        SharedMaterial("ShowroomLamp", Hex(lamps, "color", {1, 0.97f, 0.92f}), engine::Shading::Unlit);
    // A missing key becomes a null json, which Vec turns into the fallback; the same pattern is
    // used for the other vectors below.
    const Vector3 size = Vec(lamps.value("size", json()), {6, 0.12f, 1.2f});
    // The clamp comes before the cast, which drops fractions: 2.9 rows become 2. Zero is allowed
    // and gives no lamps, and 16 by 16 is the most a file can ask for.
    const int rows = static_cast<int>(std::clamp(Num(lamps, "rows", 3), 0.f, 16.f)),
              cols = static_cast<int>(std::clamp(Num(lamps, "columns", 2), 0.f, 16.f));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            // Spreads the lamps evenly about the centre. Two columns in a width of 44 are 14.67
            // apart, at -7.33 and 7.33; three rows in a depth of 44 stand at -11, 0 and 11.
            // Dividing by the count plus one keeps the outer lamps off the walls.
            const float x = (c - (cols - 1) / 2.f) * (w / (cols + 1));
            const float z = (r - (rows - 1) / 2.f) * (d / (rows + 1));
            Panel(root, "CeilingLamp", size, glow, {x, h - 0.05f, z});
        }
    // Light strips along the back wall.
    for (float y : {3.f, 6.f}) Panel(root, "WallStrip", {w - 4, 0.12f, 0.08f}, glow, {0, y, -d / 2 + 0.2f});
}

// The light object belongs to the room's root, but ambient light and fog are global render
// settings: removing the root does not restore them.
void BuildLights(Transform* root, const json& doc) {
    const json& key = Obj(doc, "keyLight");
    GameObject* sun = GameObject::Create("KeyLight", root);
    sun->transform().SetEulerAngles(Vec(key.value("euler", json()), {62, 28, 0}));
    auto* light = sun->AddComponent<engine::Light>();
    light->SetColor(Hex(key, "color", {1, 0.96f, 0.9f}));
    light->SetIntensity(Num(key, "intensity", 1.05f));
    light->SetShadowStrength(Num(key, "shadowStrength", 0.7f));
    light->SetShadows(engine::LightShadows::Soft);
    engine::RenderSettings::SetAmbientLight(Hex(doc, "ambient", {0.42f, 0.45f, 0.5f}));
    engine::RenderSettings::SetFog(false);
}

Transform* BuildTurntable(Transform* root, const json& doc) {
    const json& t = Obj(doc, "turntable");
    const float radius = Num(t, "radius", 8.2f), height = Num(t, "height", 0.32f);
    // By default the spawn point lies at the disc's top. A spawnPoint in the document replaces its
    // height too, and the collider below follows the spawn point, not the disc: its box is 0.2
    // thick and centred 0.1 lower, so its top is exactly at spawn.y. Change the turntable's height
    // and an authored spawnPoint together.
    const Vector3 spawn = Vec(doc.value("spawnPoint", json()), {0, height, 0});
    GameObject* stand = GameObject::Create("Turntable", root);
    // Only x and z come from the spawn point; the stand itself starts on the floor, and its parts
    // are raised by half their own height.
    stand->transform().SetLocalPosition({spawn.x, 0, spawn.z});
    AddMesh(&stand->transform(), "Disc", engine::Mesh::Cylinder(radius, height, 64),
            SharedMaterial("TurntableTop", Hex(t, "color", {0.79f, 0.81f, 0.84f})), {0, height / 2, 0});
    AddMesh(&stand->transform(), "Rim", engine::Mesh::Cylinder(radius + 0.25f, height * 0.6f, 64),
            SharedMaterial("TurntableRim", Hex(t, "rim", {0.95f, 0.72f, 0.02f}), engine::Shading::Unlit),
            {0, height * 0.3f, 0});
    // What the shown bus stands on: its wheels rest on the disc's top.
    AddBox(root, "StandFloor", {2 * radius, 0.2f, 2 * radius}, nullptr, {spawn.x, spawn.y - 0.1f, spawn.z},
           Solid::Box);
    // The stand turns the bus's right-hand flank, doors and all, towards the front view, so its
    // whole length shows.
    return AddPoint(root, "SpawnPoint", spawn, {0, std::clamp(Num(doc, "spawnYaw", -22), -180.f, 180.f), 0});
}

// The rig's moves: each state glides the target from where it stands to its place, so the
// framing follows the screen.
void AddMoves(GameObject* rig, const json& doc) {
    // The rig must already stand at its start position when this is called, because that position
    // is the fallback for moves that cannot be read.
    auto* glide = rig->AddComponent<game::RigGlide>();
    glide->seconds = Num(doc, "moveSeconds", 0.6f);
    auto* animator = rig->AddComponent<engine::Animator>();
    const json& moves = Obj(doc, "moves");
    // The animator's events keep this Ref and not the bare pointer, so an event that fires after
    // the glide component is gone does nothing.
    engine::Ref<game::RigGlide> mover(glide);
    for (auto it = moves.begin(); it != moves.end(); ++it) {
        // An unreadable entry still gets its state, whose target is the start position, so playing
        // it by name works.
        const Vector3 to = Vec(it.value(), rig->transform().localPosition());
        // The glide begins at time 0 of the state, and the state lasts as long as the glide takes.
        animator->AddState(it.key())
            .Event(0,
                   [mover, to] {
                       if (game::RigGlide* g = mover.Get()) g->GlideTo(to);
                   })
            .length = glide->seconds;
    }
    // The menu opens on the main panel, already framed for it.
    if (animator->HasState("Start")) animator->SetDefaultState("Start");
}
}  // namespace

// Does not return null: on failure the reason is logged and the document becomes an empty object,
// from which the readers yield the built-in room.
std::shared_ptr<ShowroomData> LoadShowroom(const std::string& path) {
    auto data = std::make_shared<ShowroomData>();
    std::string error;
    auto doc = engine::ReadJsonFile(path, &error, {256 * 1024, 16});
    if (!doc || !doc->is_object()) {
        // A file that parses but holds, say, an array leaves no reader error to print, so that
        // case gets its own message.
        engine::Log::Error((doc ? engine::QuoteForLog(path) + ": not a JSON object" : error) +
                           "; using the built-in room");
        data->doc = json::object();
    } else {
        data->doc = std::move(*doc);
    }
    return data;
}

Showroom BuildShowroom(const ShowroomData& data, const BusEntry& bus, bool touchInput) {
    const json& doc = data.doc;
    Showroom s;
    // Holds the room, the lights, the turntable and the bus. The orbit target and the camera are
    // created without a parent, so destroying this root does not remove them.
    s.root = GameObject::Create("_Garage");
    Transform* root = &s.root->transform();
    BuildRoom(root, doc);
    BuildLights(root, doc);
    s.spawnPoint = BuildTurntable(root, doc);
    s.shownBus = BuildBusModel(bus, s.spawnPoint);

    const json& target = Obj(doc, "target");
    // Used for both the target and the camera, which keeps the opening distance right wherever the
    // start is set.
    const Vector3 startAt = Vec(target.value("start", json()), {3.2f, 2, 0});
    GameObject* rig = GameObject::Create("OrbitTarget");
    rig->transform().SetPosition(startAt);
    AddMoves(rig, doc);

    const json& cam = Obj(doc, "camera");
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->SetFieldOfView(Num(cam, "fieldOfView", 60));
    camera->SetFarClipPlane(Num(cam, "far", 200));
    camera->SetBackgroundColor({0.05f, 0.06f, 0.08f});
    // Starts straight out along +Z: with the defaults at (3.2, 2, 17.5), inside the front wall at
    // z 22. A larger distance or a shallower room has to keep that margin.
    cameraObject->transform().SetPosition(startAt + Vector3{0, 0, Num(cam, "distance", 17.5f)});

    auto* orbit = cameraObject->AddComponent<game::MouseOrbit>();
    const json& o = Obj(doc, "orbit");
    orbit->target = &rig->transform();
    orbit->sceneCamera = camera;
    // From here on the fallback is the component's own current value, so the defaults stay in
    // MouseOrbit and are not repeated here.
    orbit->mouseRotateSpeed = Num(o, "mouseRotateSpeed", orbit->mouseRotateSpeed);
    orbit->touchRotateSpeed = Num(o, "touchRotateSpeed", orbit->touchRotateSpeed);
    orbit->slerpSmoothValue = Num(o, "slerpSmoothValue", orbit->slerpSmoothValue);
    orbit->scrollSmoothTime = Num(o, "scrollSmoothTime", orbit->scrollSmoothTime);
    orbit->editorFOVSensitivity = Num(o, "editorFOVSensitivity", orbit->editorFOVSensitivity);
    orbit->touchFOVSensitivity = Num(o, "touchFOVSensitivity", orbit->touchFOVSensitivity);
    orbit->minXRotAngle = Num(o, "minXRotAngle", orbit->minXRotAngle);
    orbit->maxXRotAngle = Num(o, "maxXRotAngle", orbit->maxXRotAngle);
    orbit->minCameraFieldOfView = Num(o, "minCameraFieldOfView", orbit->minCameraFieldOfView);
    orbit->maxCameraFieldOfView = Num(o, "maxCameraFieldOfView", orbit->maxCameraFieldOfView);
    // Chosen once, when the scene is built; a later change of input device is not picked up here.
    orbit->inputMode = touchInput ? game::MouseOrbit::InputMode::Touch : game::MouseOrbit::InputMode::Mouse;
    s.orbit = orbit;
    return s;
}

}  // namespace content
