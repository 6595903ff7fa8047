// Quality levels, shadow mode, vertical sync, fog and cameras' projection.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "support/LogCapture.h"

using namespace engine;

namespace {

// Drives the static quality and render settings and the Camera component through their public
// calls and reads the results back. The settings live outside any one test, so several tests call
// Reset before relying on defaults or after leaving unusual values behind. The camera tests each
// create a Runtime first and then build their objects within it. Expected numbers are worked out
// by hand from the chosen inputs, and out-of-range input is expected to be limited or refused,
// never stored as given.
TEST(QualitySettings, LevelsGrowInShadowDetailAndSharpness) {
    QualitySettings::Reset();
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    // Starts at 1 because each level is compared with the one below it. The map size must rise
    // strictly, while scale and anti-aliasing may stay equal, as they do between levels 1 and 2.
    for (int i = 1; i < QualitySettings::kLevelCount; ++i) {
        EXPECT_GT(QualitySettings::level(i).shadowMapSize, QualitySettings::level(i - 1).shadowMapSize);
        EXPECT_GE(QualitySettings::level(i).resolutionScale, QualitySettings::level(i - 1).resolutionScale);
        EXPECT_GE(QualitySettings::level(i).antiAliasing, QualitySettings::level(i - 1).antiAliasing);
    }
}

// What each level turns on. Only the showcase multisamples; the default draws the whole window
// with a 1024 map and four soft-shadow taps; the lowest draws smaller.
TEST(QualitySettings, EachLevelTurnsOnItsOwnSettings) {
    struct Case {
        int level, shadowMapSize;
        float resolutionScale;
        int antiAliasing, softShadowTaps;
    };
    for (const Case c : {Case{0, 512, 0.7f, 0, 1}, Case{1, 768, 1.f, 0, 1}, Case{2, 1024, 1.f, 0, 4},
                         Case{3, 4096, 1.f, 4, 9}}) {
        QualitySettings::SetQualityLevel(c.level);
        // The reference is taken after the switch, so it describes the level just chosen.
        const QualityLevel& q = QualitySettings::current();
        EXPECT_EQ(q.shadowMapSize, c.shadowMapSize) << c.level;
        EXPECT_FLOAT_EQ(q.resolutionScale, c.resolutionScale) << c.level;
        EXPECT_EQ(q.antiAliasing, c.antiAliasing) << c.level;
        EXPECT_EQ(q.softShadowTaps, c.softShadowTaps) << c.level;
    }
    // The loop ends on level 3, and that static choice would otherwise carry over into the next
    // test.
    QualitySettings::Reset();
}

TEST(QualitySettings, LevelOutsideTheListIsClampedAndLogged) {
    struct Case {
        // Too low goes to the first level and too high to the last, so -3 gives 0 and both 4 and
        // 99 give 3. The pair {1, 1} is the in-range control that must log nothing.
        int asked, got;
    } cases[] = {{-3, 0}, {4, 3}, {99, 3}, {1, 1}};
    for (const auto& c : cases) {
        // A new capture on each pass keeps the error count to this one call.
        testing_support::LogCapture log;
        QualitySettings::SetQualityLevel(c.asked);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), c.got) << c.asked;
        EXPECT_EQ(log.errors.size(), c.asked == c.got ? 0u : 1u) << c.asked;
    }
}

TEST(QualitySettings, ShadowsDistanceAndVSyncAreKeptAndChecked) {
    QualitySettings::Reset();
    // The version is compared as greater, not as an exact step, so a setter may raise it by more
    // than one.
    const uint64_t v = QualitySettings::version();
    QualitySettings::SetShadows(ShadowQuality::HardOnly);
    EXPECT_EQ(QualitySettings::shadows(), ShadowQuality::HardOnly);
    EXPECT_GT(QualitySettings::version(), v);
    QualitySettings::SetShadowDistance(100);
    EXPECT_FLOAT_EQ(QualitySettings::shadowDistance(), 100);
    QualitySettings::SetShadowDistance(-5);
    EXPECT_FLOAT_EQ(QualitySettings::shadowDistance(), 0);
    // NaN compares unequal to everything, so this check would fail if the NaN were stored.
    QualitySettings::SetShadowDistance(std::nanf(""));
    EXPECT_FLOAT_EQ(QualitySettings::shadowDistance(), 0);
    // The count is limited to 0 or 1: asking for 2 gives 1 and -1 gives 0.
    for (auto [asked, got] : {std::pair{0, 0}, {1, 1}, {2, 1}, {-1, 0}}) {
        QualitySettings::SetVSyncCount(asked);
        EXPECT_EQ(QualitySettings::vSyncCount(), got);
    }
    // Changing the level leaves the shadow mode and distance alone.
    QualitySettings::SetShadows(ShadowQuality::Disable);
    QualitySettings::SetQualityLevel(3);
    EXPECT_EQ(QualitySettings::shadows(), ShadowQuality::Disable);
    QualitySettings::Reset();
}

