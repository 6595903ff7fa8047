#include "content/CustomizationBuilder.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/BusBuilder.h"
#include "content/BusShape.h"
#include "content/SceneKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/MeshRenderer.h"
#include "game/garage/VehicleCustomization.h"
#include "vehicle/VehicleSettings.h"
#include "vehicle/WheelModel.h"
#include "vehicle/WheelSlipSmoke.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector3;

namespace {

constexpr float kRimBase = 0.32f;  // rim radius at scale 1

std::shared_ptr<engine::Material> RimMaterial() {
    return SharedMaterial("RimPaint", {0.75f, 0.75f, 0.78f});
}
std::shared_ptr<engine::Material> CaliperMaterial() {
    return SharedMaterial("CaliperPaint", {0.7f, 0.08f, 0.06f});
}

// One wheel model: the rim's spokes face outward (-x on the left-hand side; the package turns
// the right-hand copies round), the caliper sits behind them at the top, and one tyre per size.
GameObject* BuildWheel(int model) {
    // Each model needs its entry here. If kWheelModels grows without a new count, the missing
    // entry is zero and that wheel gets no spokes.
    static const int spokes[kWheelModels] = {5, 6, 8, 10};
    GameObject* root = GameObject::Create("Wheel" + std::to_string(model));
    root->AddComponent<vehicle::WheelModel>()->radius = kWheelRadius;
    auto* tyre = root->AddComponent<game::TyreCustomization>();
    Transform* t = &root->transform();

    GameObject* rim = GameObject::Create("Rim", t);
    auto rimMat = RimMaterial();
    // The 90 degree turn about z lays the cylinder's axis along x, the axle; the dish and the
    // tyres below are turned the same way.
    AddMesh(&rim->transform(), "Hub", engine::Mesh::Cylinder(kRimBase * 0.35f, 0.2f, 12), rimMat,
            {-0.16f, 0, 0}, {0, 0, 90});
    // A dark dish behind the spokes, so they and the caliper show against it.
    AddMesh(&rim->transform(), "Dish", engine::Mesh::Cylinder(kRimBase, 0.004f, 20),
            SharedMaterial("RimDish", {0.1f, 0.1f, 0.11f}), {-0.187f, 0, 0}, {0, 0, 90});
    // The modulo keeps a model number past the last one inside the table: 5 reads entry 1, six
    // spokes.
    const int n = spokes[model % kWheelModels];
    const float width = model == 3 ? 0.035f : 0.06f;
    for (int i = 0; i < n; ++i) {
        // Spokes are spread evenly: with n = 8, i = 3 gives 360 * 3 / 8 = 135 degrees. Model 1 is
        // turned a further 15, so its six spokes stand at 15, 75, 135 and so on.
        const float a = 360.f * static_cast<float>(i) / static_cast<float>(n) + (model == 1 ? 15.f : 0.f);
        const float rad = a * 3.14159265f / 180.f;
        // A spoke is centred 0.55 * 0.32 = 0.176 from the axle and is 0.304 long, so it reaches
        // from 0.024, inside the hub, to 0.328, just past the rim radius. Its length lies along z,
        // and the turn by -a about x points it in the direction it is shifted.
        const float mid = kRimBase * 0.55f;
        AddBox(&rim->transform(), "Spoke", {0.03f, width, kRimBase * 0.95f}, rimMat,
               {-0.24f, std::sin(rad) * mid, std::cos(rad) * mid}, Solid::None, {-a, 0, 0});
    }
    tyre->Rim = rim;

    GameObject* cliper = GameObject::Create("Cliper", t);
    // At x = -0.205 and 0.03 thick, the caliper spans -0.19 to -0.22. That clears the dish, which
    // ends at -0.189, and the spokes, which begin at -0.225; moving any of the three can make them
    // cut into each other.
    AddBox(&cliper->transform(), "CliperBody", {0.03f, 0.1f, 0.16f}, CaliperMaterial(),
           {-0.205f, kRimBase * 0.72f, 0.06f});
    tyre->Cliper = cliper;

    auto rubber = SharedMaterial("Tyre", {0.08f, 0.08f, 0.08f});
    for (int s = 0; s < kTyreSizes; ++s) {
        game::TyreStats stats;
        // Sizes are pushed in order, so the index in tyreStats is the size number. rimRadius runs
        // from 0.75 at size 0 to 1.1 at size 7, while the mesh keeps its outer radius and only
        // widens from 0.3 to 0.37.
        stats.rimRadius = 0.75f + 0.05f * static_cast<float>(s);
        GameObject* size =
            AddMesh(t, "Tyre" + std::to_string(s),
                    engine::Mesh::Cylinder(kWheelRadius, 0.3f + 0.01f * static_cast<float>(s), 20), rubber,
                    {0, 0, 0}, {0, 0, 90});
        // One size starts visible, as long as the default lies between 0 and kTyreSizes - 1.
        size->SetActive(s == game::VehicleCustomization::kDefaultWheelSize);
        stats.TyreObj = size;
        tyre->tyreStats.push_back(stats);
    }
    return root;
}

// Spoiler variants at the back of the roof: none, a raised wing, a low lip. Each stands on the
// roof where the body's rounding leaves it, inside its outline.
void BuildSpoilers(Transform* t, const BusShape& shape, game::VehicleCustomization* custom,
                   const std::shared_ptr<engine::Material>& paint) {
    const float rear = shape.rear, width = shape.width - 2 * shape.roofRadius;
    GameObject* none = GameObject::Create("SpoilerNone", t);
    GameObject* wing = GameObject::Create("SpoilerWing", t);
    const float strutZ = rear + shape.roofRadius + 0.2f, strutHeight = 0.32f;
    float wingBase = 0;
    for (float x : {-0.85f, 0.85f}) {
        const float foot = shape.RoofAt(x, strutZ);
        wingBase = std::max(wingBase, foot + strutHeight);
        AddBox(&wing->transform(), "Strut", {0.08f, strutHeight + 0.02f, 0.12f}, paint,
               {x, foot - 0.01f + (strutHeight + 0.02f) / 2, strutZ});
    }
    AddBox(&wing->transform(), "Wing", {width + 0.2f, 0.06f, 0.55f}, paint, {0, wingBase + 0.02f, strutZ - 0.05f},
           Solid::None, {-8, 0, 0});
    GameObject* lip = GameObject::Create("SpoilerLip", t);
    // Tilted 15 degrees, the lip's front edge sits lowest: it rests there on the roof.
    const float lipZ = rear + shape.roofRadius + 0.15f;
    AddBox(&lip->transform(), "Lip", {width, 0.12f, 0.4f}, paint, {0, shape.RoofAt(0, lipZ) + 0.11f, lipZ},
           Solid::None, {-15, 0, 0});
    for (GameObject* s : {none, wing, lip}) {
        s->SetActive(s == none);
        custom->Spoiler.emplace_back(s);
    }
}

}  // namespace

