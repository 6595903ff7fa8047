// Rain on the windscreen: shown only from the cab, drops land, some run down the glass, and
// their number stays bounded however long it rains.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/route/WindscreenRain.h"
#include "vehicle/DrivingCamera.h"

namespace {
int InkedPixels(const engine::Texture& t) {
    int n = 0;
    for (size_t i = 3; i < t.pixels().size(); i += 4) n += t.pixels()[i] > 0;
    return n;
}
}  // namespace

TEST(WindscreenRain, DropsShowFromTheCabAloneAndRunDownTheGlass) {
    engine::Runtime runtime;
    engine::GameObject* cam = engine::GameObject::Create("VehicleCamera");
    cam->AddComponent<engine::Camera>();
    auto* driving = cam->AddComponent<vehicle::DrivingCamera>();
    engine::GameObject* hud = engine::GameObject::Create("RainDrops");
    auto* image = hud->AddComponent<engine::Image>();
    auto* glass = hud->AddComponent<game::WindscreenRain>();
    glass->image = image;
    glass->camera = driving;
    auto run = [&](float seconds) {
        for (float t = 0; t < seconds; t += 1.f / 60.f) runtime.Frame(1.f / 60.f);
    };

    // From behind the bus: nothing on screen, nothing painted.
    driving->ChangeCamera(vehicle::CameraMode::ThirdPerson);
    run(1.f);
    EXPECT_EQ(image->color.a, 0.f);
    EXPECT_EQ(InkedPixels(glass->glass()), 0);
    EXPECT_TRUE(glass->drops().empty());
    EXPECT_EQ(image->sprite.Get(), &glass->glass());

    // From the cab: drops on the glass, drawn.
    driving->ChangeCamera(vehicle::CameraMode::FirstPerson);
    run(2.f);
    EXPECT_EQ(image->color.a, 1.f);
    EXPECT_GT(glass->drops().size(), 10u);
    EXPECT_GT(InkedPixels(glass->glass()), 200);
    // Some of them run: a drop that has started lies below where it started.
    int running = 0;
    for (const auto& d : glass->drops()) running += d.wait <= 0 && d.y > d.trailTop;
    EXPECT_GT(running, 0);
    // A long shower keeps the glass's drops bounded.
    run(20.f);
    EXPECT_LE(static_cast<int>(glass->drops().size()), game::WindscreenRain::kMaxDrops);
    for (const auto& d : glass->drops()) EXPECT_LE(d.y - d.radius, game::WindscreenRain::kHeight);

    // Back outside: hidden again.
    driving->ChangeCamera(vehicle::CameraMode::Top);
    run(0.1f);
    EXPECT_EQ(image->color.a, 0.f);
}

// A blade's sweep takes the drops in its path off the glass and leaves the rest; no drop
// lands or runs below the foot of the glass, where the dashboard is.
TEST(WindscreenRain, WipersTakeTheDropsInTheirPathAndNoneLieBelowTheGlass) {
    engine::Runtime runtime;
    engine::GameObject* cam = engine::GameObject::Create("VehicleCamera");
    cam->AddComponent<engine::Camera>();
    auto* driving = cam->AddComponent<vehicle::DrivingCamera>();
    engine::GameObject* hud = engine::GameObject::Create("RainDrops");
    hud->AddComponent<engine::RectTransform>()->Stretch();
    auto* glass = hud->AddComponent<game::WindscreenRain>();
    glass->image = hud->AddComponent<engine::Image>();
    glass->camera = driving;
    driving->ChangeCamera(vehicle::CameraMode::FirstPerson);
    const float foot = game::WindscreenRain::kHeight * 0.6f;
    glass->SetGlassFoot(foot);
    for (int i = 0; i < 600; ++i) {
        runtime.Frame(1.f / 60.f);
        for (const auto& d : glass->drops()) ASSERT_LE(d.y - d.radius, foot);
    }
    ASSERT_GT(glass->drops().size(), 20u);
    // The picture covers the glass alone: the upper part of the view, the texture's upper rows.
    EXPECT_FLOAT_EQ(glass->image->uvRect.w, 0.6f);
    auto* rect = hud->GetComponent<engine::RectTransform>();
    ASSERT_NE(rect, nullptr);
    EXPECT_FLOAT_EQ(rect->anchorMax.y, 0.6f);
    EXPECT_FLOAT_EQ(rect->anchorMin.y, 0.f);

    // A sweep over the upper left corner: what lay in it is gone, the rest is still there.
    const engine::Vector2 pivot{-1, -1}, from{130, -1}, to{-1, 70};
    const auto inSweep = [](const game::WindscreenRain::Drop& d) { return d.x / 131.f + d.y / 71.f < 0.98f; };
    const auto outside = [](const game::WindscreenRain::Drop& d) { return d.x / 131.f + d.y / 71.f > 1.02f; };
    const auto count = [&](auto pred) {
        return std::count_if(glass->drops().begin(), glass->drops().end(), pred);
    };
    const auto before = count(outside);
    ASSERT_GT(count(inSweep), 0);
    glass->Wipe(pivot, from, to);
    EXPECT_EQ(count(inSweep), 0);
    EXPECT_EQ(count(outside), before);
    // Both ways round: a blade coming back sweeps the same drops.
    for (int i = 0; i < 60; ++i) runtime.Frame(1.f / 60.f);
    glass->Wipe(pivot, to, from);
    EXPECT_EQ(count(inSweep), 0);
}
