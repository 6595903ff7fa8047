#include "content/TownKit.h"

#include <map>
#include <random>
#include <string>

#include "content/ShapeKit.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"

namespace content {

using engine::Mesh;
using MeshPtr = std::shared_ptr<Mesh>;
using MaterialPtr = std::shared_ptr<engine::Material>;

const char* BuildingName(BuildingKind kind) {
    switch (kind) {
        case BuildingKind::Terrace: return "House";
        case BuildingKind::Shop: return "Shop";
        case BuildingKind::Flats: return "Flats";
        case BuildingKind::PetrolStation: return "PetrolStation";
        case BuildingKind::Church: return "Church";
        case BuildingKind::ClockTower: return "ClockTower";
    }
    return "Building";
}

namespace {
// Every model faces the road with its local -Z side, its footprint centred on the origin.
struct Model {
    MeshPtr mesh;
    Vector3 size;  // footprint width (along the road), height, depth
};

// Windows stand a little proud of the wall they are set in.
constexpr float kProud = 0.04f;

Model Terrace(float w) {
    const float d = 8.f, h = 5.6f;
    ModelBuilder b(4);  // walls, roof, windows, trim
    b.AddBox(0, {w, h, d}, {0, h / 2, 0});
    b.Add(1, *Gable(d + 0.5f, 2.6f, w + 0.02f), {0, h, 0}, {0, 90, 0});
    const float front = -d / 2 - kProud;
    b.AddPane(2, {1.2f, 1.3f}, {-w / 4, 1.6f, front}, {0, 0, -1});
    for (float x : {-w / 4, w / 4}) {
        b.AddPane(2, {1.1f, 1.3f}, {x, 4.1f, front}, {0, 0, -1});
        b.AddBox(3, {1.3f, 0.12f, 0.22f}, {x, 3.4f, front});  // sills
        b.AddPane(2, {1.1f, 1.3f}, {x, 4.1f, -front}, {0, 0, 1});
    }
    b.AddBox(3, {1.0f, 2.1f, 0.12f}, {w / 4, 1.05f, front});
    b.AddBox(3, {1.4f, 0.12f, 0.7f}, {w / 4, 2.4f, front - 0.3f});  // the porch hood
    b.AddBox(3, {0.6f, 1.6f, 0.6f}, {w / 2 - 0.6f, h + 2.f, 1.2f});  // chimney
    return {b.Build(), {w, h + 2.6f, d}};
}

Model Shop(float w) {
    const float d = 9.f, h = 7.f;
    ModelBuilder b(6);  // walls, trim, upper windows, shop window, awning, sign
    b.AddBox(0, {w, h, d}, {0, h / 2, 0});
    b.AddBox(1, {w + 0.3f, 0.6f, d + 0.3f}, {0, h + 0.3f, 0});  // parapet
    const float front = -d / 2 - kProud;
    b.AddPane(3, {w - 2.8f, 2.3f}, {-0.7f, 1.55f, front}, {0, 0, -1});
    b.AddBox(1, {1.1f, 2.4f, 0.12f}, {w / 2 - 1.f, 1.2f, front});  // door
    b.AddBox(5, {w - 0.5f, 0.75f, 0.16f}, {0, 3.4f, front - 0.04f});
    // The awning slopes down toward the street.
    b.AddBox(4, {w - 0.6f, 0.08f, 1.8f}, {0, 2.95f, -d / 2 - 0.85f}, {-14, 0, 0});
    for (float x = -w / 2 + 1.6f; x < w / 2 - 1.f; x += 2.4f) b.AddPane(2, {1.2f, 1.4f}, {x, 5.3f, front}, {0, 0, -1});
    return {b.Build(), {w, h + 0.6f, d}};
}

Model Flats(float w, int floors) {
    const float d = 12.f, fh = 3.f, h = fh * static_cast<float>(floors) + 0.6f;
    ModelBuilder b(4);  // walls, trim, windows, door
    b.AddBox(0, {w, h, d}, {0, h / 2, 0});
    b.AddBox(1, {w + 0.3f, 0.5f, d + 0.3f}, {0, h + 0.25f, 0});
    const float front = -d / 2 - kProud;
    for (int f = 0; f < floors; ++f) {
        const float y = 0.6f + fh * static_cast<float>(f) + 1.6f;
        for (float x = -w / 2 + 1.5f; x < w / 2 - 1.f; x += 2.6f) {
            if (f == 0 && std::abs(x) < 1.6f) continue;  // the entrance
            b.AddPane(2, {1.3f, 1.4f}, {x, y, front}, {0, 0, -1});
        }
        if (f > 0)  // balconies on every other bay
            for (float x = -w / 2 + 2.8f; x < w / 2 - 1.f; x += 5.2f)
                b.AddBox(1, {2.2f, 0.15f, 1.1f}, {x, y - 1.f, -d / 2 - 0.55f});
        for (float z = -d / 2 + 2.5f; z < d / 2 - 1.f; z += 4.f)  // the ends, seen as the bus comes up
            for (float side : {-1.f, 1.f}) b.AddPane(2, {1.2f, 1.4f}, {side * (w / 2 + kProud), y, z}, {side, 0, 0});
    }
    b.AddBox(3, {2.2f, 2.5f, 0.12f}, {0, 1.25f, front});
    b.AddBox(1, {3.f, 0.2f, 1.4f}, {0, 2.7f, -d / 2 - 0.7f});
    return {b.Build(), {w, h + 0.5f, d}};
}

Model Petrol() {
    ModelBuilder b(4);  // white, grey, accent, lights
    b.AddBox(0, {13.f, 0.7f, 8.f}, {0, 5.15f, -2.f});      // canopy
    b.AddBox(2, {13.1f, 0.3f, 8.1f}, {0, 5.2f, -2.f});     // its coloured band
    b.AddBox(3, {11.f, 0.05f, 6.f}, {0, 4.78f, -2.f});     // lights under it
    for (float x : {-4.5f, 4.5f})
        for (float z : {-4.5f, 0.5f}) b.AddBox(1, {0.4f, 4.8f, 0.4f}, {x, 2.4f, z});
    for (float x : {-2.5f, 2.5f}) {
        b.AddBox(1, {1.f, 0.25f, 3.4f}, {x, 0.125f, -2.f});  // island
        b.AddBox(2, {0.6f, 1.6f, 0.9f}, {x, 1.05f, -2.8f});  // pumps
        b.AddBox(2, {0.6f, 1.6f, 0.9f}, {x, 1.05f, -1.2f});
    }
    b.AddBox(0, {9.f, 3.6f, 5.f}, {0, 1.8f, 5.f});          // the shop
    b.AddPane(3, {6.f, 1.8f}, {-0.8f, 1.6f, 2.5f - kProud}, {0, 0, -1});
    b.AddBox(1, {9.3f, 0.3f, 5.3f}, {0, 3.75f, 5.f});
    b.AddBox(1, {0.35f, 7.f, 0.35f}, {-8.f, 3.5f, -6.f});   // the price sign
    b.AddBox(2, {1.9f, 2.4f, 0.3f}, {-8.f, 6.6f, -6.f});
    b.AddBox(3, {1.5f, 0.9f, 0.34f}, {-8.f, 6.2f, -6.f});
    return {b.Build(), {18.f, 7.8f, 16.f}};
}

Model Church() {
    ModelBuilder b(4);  // stone, roof, windows, trim
    const float nave = 16.f;
    b.AddBox(0, {8.f, 6.f, nave}, {0, 3.f, 2.f});
    b.Add(1, *Gable(8.8f, 4.2f, nave + 0.4f), {0, 6.f, 2.f});
    b.AddBox(0, {4.6f, 15.f, 4.6f}, {0, 7.5f, -8.f});  // the tower
    b.AddBox(3, {5.f, 0.5f, 5.f}, {0, 15.2f, -8.f});
    b.Add(1, *Cone(3.5f, 10.f, 4), {0, 15.4f, -8.f}, {0, 45, 0});
    for (float z = -3.f; z < 9.5f; z += 3.f)
        for (float side : {-1.f, 1.f}) b.AddPane(2, {1.f, 2.8f}, {side * (4.f + kProud), 3.2f, z}, {side, 0, 0});
    b.AddPane(2, {1.f, 2.f}, {0, 11.f, -10.3f - kProud}, {0, 0, -1});  // belfry openings
    b.AddBox(3, {1.8f, 3.2f, 0.14f}, {0, 1.6f, -10.3f - kProud});
    return {b.Build(), {8.f, 25.4f, 21.f}};
}

Model ClockTower() {
    ModelBuilder b(4);  // brick, roof, windows, clock faces
    b.AddBox(0, {14.f, 7.f, 10.f}, {0, 3.5f, 3.f});  // the town hall
    b.Add(1, *Gable(10.6f, 3.5f, 14.4f), {0, 7.f, 3.f}, {0, 90, 0});
    for (float x = -5.5f; x < 6.f; x += 2.2f)
        for (float y : {2.f, 5.f}) b.AddPane(2, {1.1f, 1.6f}, {x, y, -2.f - kProud}, {0, 0, -1});
    b.AddBox(0, {5.f, 20.f, 5.f}, {0, 10.f, -0.5f});
    b.AddBox(1, {5.6f, 0.6f, 5.6f}, {0, 20.3f, -0.5f});
    b.Add(1, *Cone(4.f, 5.5f, 4), {0, 20.6f, -0.5f}, {0, 45, 0});
    auto face = Faceted(*Mesh::Cylinder(1.5f, 0.12f, 12));
    b.Add(3, *face, {0, 16.5f, -3.05f}, {90, 0, 0});
    b.Add(3, *face, {0, 16.5f, 2.05f}, {90, 0, 0});
    b.Add(3, *face, {-2.55f, 16.5f, -0.5f}, {0, 0, 90});
    b.Add(3, *face, {2.55f, 16.5f, -0.5f}, {0, 0, 90});
    b.AddBox(3, {2.f, 3.f, 0.14f}, {0, 1.5f, -3.f - kProud});
    return {b.Build(), {14.f, 26.f, 10.f}};
}

// The models, made once for the whole process (never torn down, like every shared mesh).
const Model& ModelFor(const std::string& key) {
    static auto* models = new std::map<std::string, Model>;
    auto it = models->find(key);
    if (it != models->end()) return it->second;
    Model m;
    if (key == "Terrace") m = Terrace(6.5f);
    else if (key == "Shop") m = Shop(8.f);
    else if (key == "Flats") m = Flats(16.f, 5);
    else if (key == "Petrol") m = Petrol();
    else if (key == "Church") m = Church();
    else m = ClockTower();
    return models->emplace(key, m).first->second;
}

struct Palette {
    bool night;
    MaterialPtr Window(bool lit) const {
        return night && lit ? SharedMaterial("WindowLit", {1.f, 0.84f, 0.5f}, engine::Shading::Unlit)
                            : SharedMaterial("WindowDark", {0.25f, 0.32f, 0.4f});
    }
    MaterialPtr ShopWindow() const {
        return night ? SharedMaterial("ShopWindowLit", {1.f, 0.93f, 0.72f}, engine::Shading::Unlit)
                     : SharedMaterial("ShopWindow", {0.42f, 0.55f, 0.62f});
    }
    MaterialPtr Light() const {
        return night ? SharedMaterial("LampLit", {1.f, 0.93f, 0.7f}, engine::Shading::Unlit)
                     : SharedMaterial("LampOff", {0.78f, 0.78f, 0.74f});
    }
};

MaterialPtr Paint(const std::string& family, int which, const std::vector<Color>& colours) {
    const size_t i = static_cast<size_t>(which) % colours.size();
    return SharedMaterial(family + std::to_string(i), colours[i]);
}

const std::vector<Color> kBrick = {{0.66f, 0.38f, 0.3f}, {0.78f, 0.66f, 0.52f}, {0.86f, 0.84f, 0.76f}};
const std::vector<Color> kRoof = {{0.42f, 0.2f, 0.16f}, {0.3f, 0.32f, 0.36f}};
const std::vector<Color> kAwning = {{0.82f, 0.2f, 0.18f}, {0.16f, 0.5f, 0.36f}, {0.2f, 0.36f, 0.7f}};
const std::vector<Color> kRender = {{0.9f, 0.86f, 0.74f}, {0.76f, 0.8f, 0.82f}};

struct Placer {
    Transform* root;
    const RoadPath& road;
    float roadWidth;
    const TimeOfDay& tod;
    std::vector<ShadowCaster>& casters;
    const RoadGaps& mouths;
    const RoadGaps& keepClear;

