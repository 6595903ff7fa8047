// The showroom camera: clamps of each input mode, presets, view keys, the glide step and the
// pinned field of view.
#include <gtest/gtest.h>

#include "FrontendFixture.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/garage/MouseOrbit.h"

using engine::GameObject;
using engine::KeyCode;
using game::MouseOrbit;

namespace {

class OrbitTest : public frontend_test::FrontendTest {
protected:
    OrbitTest() : FrontendTest(false, false) {
        engine::SceneManager::Register("Room", [] {});
        runtime_.LoadSceneNow("Room");
        GameObject* rig = GameObject::Create("Target");
        rig->transform().SetPosition({0, 2, 0});
        target = &rig->transform();
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        camera = cam->AddComponent<engine::Camera>();
        camera->SetFieldOfView(50);
        cam->transform().SetPosition({0, 2, 10});
        orbit = cam->AddComponent<MouseOrbit>();
        orbit->target = target;
    }
    void Use(MouseOrbit::InputMode mode) {
        orbit->inputMode = mode;
        Frames(1);
    }
    // The camera's current pitch as seen from the target (positive: camera below, as the angles turn it).
    float Pitch() {
        const engine::Vector3 d = glm::normalize(camera->transform().position() - target->position());
        return glm::degrees(std::asin(-d.y));
    }
    // The left button held while the mouse moves.
    void Drag(engine::Vector2 by, engine::Vector2 from = {400, 300}) {
        input->InjectMouseMove(from);
        Frames(1);
        input->InjectMouseButton(engine::MouseButton::Left, true);
        Frames(1);
        input->InjectMouseMove(from + by);
        Frames(1);
        input->InjectMouseButton(engine::MouseButton::Left, false);
        Frames(1);
    }
    void Swipe(engine::Vector2 by, engine::Vector2 from = {400, 300}) {
        input->InjectTouchDown(1, from);
        Frames(1);
        input->InjectTouchMove(1, from + by);
        Frames(1);
        input->InjectTouchUp(1, from + by);
        Frames(1);
    }
    // The screen's widgets and the system that hands them presses, with one button at the
    // top left (screen pixels 20..180 x 20..100).
    engine::Button* AddButton() {
        runtime_.AddSystem<engine::UiSystem>()->SetScreenSize(800, 600);
        runtime_.AddSystem<engine::EventSystem>();
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>()->referenceResolution = {800, 600};
        canvas->AddComponent<engine::RectTransform>()->Stretch();
        GameObject* o = GameObject::Create("Back", &canvas->transform());
        auto* rect = o->AddComponent<engine::RectTransform>();
        rect->pivot = {0, 0};
        rect->Place({0, 0}, {20, 20}, {160, 80});
        o->AddComponent<engine::Image>();
        auto* b = o->AddComponent<engine::Button>();
        b->onClick.AddListener([this] { ++clicks; });
        return b;
    }
    int clicks = 0;

    engine::Transform* target = nullptr;
    engine::Camera* camera = nullptr;
    MouseOrbit* orbit = nullptr;
};

}  // namespace

TEST_F(OrbitTest, StartsOnTheFrontViewAtTheMeasuredRadius) {
    Use(MouseOrbit::InputMode::Mouse);
    EXPECT_FLOAT_EQ(orbit->rotX, 1);
    EXPECT_FLOAT_EQ(orbit->rotY, 17);
    EXPECT_EQ(orbit->swipeDirection, engine::Vector2(17, 1));
    EXPECT_NEAR(orbit->distanceBetweenCameraAndTarget, 10, 1e-4);
    // currentRot starts at the first target orientation: no glide from the identity.
    EXPECT_NEAR(Pitch(), 1, 0.05);
    EXPECT_NEAR(glm::distance(camera->transform().position(), target->position()), 10, 1e-3);
}

TEST_F(OrbitTest, TouchModeClampsThePitchEveryFrameWhileOrbitingIsAllowed) {
    Use(MouseOrbit::InputMode::Touch);
    orbit->CustomizeView();  // pitch 2, below the 15 .. 45 range
    orbit->canRotate = false;
    Frames(120);
    EXPECT_FLOAT_EQ(orbit->swipeDirection.y, 2);  // held while orbiting is off
    EXPECT_NEAR(Pitch(), 2, 0.1);
    orbit->canRotate = true;
    Frames(1);
    EXPECT_FLOAT_EQ(orbit->swipeDirection.y, 15);
    Frames(120);
    EXPECT_NEAR(Pitch(), 15, 0.1);
    Swipe({0, -2000});  // far up: clamped at the top
    EXPECT_FLOAT_EQ(orbit->swipeDirection.y, 45);
    Swipe({30, 0});  // sideways: the yaw turns by pixels x speed
    EXPECT_FLOAT_EQ(orbit->swipeDirection.x, 30 + 30 * orbit->touchRotateSpeed);
}

