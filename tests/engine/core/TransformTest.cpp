// Hierarchy maths: world and local values through parents, re-parenting, lookups.
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Runtime.h"

using engine::GameObject;
using engine::Vector3;

namespace {
// Compares each component on its own with an absolute tolerance of 1e-4, which leaves room for
// float rounding in the rotation maths. The checks are EXPECTs, so a mismatch in x still lets y
// and z report.
void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}
}  // namespace

TEST(Transform, ChildFollowsParentPositionRotationAndScale) {
    engine::Runtime rt;
    GameObject* bus = GameObject::Create("bus");
    GameObject* door = GameObject::Create("door", &bus->transform());
    door->transform().SetLocalPosition({1, 0, 2});
    bus->transform().SetPosition({10, 0, 0});
    bus->transform().SetRotation(engine::Euler(0, 90, 0));
    // A yaw of 90 degrees turns local +z into world +x and local +x into world -z, so the offset
    // (1, 0, 2) becomes (2, 0, -1) before the bus position is added.
    ExpectNear(door->transform().position(), {12, 0, -1});
    bus->transform().SetLocalScale({2, 2, 2});
    // The parent's scale stretches the offset as well: (2, 0, -1) doubles to (4, 0, -2), while the
    // bus itself stays at x = 10.
    ExpectNear(door->transform().position(), {14, 0, -2});
    ExpectNear(door->transform().InverseTransformPoint(door->transform().position()), {0, 0, 0});
}

TEST(Transform, SetParentKeepsWorldPoseOrLocalPose) {
    engine::Runtime rt;
    GameObject* a = GameObject::Create("a");
    a->transform().SetPosition({5, 0, 0});
    GameObject* b = GameObject::Create("b");
    b->transform().SetPosition({1, 1, 1});
    // With true the world pose is kept and the local one is worked out anew: 1 - 5 = -4 in x.
    b->transform().SetParent(&a->transform(), true);
    ExpectNear(b->transform().position(), {1, 1, 1});
    ExpectNear(b->transform().localPosition(), {-4, 1, 1});
    GameObject* c = GameObject::Create("c");
    c->transform().SetLocalPosition({1, 0, 0});
    // With false the local pose is kept, so the object moves in the world: 5 + 1 = 6 in x.
    c->transform().SetParent(&a->transform(), false);
    ExpectNear(c->transform().position(), {6, 0, 0});
}

TEST(Transform, ReparentingUnderAnInactiveParentDisables) {
    engine::Runtime rt;
    GameObject* off = GameObject::Create("off");
    off->SetActive(false);
    GameObject* o = GameObject::Create("o");
    o->transform().SetParent(&off->transform());
    EXPECT_FALSE(o->activeInHierarchy());
    // The object was inactive only through its parent; its own active flag was never cleared, so
    // leaving the parent is enough to bring it back.
    o->transform().SetParent(nullptr);
    EXPECT_TRUE(o->activeInHierarchy());
}

TEST(Transform, RefusesCycles) {
    engine::Runtime rt;
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b", &a->transform());
    // b is already a child of a, so this call would close a loop. It must leave both links as they
    // were.
    a->transform().SetParent(&b->transform());
    EXPECT_EQ(a->transform().parent(), nullptr);
    EXPECT_EQ(b->transform().parent(), &a->transform());
}

TEST(Transform, FindByPathAndChildByIndex) {
    engine::Runtime rt;
    GameObject* root = GameObject::Create("Level");
    GameObject* stand = GameObject::Create("Stand", &root->transform());
    GameObject::Create("Zone", &stand->transform());
    // The path starts below the object searched from, so "Level" itself is not part of it.
    ASSERT_NE(root->transform().Find("Stand/Zone"), nullptr);
    EXPECT_EQ(root->transform().Find("Stand/Nothing"), nullptr);
    EXPECT_EQ(root->transform().GetChild(0), &stand->transform());
    EXPECT_EQ(root->transform().GetChild(1), nullptr);
    EXPECT_EQ(root->transform().GetChild(-1), nullptr);
}

TEST(Transform, LookAtTurnsForwardToTheTarget) {
    engine::Runtime rt;
    GameObject* p = GameObject::Create("p");
    p->transform().SetPosition({0, 0, 0});
    p->transform().LookAt({10, 0, 0});
    ExpectNear(p->transform().forward(), {1, 0, 0});
    ExpectNear(p->transform().up(), {0, 1, 0});
}

TEST(Math, EulerAnglesRoundTrip) {
    // Angles come back within 0 to 360, so the inputs use 270 and 350 rather than -90 and -10.
    for (Vector3 e : {Vector3{10, 20, 30}, Vector3{0, 270, 0}, Vector3{350, 45, 5}}) {
        const Vector3 back = engine::EulerAngles(engine::Euler(e));
        ExpectNear(back, e);
    }
}

TEST(Math, HexColoursParseOnlyInTheirTwoForms) {
    const auto opaque = engine::ParseHexColor("#FF8000");
    ASSERT_TRUE(opaque);
    EXPECT_FLOAT_EQ(opaque->r, 1.f);
    EXPECT_NEAR(opaque->g, 128.f / 255.f, 1e-6f);
    EXPECT_FLOAT_EQ(opaque->a, 1.f);
    const auto clear = engine::ParseHexColor("#00000080");
    ASSERT_TRUE(clear);
    EXPECT_NEAR(clear->a, 128.f / 255.f, 1e-6f);
    // Wrong lengths, a missing hash, letters beyond F and a space among the digits must each be
    // refused.
    for (const char* bad : {"", "#", "FF8000", "#FF80", "#GG8000", "#FF8000AA00", "#ff 000"})
        EXPECT_FALSE(engine::ParseHexColor(bad)) << bad;
}

TEST(Math, HexDigitsOfAColourRoundTripWithChannelsClampedAndHalvesToEven) {
    EXPECT_EQ(engine::HexRgb({1, 0.5f, 0, 0.3f}), "FF8000");  // alpha is not written
    // Channels are clamped to 0..1 before scaling, and NaN is written as 00.
    EXPECT_EQ(engine::HexRgb({-1, 2, std::numeric_limits<float>::quiet_NaN(), 1}), "00FF00");
    // 2.5 goes down to 2 and 3.5 up to 4; rounding halves upwards would give 03 for the first.
    EXPECT_EQ(engine::HexRgb({2.5f / 255.f, 3.5f / 255.f, 0, 1}), "020400");
    for (int b = 0; b < 256; ++b) {
        const engine::Color c{b / 255.f, (255 - b) / 255.f, 0, 1};
        const auto back = engine::ParseHexRgb(engine::HexRgb(c));
        ASSERT_TRUE(back) << b;
        // Exact equality: parsing has to yield the very float that b / 255.f gives, with alpha 1.
        EXPECT_EQ(*back, c) << b;
        EXPECT_EQ(engine::ParseHexColor("#" + engine::HexRgb(c)), back) << b;
    }
    const auto lower = engine::ParseHexRgb("0a0B0c");
    ASSERT_TRUE(lower);
    EXPECT_NEAR(lower->b, 12 / 255.f, 1e-6f);
    // "#FF800" has the right length of six characters, so a length check alone would let it
    // through.
    for (const char* bad : {"", "FF80", "FF80000", "GG8000", "#FF800", " FF8000", "#FF8000"})
        EXPECT_FALSE(engine::ParseHexRgb(bad)) << bad;
}
