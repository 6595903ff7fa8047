#include "content/CountryKit.h"

#include <cmath>
#include <random>

#include "content/ShapeKit.h"
#include "engine/render/MeshRenderer.h"

namespace content {

using engine::Mesh;
using MeshPtr = std::shared_ptr<Mesh>;

const char* TreeName(TreeKind kind) {
    switch (kind) {
        case TreeKind::Oak: return "Oak";
        case TreeKind::Pine: return "Pine";
        case TreeKind::Poplar: return "Poplar";
        case TreeKind::Birch: return "Birch";
        case TreeKind::Bush: return "Bush";
    }
    return "Tree";
}

namespace {
struct TreeModel {
    MeshPtr mesh;
    float height;
    float width;
};

// Trunk in slot 0, leaves in slot 1; made once for the process.
const TreeModel& TreeFor(TreeKind kind) {
    static auto* models = [] {
        auto* out = new std::vector<TreeModel>;
        // Few facets: a tree is a handful of triangles, and there are hundreds of trees.
        const auto blob = Faceted(*Mesh::Sphere(1.f, 6, 4));
        const auto trunk = Faceted(*Mesh::Cylinder(1.f, 1.f, 5));
        {  // Oak: a broad crown of three blobs on a thick trunk
            ModelBuilder b(2);
            b.Add(0, *trunk, {0, 1.6f, 0}, {}, {0.32f, 3.2f, 0.32f});
            b.Add(1, *blob, {0, 4.6f, 0}, {}, {2.6f, 2.1f, 2.6f});
            b.Add(1, *blob, {1.3f, 5.4f, 0.6f}, {0, 40, 0}, {1.6f, 1.4f, 1.6f});
            b.Add(1, *blob, {-1.1f, 5.2f, -0.8f}, {0, 15, 0}, {1.5f, 1.3f, 1.5f});
            out->push_back({b.Build(), 7.f, 5.2f});
        }
        {  // Pine: three stacked cones
            ModelBuilder b(2);
            b.Add(0, *trunk, {0, 1.f, 0}, {}, {0.22f, 2.f, 0.22f});
            const auto cone = Cone(1.f, 1.f, 6);
            b.Add(1, *cone, {0, 1.6f, 0}, {}, {2.2f, 3.4f, 2.2f});
            b.Add(1, *cone, {0, 3.5f, 0}, {0, 25, 0}, {1.7f, 3.f, 1.7f});
            b.Add(1, *cone, {0, 5.4f, 0}, {0, 50, 0}, {1.15f, 2.8f, 1.15f});
            out->push_back({b.Build(), 8.2f, 4.4f});
        }
        {  // Poplar: tall and narrow
            ModelBuilder b(2);
            b.Add(0, *trunk, {0, 1.2f, 0}, {}, {0.22f, 2.4f, 0.22f});
            b.Add(1, *blob, {0, 6.f, 0}, {}, {1.3f, 4.8f, 1.3f});
            out->push_back({b.Build(), 10.8f, 2.6f});
        }
        {  // Birch: a pale slender trunk and a light, loose crown
            ModelBuilder b(2);
            b.Add(0, *trunk, {0, 2.6f, 0}, {}, {0.16f, 5.2f, 0.16f});
            b.Add(1, *blob, {0, 5.8f, 0}, {}, {1.5f, 2.f, 1.5f});
            b.Add(1, *blob, {0.6f, 4.6f, 0.3f}, {}, {1.1f, 1.2f, 1.1f});
            out->push_back({b.Build(), 7.8f, 3.f});
        }
        {  // Bush: low blobs, no trunk to speak of
            ModelBuilder b(2);
            b.Add(0, *trunk, {0, 0.2f, 0}, {}, {0.15f, 0.4f, 0.15f});
            b.Add(1, *blob, {0, 0.8f, 0}, {}, {1.3f, 0.9f, 1.3f});
            b.Add(1, *blob, {0.9f, 0.6f, 0.3f}, {}, {0.8f, 0.7f, 0.8f});
            out->push_back({b.Build(), 1.7f, 2.6f});
        }
        return out;
    }();
    return (*models)[static_cast<size_t>(kind)];
}

std::vector<std::shared_ptr<engine::Material>> TreeMaterials(TreeKind kind) {
    auto bark = SharedMaterial("Bark", {0.4f, 0.28f, 0.18f});
    switch (kind) {
        case TreeKind::Oak: return {bark, SharedMaterial("LeavesOak", {0.24f, 0.46f, 0.2f})};
        case TreeKind::Pine: return {bark, SharedMaterial("LeavesPine", {0.12f, 0.32f, 0.2f})};
        case TreeKind::Poplar: return {bark, SharedMaterial("LeavesPoplar", {0.34f, 0.52f, 0.2f})};
        case TreeKind::Birch:
            return {SharedMaterial("BirchBark", {0.88f, 0.86f, 0.8f}), SharedMaterial("LeavesBirch", {0.5f, 0.62f, 0.24f})};
        case TreeKind::Bush: return {bark, SharedMaterial("LeavesBush", {0.2f, 0.4f, 0.16f})};
    }
    return {bark, bark};
}

// Ten metres of post-and-rail fence along local Z, seen from the road on its -X side: posts
// and rails are panes facing the road, a dozen triangles where boxes would take seventy.
const MeshPtr& FenceMesh() {
    static auto* mesh = [] {
        ModelBuilder b(1);
        for (float z = -3.75f; z < 5.f; z += 2.5f) b.AddPane(0, {0.14f, 1.2f}, {0, 0.6f, z}, {-1, 0, 0});
        for (float y : {0.5f, 0.95f}) b.AddPane(0, {10.f, 0.14f}, {-0.05f, y, 0}, {-1, 0, 0});
        return new MeshPtr(b.Build());
    }();
    return *mesh;
}

const MeshPtr& UnitBox() {
    static auto* mesh = new MeshPtr(Mesh::Box({1, 1, 1}));
    return *mesh;
}

const MeshPtr& HillMesh() {
    static auto* mesh = new MeshPtr(Faceted(*Mesh::Sphere(1.f, 9, 6)));
    return *mesh;
}

bool InTown(const Stretches& towns, float d, float margin) {
    for (const auto& [a, b] : towns)
        if (d > a - margin && d < b + margin) return true;
    return false;
}

GameObject* Quiet(GameObject* o) {
    auto* r = o->GetComponent<engine::MeshRenderer>();
    r->SetCastShadows(false);
    return o;
}
// The country of one route from its own seed: each step draws from the same generator in
// the order the land is laid out, so a seed always gives the same country.
struct Countryside {
    Transform* root;
    const RoadPath& road;
    const Stretches& towns;
    const RoadGaps& gaps;
    std::vector<ShadowCaster>& casters;
    std::mt19937& rng;
    float edge;  // the road's edge from its centre line
    std::shared_ptr<engine::Material> fence;