TEST_F(OrbitTest, MouseModeClampsOnlyWhileTheButtonIsHeld) {
    Use(MouseOrbit::InputMode::Mouse);
    orbit->canRotate = true;
    orbit->PaintBody();  // pitch -10
    input->InjectMouseMove({400, 300});
    Frames(60);
    EXPECT_FLOAT_EQ(orbit->rotX, -10);
    EXPECT_NEAR(Pitch(), -10, 0.1);
    // Pressing the button clamps -10 up to 15; 4 px up then adds 0.4 units x 5 = 2 degrees.
    Drag({0, -4});
    EXPECT_FLOAT_EQ(orbit->rotX, 17);
    Drag({20, 0});  // 20 px right: 2 units of "Mouse X" at 5 degrees each
    EXPECT_FLOAT_EQ(orbit->rotY, 52 + 2 * 5);
    Drag({0, 4000});  // far down: held at the bottom limit
    EXPECT_FLOAT_EQ(orbit->rotX, 15);
}

TEST_F(OrbitTest, ViewKeysWorkOnlyWhileOrbitingIsAllowed) {
    Use(MouseOrbit::InputMode::Mouse);
    orbit->canRotate = false;
    orbit->SmokeView();
    for (KeyCode k : {KeyCode::F, KeyCode::T, KeyCode::L}) Tap(k);
    EXPECT_FLOAT_EQ(orbit->rotX, -5);
    EXPECT_FLOAT_EQ(orbit->rotY, 65);
    orbit->canRotate = true;
    Tap(KeyCode::T);
    EXPECT_FLOAT_EQ(orbit->rotX, -60);
    EXPECT_FLOAT_EQ(orbit->rotY, 90);
    Tap(KeyCode::L);
    EXPECT_FLOAT_EQ(orbit->rotX, -5);
    EXPECT_EQ(orbit->swipeDirection, engine::Vector2(50, -5));
    Tap(KeyCode::F);
    EXPECT_FLOAT_EQ(orbit->rotY, 17);
}

TEST_F(OrbitTest, TopViewLeavesTouchModeUnchanged) {
    Use(MouseOrbit::InputMode::Touch);
    orbit->canRotate = false;
    orbit->UpgradeView();
    Frames(60);
    const engine::Vector3 before = camera->transform().position();
    orbit->TopView();
    Frames(60);
    EXPECT_EQ(orbit->swipeDirection, engine::Vector2(20, 4));
    EXPECT_LT(glm::distance(camera->transform().position(), before), 1e-3);
}

TEST_F(OrbitTest, GlidesAboutAQuarterOfTheRemainingAngleEachFrameAtSixtyFps) {
    Use(MouseOrbit::InputMode::Mouse);
    orbit->canRotate = false;
    Frames(30);  // the smoothed frame time settles at 1/60
    const engine::Quaternion from = orbit->currentRot;
    orbit->SpolierView();
    Frames(1);
    const engine::Quaternion goal = orbit->targetRot;
    const float whole = glm::angle(glm::inverse(from) * goal);
    const float left = glm::angle(glm::inverse(orbit->currentRot) * goal);
    EXPECT_NEAR(1 - left / whole, 0.25, 0.02);
}

TEST_F(OrbitTest, FieldOfViewGlidesToThePinnedSixtyFiveWhateverTheWheel) {
    Use(MouseOrbit::InputMode::Mouse);
    orbit->canRotate = true;
    float last = camera->fieldOfView();
    for (int i = 0; i < 60; ++i) {
        if (i == 10) input->InjectWheel({0, 3});
        Frames(1);
        EXPECT_GE(camera->fieldOfView(), last - 1e-4);  // critically damped: no overshoot back
        last = camera->fieldOfView();
    }
    EXPECT_NEAR(camera->fieldOfView(), 65, 0.05);
    EXPECT_FLOAT_EQ(orbit->cameraFieldOfView, 65);
    // Widened limits (authored data) let the wheel zoom.
    orbit->minCameraFieldOfView = 40;
    orbit->maxCameraFieldOfView = 80;
    input->InjectWheel({0, 2});
    Frames(60);
    EXPECT_NEAR(camera->fieldOfView(), 55, 0.1);
}

TEST_F(OrbitTest, APressThatStartsOnAWidgetNeverTurnsTheView) {
    AddButton();
    Use(MouseOrbit::InputMode::Mouse);
    orbit->canRotate = true;
    orbit->PaintBody();  // pitch -10: a drag's clamp alone would move it
    Frames(60);
    const engine::Vector3 still = camera->transform().position();
    // Pressed on the button and moved before the release, on it and off it.
    for (const engine::Vector2 by : {engine::Vector2{6, 4}, engine::Vector2{300, 250}}) {
        Drag(by, {100, 60});
        Frames(60);
        EXPECT_FLOAT_EQ(orbit->rotX, -10);
        EXPECT_FLOAT_EQ(orbit->rotY, 52);
        EXPECT_LT(glm::distance(camera->transform().position(), still), 1e-3);
    }
    Drag({0, 0}, {100, 60});
    EXPECT_EQ(clicks, 2);  // the button still takes its clicks (the first drag ended on it)
    // A drag that starts beside the button turns the view, even across the button.
    Drag({-300, -250});
    EXPECT_FLOAT_EQ(orbit->rotY, 52 - 30 * 5);

    Use(MouseOrbit::InputMode::Touch);
    orbit->canRotate = true;
    Frames(1);
    const engine::Vector2 swiped = orbit->swipeDirection;
    Swipe({40, -30}, {100, 60});
    EXPECT_EQ(orbit->swipeDirection, swiped);
    Swipe({40, 0});
    EXPECT_FLOAT_EQ(orbit->swipeDirection.x, swiped.x + 40 * orbit->touchRotateSpeed);
}
