// Rain on the windscreen: shown only from the cab, drops land, some run down the glass, and
// their number stays bounded however long it rains.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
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