    // Places a model with its front `setback` metres behind the pavement on `side`, its
    // frontage stretched by `stretch` and its height by `rise`: one shared mesh gives houses
    // of many widths, all drawn in the same batch.
    GameObject* Put(BuildingKind kind, const Model& m, float distance, float side, float setback,
                    std::vector<MaterialPtr> materials, float stretch = 1, float rise = 1) {
        // A building never stands in a side road's mouth or behind a stand's shelter.
        const float half = m.size.x * stretch / 2;
        if (InGap(mouths, distance - half, distance + half, side) ||
            InGap(keepClear, distance - half, distance + half, side))
            return nullptr;
        GameObject* o = GameObject::Create(BuildingName(kind), root);
        const float out = roadWidth / 2 + kPavementWidth + setback + m.size.z / 2;
        PlaceBeside(o->transform(), road, distance, side * out, side > 0 ? 90.f : -90.f);
        o->transform().SetLocalScale({stretch, rise, 1});
        o->AddComponent<engine::MeshRenderer>(m.mesh, materials[0])->SetSharedMaterials(std::move(materials));
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->SetSize({m.size.x, std::min(m.size.y, 12.f), m.size.z});
        box->SetCenter({0, std::min(m.size.y, 12.f) / 2, 0});
        casters.push_back({o->transform().position(), m.size.y * rise, (m.size.x * stretch + m.size.z) * 0.5f});
        return o;
    }
};
// One town's buildings along one side of the road at a time, from its own seed: each step
// places a building (or a row of them) at `d` and returns where the next one starts.
struct TownStreet {
    const TownPlan& plan;
    Placer& put;
    const Palette& palette;
    std::mt19937& rng;
    float spacing;  // gardens between a village's houses