TEST(RenderSettings, FogVisibilityByMode) {
    RenderSettings::Reset();
    EXPECT_FLOAT_EQ(RenderSettings::FogVisibility(500), 1);  // fog off
    RenderSettings::SetFog(true);
    RenderSettings::SetFogMode(FogMode::Linear);
    // Linear fog falls from 1 at the start to 0 at the end. At 60 it is (110 - 60) / (110 - 10) =
    // 0.5; at 5 the same formula gives 1.05 and at 200 it gives -0.9, so both ends have to be
    // clamped.
    RenderSettings::SetFogStartDistance(10);
    RenderSettings::SetFogEndDistance(110);
    EXPECT_FLOAT_EQ(RenderSettings::FogVisibility(5), 1);
    EXPECT_FLOAT_EQ(RenderSettings::FogVisibility(60), 0.5f);
    EXPECT_FLOAT_EQ(RenderSettings::FogVisibility(200), 0);
    RenderSettings::SetFogMode(FogMode::Exponential);
    // Exponential fog is exp(-density * distance), here 0.01 * 100 = 1. The squared mode raises
    // that product to the second power, so distance 200 gives 2 * 2 = 4.
    RenderSettings::SetFogDensity(0.01f);
    EXPECT_NEAR(RenderSettings::FogVisibility(100), std::exp(-1.f), 1e-6f);
    RenderSettings::SetFogMode(FogMode::ExponentialSquared);
    EXPECT_NEAR(RenderSettings::FogVisibility(200), std::exp(-4.f), 1e-6f);
    RenderSettings::SetFogDensity(-1);
    EXPECT_FLOAT_EQ(RenderSettings::fogDensity(), 0);
    RenderSettings::Reset();
}

TEST(Camera, ProjectsTheTargetToTheMiddleOfItsViewport) {
    Runtime runtime;
    auto* o = GameObject::Create("Cam");
    // Ten up and ten back, aimed at the origin, puts the origin on the view axis at a distance of
    // sqrt(100 + 100), about 14.14. The returned z is that distance in world units, not a 0 to 1
    // depth.
    o->transform().SetLocalPosition({0, 10, -10});
    o->transform().LookAt({0, 0, 0});
    auto* cam = o->AddComponent<Camera>();
    Vector3 p = cam->WorldToScreenPoint({0, 0, 0}, 800, 600);
    EXPECT_NEAR(p.x, 400, 0.01f);
    EXPECT_NEAR(p.y, 300, 0.01f);
    EXPECT_NEAR(p.z, std::sqrt(200.f), 1e-3f);
    // +X is to the right on screen, +Y up (smaller y from the top).
    EXPECT_GT(cam->WorldToScreenPoint({1, 0, 0}, 800, 600).x, 400);
    EXPECT_LT(cam->WorldToScreenPoint({0, 1, 0}, 800, 600).y, 300);
    // The right half of the window.
    cam->SetRect({0.5f, 0, 0.5f, 1});
    p = cam->WorldToScreenPoint({0, 0, 0}, 800, 600);
    // The viewport begins at 400 and is 400 wide, so its middle is 400 + 200 = 600.
    EXPECT_NEAR(p.x, 600, 0.01f);
    const PixelRect r = cam->pixelRect(800, 600);
    EXPECT_EQ(r.x, 400);
    EXPECT_EQ(r.width, 400);
    EXPECT_EQ(r.height, 600);
}

TEST(Camera, RejectsImpossibleValues) {
    Runtime runtime;
    auto* cam = GameObject::Create("Cam")->AddComponent<Camera>();
    // A negative far plane is refused and the earlier 1000 stays; it is not clamped to some
    // minimum.
    cam->SetFarClipPlane(-1);
    EXPECT_FLOAT_EQ(cam->farClipPlane(), 1000);
    cam->SetFarClipPlane(300);
    EXPECT_FLOAT_EQ(cam->farClipPlane(), 300);
    cam->SetNearClipPlane(0);
    EXPECT_FLOAT_EQ(cam->nearClipPlane(), 0.3f);
    // The angle is clamped below 180 degrees, where the tangent of half the angle has no finite
    // value.
    cam->SetFieldOfView(400);
    EXPECT_FLOAT_EQ(cam->fieldOfView(), 179);
    // The rectangle is cut to the window: from x 0.8 only 0.2 of width is left, y rises to 0 and
    // the height drops to 1.
    cam->SetRect({0.8f, -0.5f, 0.5f, 2});
    EXPECT_FLOAT_EQ(cam->rect().z, 0.2f);
    EXPECT_FLOAT_EQ(cam->rect().y, 0);
    EXPECT_FLOAT_EQ(cam->rect().w, 1);
}

TEST(Camera, MainIsTheEnabledCameraTaggedMainCamera) {
    Runtime runtime;
    GameObject::Create("Other")->AddComponent<Camera>();
    // An enabled camera without the tag is not picked as a fallback.
    EXPECT_EQ(Camera::main(), nullptr);
    auto* o = GameObject::Create("Main");
    o->SetTag("MainCamera");
    auto* cam = o->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), cam);
    cam->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST(Camera, FarClipCullsBeyondIt) {
    Runtime runtime;
    auto* cam = GameObject::Create("Cam")->AddComponent<Camera>();
    cam->SetFarClipPlane(100);
    // The view matrix is applied first, then the projection with an aspect of 1. The camera has
    // not been moved or turned, so the points along +Z lie straight ahead.
    const Matrix4 vp = cam->projectionMatrix(1) * cam->worldToCameraMatrix();
    const auto depth = [&](float z) {
        const Vector4 c = vp * Vector4(0, 0, z, 1);
        // Clip space needs the divide by w before depth can be compared with 1, the value at the
        // far plane.
        return c.z / c.w;
    };
    EXPECT_LT(depth(99), 1);
    EXPECT_GT(depth(101), 1);
}

}  // namespace
