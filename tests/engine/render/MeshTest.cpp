// Shapes made in code: sizes, outward winding, unit normals, ribbons along a path.
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/Mesh.h"

using namespace engine;

namespace {

// Builds each procedural shape and tests its geometry directly, with no renderer. A ShapeCase
// pairs a factory with the bounds it should give, and one parameterised test runs the same checks
// on each: bounds, unit normals, winding and index range. The plain tests after it cover what is
// special to ribbons, to appending one mesh to another, and to sub-mesh ranges.
struct ShapeCase {
    const char* name;
    std::function<std::shared_ptr<Mesh>()> make;
    Vector3 min, max;
};

class ShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeTest, HasItsSizeAndFacesOutward) {
    const ShapeCase& c = GetParam();
    auto m = c.make();
    // Without this an empty mesh would pass, since the triangle loop below would never run.
    ASSERT_FALSE(m->indices().empty());
    ASSERT_EQ(m->indices().size() % 3, 0u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(m->boundsMin()[i], c.min[i], 1e-4f) << "axis " << i;
        EXPECT_NEAR(m->boundsMax()[i], c.max[i], 1e-4f) << "axis " << i;
    }
    const Vector3 centre = m->boundsCenter();
    for (const auto& v : m->vertices()) EXPECT_NEAR(glm::length(v.normal), 1.f, 1e-4f);
    for (size_t i = 0; i < m->indices().size(); i += 3) {
        const auto& a = m->vertices()[m->indices()[i]];
        const auto& b = m->vertices()[m->indices()[i + 1]];
        const auto& d = m->vertices()[m->indices()[i + 2]];
        const Vector3 n = glm::cross(b.position - a.position, d.position - a.position);
        // Where two corners coincide the cross product is close to zero and has no usable
        // direction, so the winding checks would fail on rounding alone.
        if (glm::length(n) < 1e-7f) continue;  // a sliver at a pole
        // Counter-clockwise around the outward normal, and the normal points away from the middle
        // (planes and ribbons: up).
        EXPECT_GT(glm::dot(n, a.normal), 0) << "triangle " << i / 3;
        const Vector3 mid = (a.position + b.position + d.position) / 3.f;
        // A flat shape contains its own centre, so the direction from the centre to a triangle
        // says nothing about which side faces out.
        if (c.max.y - c.min.y > 1e-3f) {
            EXPECT_GE(glm::dot(n, mid - centre), -1e-5f) << "triangle " << i / 3;
        }
    }
    for (uint32_t idx : m->indices()) EXPECT_LT(idx, m->vertices().size());
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeTest,
    ::testing::Values(ShapeCase{"Box",
                                [] {
                                    return Mesh::Box({2.5f, 3, 12});
                                },
                                {-1.25f, -1.5f, -6},
                                {1.25f, 1.5f, 6}},
                      ShapeCase{"Cylinder",
                                [] { return Mesh::Cylinder(0.5f, 2, 16); },
                                {-0.5f, -1, -0.5f},
                                {0.5f, 1, 0.5f}},
                      ShapeCase{"Sphere", [] { return Mesh::Sphere(1, 16, 12); }, {-1, -1, -1}, {1, 1, 1}},
                      ShapeCase{"Capsule",
                                [] { return Mesh::Capsule(0.5f, 3, 16, 6); },
                                {-0.5f, -1.5f, -0.5f},
                                {0.5f, 1.5f, 0.5f}},
                      ShapeCase{"Plane", [] { return Mesh::Plane(10, 4, 3, 2); }, {-5, 0, -2}, {5, 0, 2}},
                      ShapeCase{"Ribbon",
                                [] {
                                    // Width 4 about a path at x 0 gives x from -2 to 2, and the
                                    // ends stop flush with the path at z 0 and 10.
                                    return Mesh::Ribbon({{0, 0, 0}, {0, 0, 10}}, 4);
                                },
                                {-2, 0, 0},
                                {2, 0, 10}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Mesh, RibbonKeepsItsWidthRoundACorner) {
    // A right-angle turn: the mitred corner vertex lies √2 half-widths from the path point.
    auto m = Mesh::Ribbon({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}}, 2, 0.1f);
    // Each path point gives a left and right vertex, so three points make six, and vertices 2 and
    // 3 belong to the corner.
    ASSERT_EQ(m->vertices().size(), 6u);
    EXPECT_NEAR(glm::length(m->vertices()[2].position - Vector3(0, 0, 10)), std::sqrt(2.f), 1e-4f);
    EXPECT_NEAR(glm::length(m->vertices()[3].position - Vector3(0, 0, 10)), std::sqrt(2.f), 1e-4f);
    // uv runs along the path: 20 units at 0.1 per unit.
    EXPECT_NEAR(m->vertices()[5].uv.y, 2.f, 1e-4f);
    // Two segments of two triangles each: 2 × 2 × 3 = 12 indices.
    EXPECT_EQ(m->indices().size(), 12u);
}

TEST(Mesh, RibbonFollowsThePathHeight) {
    auto m = Mesh::Ribbon({{0, 1, 0}, {0, 3, 10}}, 2);
    EXPECT_NEAR(m->boundsMin().y, 1, 1e-5f);
    EXPECT_NEAR(m->boundsMax().y, 3, 1e-5f);
}

TEST(Mesh, RibbonOfFewerThanTwoDistinctPointsIsEmpty) {
    EXPECT_TRUE(Mesh::Ribbon({}, 2)->indices().empty());
    EXPECT_TRUE(Mesh::Ribbon({{1, 0, 1}}, 2)->indices().empty());
    EXPECT_TRUE(Mesh::Ribbon({{1, 0, 1}, {1, 5, 1}}, 2)->indices().empty());  // same ground point
}

TEST(Mesh, AppendMakesSubMeshesAndMarksAChange) {
    auto body = Mesh::Box();
    const uint64_t v = body->version();
    const auto first = static_cast<uint32_t>(body->indices().size());
    // The last argument starts a new sub-mesh, whose indices follow the body's own. The added box
    // is 0.5 high above its centre, so moved up by 2 it ends at 2.5.
    body->Append(*Mesh::Box(), glm::translate(Matrix4(1.f), Vector3(0, 2, 0)), true);
    EXPECT_GT(body->version(), v);
    ASSERT_EQ(body->subMeshCount(), 2);
    EXPECT_EQ(body->subMesh(0).indexCount, first);
    EXPECT_EQ(body->subMesh(1).firstIndex, first);
    EXPECT_NEAR(body->boundsMax().y, 2.5f, 1e-5f);
}

TEST(Mesh, MirroredAppendStaysOutwardFacing) {
    Mesh m;
    // A negative scale on one axis reverses the order of a triangle's corners as seen from
    // outside. Append has to swap them back, or the box would be culled from the front.
    m.Append(*Mesh::Box(), glm::scale(Matrix4(1.f), Vector3(-1, 1, 1)));
    for (size_t i = 0; i < m.indices().size(); i += 3) {
        const auto& a = m.vertices()[m.indices()[i]];
        const Vector3 n = glm::cross(m.vertices()[m.indices()[i + 1]].position - a.position,
                                     m.vertices()[m.indices()[i + 2]].position - a.position);
        EXPECT_GT(glm::dot(n, a.normal), 0);
    }
}

TEST(Mesh, SubMeshRangesOutsideTheIndicesAreCut) {
    auto m = Mesh::Box();  // 36 indices
    // The first range starts at 30, so only 36 - 30 = 6 of its 100 indices exist. The second
    // starts past the end and is cut to none.
    m->SetSubMeshes({{30, 100}, {500, 6}});
    EXPECT_EQ(m->subMesh(0).indexCount, 6u);
    EXPECT_EQ(m->subMesh(1).indexCount, 0u);
    EXPECT_EQ(m->subMesh(7).indexCount, 0u);
    EXPECT_EQ(m->subMesh(-1).indexCount, 0u);
}

}  // namespace