    bool chance(float p) { return std::uniform_real_distribution<float>(0, 1)(rng) < p; }
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    // The destination town's petrol station greets the bus on its way in.
    float PetrolStation(float d, float side) {
        const Model& m = ModelFor("Petrol");
        // Past a stand or a road's mouth at the town's edge, if one is there.
        while (d < plan.to - m.size.x &&
               !put.Put(BuildingKind::PetrolStation, m, d + m.size.x / 2, side, 1.f,
                        {SharedMaterial("PetrolWhite", {0.92f, 0.92f, 0.9f}),
                         SharedMaterial("PetrolGrey", {0.45f, 0.47f, 0.5f}),
                         SharedMaterial("PetrolAccent", {0.1f, 0.55f, 0.3f}), palette.Light()}))
            d += 5.f;
        return d + (m.size.x + 6.f);
    }

    float Landmark(float d, float side, bool& done) {
        const bool church = plan.index % 2 == 0 || plan.village;
        const Model& m = ModelFor(church ? "Church" : "ClockTower");
        const bool stood =
            put.Put(church ? BuildingKind::Church : BuildingKind::ClockTower, m, d + m.size.x / 2, side, 2.f,
                    {SharedMaterial(church ? "ChurchStone" : "HallBrick",
                                    church ? Color{0.74f, 0.7f, 0.62f} : Color{0.62f, 0.34f, 0.26f}),
                     SharedMaterial("Slate", {0.26f, 0.28f, 0.33f}), palette.Window(true),
                     SharedMaterial("ClockFace", {0.95f, 0.93f, 0.86f})}) != nullptr;
        // In a road's mouth it moves on a little and tries again.
        done = stood;
        return d + (stood ? m.size.x + 5.f : 5.f);
    }

