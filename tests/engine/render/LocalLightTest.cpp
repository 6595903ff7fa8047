// Which local lights a frame draws with, and the sky gradient's colours.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/LocalLight.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RenderSettings.h"

using namespace engine;

namespace {

// Places LocalLight components in a live Runtime, passes the list of enabled lights to
// SelectLocalLights and checks which come out, in what order and with what values. Add makes the
// lights and Chosen runs the selection. One further test reads the lights through RenderQueue and
// a CameraPass, and the last checks the sky gradient's arithmetic without the fixture.
class LocalLightTest : public ::testing::Test {
protected:
    LocalLight* Add(const Vector3& at, float range = 10.f, float intensity = 1.f) {
        GameObject* o = GameObject::Create("Lamp");
        o->transform().SetLocalPosition(at);
        auto* l = o->AddComponent<LocalLight>();
        l->SetRange(range);
        l->SetIntensity(intensity);
        return l;
    }
    // Reduces the selection to x positions in their given order, so one comparison checks both
    // which lights were chosen and how they were sorted.
    std::vector<float> Chosen(const Vector3& viewer, float radius, int max) {
        std::vector<LocalLightParams> out;
        SelectLocalLights(LocalLight::Enabled(), viewer, radius, max, out);
        std::vector<float> xs;
        for (const auto& p : out) xs.push_back(p.position.x);
        return xs;
    }
    Runtime runtime_;
};

TEST_F(LocalLightTest, TheNearestEnabledLightsAreChosenNearestFirst) {
    for (float x : {50.f, 3.f, 20.f, -8.f, 12.f, 1.f}) Add({x, 0, 0});
    // Distance counts, not the signed x: from 0 the lights lie 1, 3, 8, 12, 20 and 50 away, so -8
    // takes third place ahead of 12.
    EXPECT_EQ(Chosen({0, 0, 0}, 1000, 3), (std::vector<float>{1, 3, -8}));
    EXPECT_EQ(Chosen({21, 0, 0}, 1000, 2), (std::vector<float>{20, 12}));
    EXPECT_EQ(Chosen({0, 0, 0}, 1000, 0), std::vector<float>{});
    // More room than lights: every one, still nearest first.
    EXPECT_EQ(Chosen({0, 0, 0}, 1000, LocalLight::kMaxPerDraw), (std::vector<float>{1, 3, -8, 12, 20, 50}));
}

TEST_F(LocalLightTest, DisabledDarkAndOutOfReachLightsAreSkipped) {
    LocalLight* off = Add({1, 0, 0});
    off->SetEnabled(false);
    Add({2, 0, 0})->gameObject().SetActive(false);
    Add({3, 0, 0}, 10, 0);  // no intensity
    Add({4, 0, 0})->SetColor({0, 0, 0, 1});
    Add({5, 0, 0});
    // Reach is distance less range: 200 - 10 = 190 lies beyond the radius of 100, while 105 - 10 =
    // 95 lies within it.
    Add({200, 0, 0}, 10);  // its 10 m never reach a view of 100 m
    Add({105, 0, 0}, 10);  // this one's do
    EXPECT_EQ(Chosen({0, 0, 0}, 100, 8), (std::vector<float>{5, 105}));
    // Enabled again, it takes its place among the nearest.
    off->SetEnabled(true);
    EXPECT_EQ(Chosen({0, 0, 0}, 100, 2), (std::vector<float>{1, 5}));
}

TEST_F(LocalLightTest, ASpotCarriesItsConeAndAPointLightNone) {
    LocalLight* spot = Add({0, 1, 0}, 30, 4);
    spot->SetColor({1, 0.5f, 0.25f, 1});
    spot->SetConeAngles(20, 60);
    spot->transform().SetLocalRotation(Euler(10, 0, 0));  // pitched down toward +Z
    LocalLight* point = Add({0, 1, 5});
    point->SetType(LocalLightType::Point);
    std::vector<LocalLightParams> out;
    SelectLocalLights(LocalLight::Enabled(), {0, 0, 0}, 100, 8, out);
    ASSERT_EQ(out.size(), 2u);
    // The spot comes first because it is 1 from the viewer and the point light about 5.1.
    const LocalLightParams& s = out[0];
    EXPECT_FLOAT_EQ(s.range, 30);
    // Colour arrives already multiplied by intensity: 1 × 4 = 4 for red, 0.5 × 4 = 2 for green.
    EXPECT_NEAR(s.color.r, 4, 1e-5);
    EXPECT_NEAR(s.color.g, 2, 1e-5);
    // Angles are set as full cone widths but compared from the axis, so 60 becomes the cosine of
    // 30 and 20 the cosine of 10.
    EXPECT_NEAR(s.cosOuter, std::cos(glm::radians(30.f)), 1e-5);
    EXPECT_NEAR(s.cosInner, std::cos(glm::radians(10.f)), 1e-5);
    EXPECT_GT(s.direction.z, 0.9f);
    EXPECT_LT(s.direction.y, -0.1f);
    // A point light lights every way: its cone test always passes.
    EXPECT_LT(out[1].cosOuter, -1.f);
    EXPECT_LT(out[1].cosInner, -1.f);
    EXPECT_GT(out[1].cosInner, out[1].cosOuter);
}

TEST_F(LocalLightTest, ConeAnglesAndRangeStayUsable) {
    LocalLight* l = Add({0, 0, 0});
    l->SetConeAngles(80, 40);  // inner wider than outer
    EXPECT_FLOAT_EQ(l->outerAngle(), 40);
    EXPECT_FLOAT_EQ(l->innerAngle(), 40);
    l->SetConeAngles(-5, 400);
    EXPECT_FLOAT_EQ(l->outerAngle(), 179);
    EXPECT_FLOAT_EQ(l->innerAngle(), 0);
    l->SetRange(-3);
    EXPECT_GT(l->range(), 0);
    std::vector<LocalLightParams> out;
    // Equal angles have equal cosines, so the selection itself must keep the two apart.
    l->SetConeAngles(30, 30);
    SelectLocalLights(LocalLight::Enabled(), {0, 0, 0}, 100, 8, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_GT(out[0].cosInner, out[0].cosOuter);  // the smooth edge never divides by zero
}

TEST_F(LocalLightTest, EachCameraPassCarriesTheLightsNearItsCamera) {
    // Lights stand at x 0 to 110. From the camera at 100 the light at 40 is the eighth nearest;
    // the one at 30 is the first left out.
    for (int i = 0; i < 12; ++i) Add({static_cast<float>(i * 10), 0, 0});
    GameObject* camObj = GameObject::Create("Camera");
    camObj->transform().SetLocalPosition({100, 2, 0});
    auto* cam = camObj->AddComponent<Camera>();
    RenderQueue q;
    q.CollectScene();
    CameraPass pass;
    q.BuildPass(*cam, nullptr, 320, 200, pass);
    ASSERT_EQ(pass.localLights.size(), static_cast<size_t>(LocalLight::kMaxPerDraw));
    for (const auto& l : pass.localLights) EXPECT_GE(l.position.x, 40);  // 40 to 110: the eight nearest
}

TEST(SkyGradient, RunsFromTheGlowingHorizonToTheZenith) {
    SkyGradient sky;
    sky.zenith = {0.f, 0.f, 0.2f, 1};
    sky.horizon = {0.2f, 0.1f, 0.1f, 1};
    sky.glow = {0.3f, 0.15f, 0.f, 1};
    sky.glowHeight = 0.1f;
    const Color up = sky.At({0, 1, 0});
    EXPECT_NEAR(up.r, 0, 1e-4);  // the glow is gone overhead
    EXPECT_NEAR(up.b, 0.2f, 1e-4);
    const Color level = sky.At({1, 0, 0});
    // At the horizon the glow is added in full: 0.2 + 0.3 = 0.5 red and 0.1 + 0.15 = 0.25 green.
    EXPECT_NEAR(level.r, 0.5f, 1e-5);
    EXPECT_NEAR(level.g, 0.25f, 1e-5);
    EXPECT_EQ(sky.At({0, -1, 0}).r, level.r);  // below the horizon: the horizon
    const Color mid = sky.At(glm::normalize(Vector3{1, 0.3f, 0}));
    EXPECT_LT(mid.r, level.r);
    EXPECT_GT(mid.r, up.r);
}

}  // namespace