    float range(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); }
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    void Tree(TreeKind kind, float d, float right) {
        // A side road reaches this far from the road's edge; beyond it trees may stand anywhere.
        constexpr float kMouthReach = 50.f;
        if (std::abs(right) < edge + kMouthReach && InGap(gaps, d - 4.f, d + 4.f, right)) return;
        const TreeModel& m = TreeFor(kind);
        GameObject* t = GameObject::Create(TreeName(kind), root);
        PlaceBeside(t->transform(), road, d, right, range(0.f, 360.f));
        const float s = range(0.8f, 1.2f);
        t->transform().SetLocalScale({s, s * range(0.9f, 1.1f), s});
        auto mats = TreeMaterials(kind);
        t->AddComponent<engine::MeshRenderer>(m.mesh, mats[0])->SetSharedMaterials(std::move(mats));
        casters.push_back({t->transform().position(), m.height * s, m.width * s * 0.6f});
    }

    // Behind a town's buildings: a few tall trees against the sky.
    void TreesBehindTown(float d, float len, float side) {
        for (float t = d; t < d + len; t += range(14.f, 26.f))
            Tree(pick(2) ? TreeKind::Oak : TreeKind::Poplar, t, side * (edge + range(36.f, 55.f)));
    }

    // A field: its crop laid on the ground, a fence on the road side.
    void Field(float d, float len, float side) {
        static const std::vector<Color> crops = {{0.86f, 0.74f, 0.36f}, {0.5f, 0.36f, 0.24f}, {0.52f, 0.66f, 0.28f}};
        const float mid = d + len / 2;
        const float depth = range(30.f, 55.f);
        const float near = edge + 9.f;
        const size_t c = static_cast<size_t>(pick(3));
        GameObject* f =
            Quiet(AddMesh(root, "Field", UnitBox(), SharedMaterial("Crop" + std::to_string(c), crops[c]), {}));
        PlaceBeside(f->transform(), road, mid, side * (near + depth / 2), 0, 0.02f);
        f->transform().SetLocalScale({depth, 0.04f, len - 6.f});
        for (float z = d + 8.f; z < d + len - 8.f; z += 10.f) {
            GameObject* rail = Quiet(AddMesh(root, "Fence", FenceMesh(), fence, {}));
            PlaceBeside(rail->transform(), road, z, side * (near - 0.5f), side > 0 ? 0.f : 180.f);
        }
    }