    // A parade of two to four shops (one in a village).
    float Parade(float d, float side) {
        for (int n = plan.village ? 1 : 2 + pick(3); n > 0 && d < plan.to - 6.f; --n) {
            const Model& m = ModelFor("Shop");
            const float stretch = 0.85f + 0.1f * static_cast<float>(pick(4));
            put.Put(BuildingKind::Shop, m, d + m.size.x * stretch / 2, side, 0.5f,
                    {Paint("ShopWall", pick(2), kRender), SharedMaterial("Trim", {0.9f, 0.9f, 0.88f}),
                     palette.Window(chance(0.6f)), palette.ShopWindow(), Paint("Awning", pick(3), kAwning),
                     SharedMaterial("ShopSign", {0.18f, 0.2f, 0.26f})},
                    stretch);
            d += m.size.x * stretch;
        }
        return d + (4.f + static_cast<float>(pick(4)) + spacing);
    }

    float Flats(float d, float side) {
        const Model& m = ModelFor("Flats");
        const float stretch = chance(0.5f) ? 0.9f : 1.2f, rise = chance(0.5f) ? 1.f : 1.2f;
        put.Put(BuildingKind::Flats, m, d + m.size.x * stretch / 2, side, 5.f,
                {Paint("FlatsWall", pick(2), kRender), SharedMaterial("Trim", {0.9f, 0.9f, 0.88f}),
                 palette.Window(chance(0.7f)), SharedMaterial("Door", {0.25f, 0.2f, 0.18f})},
                stretch, rise);
        return d + (m.size.x * stretch + 6.f);
    }