int DefaultWheelIndex(const BusEntry& entry) {
    return entry.style == "coach" ? 1 : 0;
}

void RegisterWheelTemplates() {
    auto& list = vehicle::VehicleSettings::Instance().changableWheels;
    // Emptied first, so that registering again does not list the names twice.
    list.clear();
    for (int m = 0; m < kWheelModels; ++m) {
        const std::string name = "Wheel" + std::to_string(m);
        // m is captured by value because the builder runs after the loop has ended. List position
        // m and template "Wheel" + m belong together, which is what gives the number from
        // DefaultWheelIndex its meaning.
        engine::Resources::Register(name, [m] { return BuildWheel(m); });
        list.push_back(name);
    }
}

void AddCustomization(GameObject* bus, const BusEntry& entry, bool showroom) {
    Transform* t = &bus->transform();
    auto* custom = bus->AddComponent<game::VehicleCustomization>();
    custom->VehicleId = entry.vehicleId;
    custom->DefaultWheelIndex = DefaultWheelIndex(entry);
    custom->TyreMat = RimMaterial();
    custom->CliperMat = CaliperMaterial();

    // Body slots: every slot drawn in the bus's paint, each with its own copy once painted.
    const std::string paintName = "BusBody" + entry.templateName;
    std::shared_ptr<engine::Material> paint;
    for (Transform* child : t->children())
        if (auto* r = child->gameObject().GetComponent<engine::MeshRenderer>())
            for (int slot = 0; slot < r->materialCount(); ++slot)
                if (r->sharedMaterials()[static_cast<size_t>(slot)] &&
                    r->sharedMaterials()[static_cast<size_t>(slot)]->name() == paintName) {
                    paint = r->sharedMaterials()[static_cast<size_t>(slot)];
                    custom->vehicleMaterials.push_back({slot, r});
                }
    if (!paint) paint = SharedMaterial(paintName, {0.9f, 0.7f, 0.1f});
    BuildSpoilers(t, ShapeOf(entry), custom, paint);
    for (auto& s : custom->Spoiler)
        if (GameObject* o = s.Get())
            for (auto* r : o->GetComponentsInChildren<engine::MeshRenderer>(true))
                custom->vehicleMaterials.push_back({0, r});

    // The window tint: the side and rear glass share this bus's tint, the windscreen (the glass's
    // second slot) is the window slot. The untinted glass is no darker than a tint may make the
    // windscreen, so the saloon shows through and the cab sees the road.
    const bool coach = entry.style == "coach";
    auto tint = SharedMaterial("WindowTint" + entry.templateName,
                               coach ? Color{0.08f, 0.1f, 0.14f, 0.6f} : Color{0.15f, 0.22f, 0.3f, 0.55f},
                               engine::Shading::Lit, true);
    custom->WindowTintMat = tint;
    if (Transform* windows = t->Find("Windows"))
        if (auto* r = windows->gameObject().GetComponent<engine::MeshRenderer>()) {
            r->SetSharedMaterials({tint, tint});
            custom->WindowTintMaterials = {1, r};
        }

    // Smoke: the showroom's preview behind the rear wheels, and the route's wheel-slip smoke.
    custom->ringMat = SharedMaterial("SmokeRing", {1, 1, 1, 1}, engine::Shading::Unlit, true);
    custom->wheelSlip = SharedMaterial("WheelSlipSmoke", {1, 1, 1, 1}, engine::Shading::Unlit, true);
    // Each puff is a few nested shells: the smoke's faint tint adds up where they overlap, so
    // the colour the player picks reads against the showroom floor.
    GameObject* preview = GameObject::Create("WheelSmokes", t);
    for (float x : {-kWheelTrack, kWheelTrack})
        for (int i = 0; i < 4; ++i)
            for (int shell = 0; shell < 4; ++shell) {
                const float grow = 1.f + 0.35f * i, inner = 1.f - 0.18f * shell;
                AddBox(&preview->transform(), "Puff", Vector3{0.7f, 0.6f, 0.8f} * (grow * inner),
                       custom->ringMat,
                       {x * (1.f + 0.12f * i), 0.35f + 0.22f * i, entry.rearAxle - 0.7f - 0.8f * i});
            }
    preview->SetActive(false);
    custom->wheelSmokes = preview;
    if (!showroom) {
        auto* smoke = bus->AddComponent<vehicle::WheelSlipSmoke>();
        smoke->material = custom->wheelSlip;
    }
}

}  // namespace content