    // A copse of mixed trees.
    void Copse(float d, float len, float side) {
        for (int n = 4 + pick(5); n > 0; --n)
            Tree(static_cast<TreeKind>(pick(kTreeKinds)), d + range(0.f, len), side * (edge + range(9.f, 40.f)));
    }

    // A meadow with a tree or two, and perhaps a bush.
    void Meadow(float d, float len, float side) {
        for (int n = 1 + pick(2); n > 0; --n)
            Tree(static_cast<TreeKind>(pick(kTreeKinds)), d + range(0.f, len), side * (edge + range(10.f, 30.f)));
        if (pick(2)) Tree(TreeKind::Bush, d + range(0.f, len), side * (edge + range(7.f, 14.f)));
    }

    // The country in stretches of 60 to 120 m on one side: a field behind its fence, a copse,
    // or a meadow with a tree or two.
    void Side(float side) {
        for (float d = 40.f + range(0.f, 30.f); d < road.length() - 40.f;) {
            const float len = range(60.f, 120.f);
            const float mid = d + len / 2;
            if (InTown(towns, mid, len / 2)) {
                TreesBehindTown(d, len, side);
                d += len + 5.f;
                continue;
            }
            int kind = pick(3);
            if (kind == 0 && InGap(gaps, d, d + len, side)) kind = 1;  // no field across a side road
            if (kind == 0)
                Field(d, len, side);
            else if (kind == 1)
                Copse(d, len, side);
            else
                Meadow(d, len, side);
            d += len + range(0.f, 15.f);
        }
    }

    // Low hills on the skyline on both sides, well clear of the road.
    void Hills() {
        const std::vector<Color> hillGreens = {{0.34f, 0.5f, 0.26f}, {0.4f, 0.55f, 0.3f}};
        for (float d = 0; d < road.length(); d += range(110.f, 170.f)) {
            const float side = pick(2) ? 1.f : -1.f;
            const float radius = range(60.f, 110.f);
            const size_t g = static_cast<size_t>(pick(2));
            GameObject* hill =
                Quiet(AddMesh(root, "Hill", HillMesh(), SharedMaterial("Hill" + std::to_string(g), hillGreens[g]), {}));
            PlaceBeside(hill->transform(), road, d, side * (edge + radius + range(70.f, 160.f)), range(0.f, 360.f));
            const float rise = range(0.22f, 0.38f);
            hill->transform().SetLocalScale({radius, radius * rise, radius * range(0.7f, 1.1f)});
            hill->transform().SetPosition(hill->transform().position() - Vector3{0, radius * rise * 0.25f, 0});
            hill->GetComponent<engine::MeshRenderer>()->SetReceiveShadows(false);
        }
    }
};
}  // namespace

std::vector<ShadowCaster> BuildCountry(Transform* root, const RoadPath& road, float roadWidth,
                                       const Stretches& towns, unsigned seed, const TimeOfDay&,
                                       const RoadGaps& gaps) {
    std::vector<ShadowCaster> casters;
    std::mt19937 rng(seed);
    Countryside country{root, road, towns, gaps, casters, rng, roadWidth / 2,
                        SharedMaterial("Fence", {0.55f, 0.42f, 0.3f})};
    for (float side : {-1.f, 1.f}) country.Side(side);
    country.Hills();
    return casters;
}

}  // namespace content