    // A terrace: houses wall to wall under one roof colour, each its own brick.
    float Terrace(float d, float side) {
        const MaterialPtr roof = Paint("Roof", pick(2), kRoof);
        const float stretch = chance(0.5f) ? 0.92f : 1.15f;  // one width along a terrace
        for (int n = plan.village ? 1 + pick(2) : 3 + pick(3); n > 0 && d < plan.to - 6.f; --n) {
            const Model& m = ModelFor("Terrace");
            put.Put(BuildingKind::Terrace, m, d + m.size.x * stretch / 2, side, plan.village ? 6.f : 3.f,
                    {Paint("Brick", pick(3), kBrick), roof, palette.Window(chance(0.65f)),
                     SharedMaterial("Door", {0.25f, 0.2f, 0.18f})},
                    stretch);
            d += m.size.x * stretch;
        }
        return d + (5.f + static_cast<float>(pick(4)) + spacing * (1.f + static_cast<float>(pick(3))));
    }

    // Shops in the middle, flats and terraces further out; the landmark on the left, mid-town.
    void Line(float side) {
        const float span = plan.to - plan.from;
        const float middle = plan.from + span / 2;
        float d = plan.from + 6.f;
        if (plan.index == 1 && !plan.village && side > 0) d = PetrolStation(d, side);
        bool landmarkDone = side > 0;
        while (d < plan.to - 6.f) {
            const bool central = std::abs(d - middle) < span * 0.28f;
            if (!landmarkDone && d > middle - 12.f)
                d = Landmark(d, side, landmarkDone);
            else if (central && chance(plan.village ? 0.25f : 0.75f))
                d = Parade(d, side);
            else if (!central && !plan.village && chance(0.3f))
                d = Flats(d, side);
            else
                d = Terrace(d, side);
        }
    }
};
}  // namespace

std::vector<ShadowCaster> BuildTown(Transform* root, const RoadPath& road, float roadWidth, const TownPlan& plan,
                                    const TimeOfDay& tod) {
    std::vector<ShadowCaster> casters;
    std::mt19937 rng(plan.seed);
    const Palette palette{tod.lampsLit()};
    Placer put{root, road, roadWidth, tod, casters, plan.mouths, plan.keepClear};
    BuildPavements(root, road, roadWidth, plan.from, plan.to, tod.wet, plan.mouths);
    // A village: its houses in ones and twos with gardens between, a shop or two.
    TownStreet street{plan, put, palette, rng, plan.village ? 12.f : 0.f};
    for (float side : {-1.f, 1.f}) street.Line(side);
    return casters;
}

}  // namespace content
