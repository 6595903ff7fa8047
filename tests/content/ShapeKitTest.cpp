// The low-poly shapes of the scenery: faceted copies keep the triangles with one outward
// normal per face, the closed shapes face outward everywhere, and the model builder keeps
// one sub-mesh per material slot.
#include <gtest/gtest.h>

#include "content/ShapeKit.h"

namespace {
using engine::Mesh;
using engine::Vector3;

// Every triangle wound counter-clockwise around its vertices' normal, all three the same, and
// that normal pointing away from `inside`.
void ExpectFacetedAndOutward(const Mesh& m, const Vector3& inside, const char* what) {
    SCOPED_TRACE(what);
    ASSERT_FALSE(m.indices().empty());
    const auto& v = m.vertices();
    for (size_t i = 0; i + 2 < m.indices().size(); i += 3) {
        const auto &a = v[m.indices()[i]], &b = v[m.indices()[i + 1]], &c = v[m.indices()[i + 2]];
        const Vector3 n = glm::normalize(glm::cross(b.position - a.position, c.position - a.position));
        EXPECT_GT(glm::dot(n, a.normal), 0.999f) << "triangle " << i / 3;
        EXPECT_GT(glm::dot(a.normal, b.normal), 0.999f);
        EXPECT_GT(glm::dot(a.normal, c.normal), 0.999f);
        EXPECT_GT(glm::dot(n, (a.position + b.position + c.position) / 3.f - inside), 0.f) << "triangle " << i / 3;
    }
}
}  // namespace

TEST(ShapeKit, ClosedShapesAreFacetedAndFaceOutward) {
    const auto sphere = Mesh::Sphere(1.f, 7, 6);
    const auto faceted = content::Faceted(*sphere);
    // Every triangle with an area is kept (the lathe's pole slivers have none).
    size_t withArea = 0;
    for (size_t i = 0; i + 2 < sphere->indices().size(); i += 3) {
        const auto& sv = sphere->vertices();
        const Vector3 a = sv[sphere->indices()[i]].position, b = sv[sphere->indices()[i + 1]].position,
                      c = sv[sphere->indices()[i + 2]].position;
        withArea += glm::length(glm::cross(b - a, c - a)) > 1e-6f;
    }
    EXPECT_EQ(faceted->indices().size(), withArea * 3);
    ExpectFacetedAndOutward(*faceted, {0, 0, 0}, "faceted sphere");
    ExpectFacetedAndOutward(*content::Cone(1.f, 2.f, 5), {0, 0.5f, 0}, "cone");
    const auto roof = content::Gable(4.f, 2.f, 6.f);
    ExpectFacetedAndOutward(*roof, {0, 0.5f, 0}, "gable");
    EXPECT_NEAR(roof->boundsMax().y, 2.f, 1e-5f);
    EXPECT_NEAR(roof->boundsMax().x - roof->boundsMin().x, 4.f, 1e-5f);
    EXPECT_NEAR(roof->boundsMax().z - roof->boundsMin().z, 6.f, 1e-5f);
}

TEST(ShapeKit, ARaisedStripHasItsTopUpAndItsKerbsFacingAway) {
    const std::vector<Vector3> path = {{0, 0, 0}, {0, 0, 10}, {5, 0, 20}};
    const auto strip = content::RaisedStrip(path, 3.f, 0.12f);
    int top = 0, walls = 0;
    const auto& v = strip->vertices();
    for (size_t i = 0; i + 2 < strip->indices().size(); i += 3) {
        const auto& a = v[strip->indices()[i]];
        if (a.normal.y > 0.99f) {
            ++top;
            EXPECT_NEAR(a.position.y, 0.12f, 1e-5f);
        } else {
            ++walls;
            EXPECT_NEAR(a.normal.y, 0.f, 1e-4f);
        }
    }
    EXPECT_EQ(top, 4);    // two segments of two triangles
    EXPECT_EQ(walls, 8);  // a kerb on each side of each segment
    EXPECT_TRUE(content::RaisedStrip({{0, 0, 0}}, 3.f, 0.1f)->indices().empty());
}

TEST(ShapeKit, TheModelBuilderKeepsASubMeshPerSlot) {
    content::ModelBuilder b(3);
    b.AddBox(0, {1, 1, 1}, {0, 0.5f, 0});
    b.AddBox(0, {1, 1, 1}, {2, 0.5f, 0});
    b.AddPane(2, {1.f, 2.f}, {0, 1, -0.6f}, {0, 0, -1});
    b.AddPane(2, {1.f, 2.f}, {0.6f, 1, 0}, {1, 0, 0});
    b.AddBox(7, {1, 1, 1}, {});  // no such slot: ignored
    const auto m = b.Build();
    ASSERT_EQ(m->subMeshCount(), 3);
    EXPECT_EQ(m->subMesh(0).indexCount, 2u * 36u);
    EXPECT_EQ(m->subMesh(1).indexCount, 0u);
    EXPECT_EQ(m->subMesh(2).indexCount, 2u * 6u);
    // Panes face where they were told to, wound to show that side.
    const auto& v = m->vertices();
    const auto& idx = m->indices();
    const Vector3 facing[] = {{0, 0, -1}, {1, 0, 0}};
    for (int p = 0; p < 2; ++p) {
        const uint32_t first = m->subMesh(2).firstIndex + static_cast<uint32_t>(p) * 6;
        const auto &a = v[idx[first]], &b2 = v[idx[first + 1]], &c = v[idx[first + 2]];
        const Vector3 n = glm::normalize(glm::cross(b2.position - a.position, c.position - a.position));
        EXPECT_GT(glm::dot(n, facing[p]), 0.999f) << p;
        EXPECT_GT(glm::dot(a.normal, facing[p]), 0.999f) << p;
    }
}
