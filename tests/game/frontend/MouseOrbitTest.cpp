// The showroom camera: clamps of each input mode, presets, view keys, the glide step and the
// pinned field of view.
#include <gtest/gtest.h>

#include "FrontendFixture.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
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
    void Drag(engine::Vector2 by) {  // the left button held while the mouse moves
        input->InjectMouseMove({400, 300});
        Frames(1);
        input->InjectMouseButton(engine::MouseButton::Left, true);
        Frames(1);
        input->InjectMouseMove(engine::Vector2{400, 300} + by);
        Frames(1);
        input->InjectMouseButton(engine::MouseButton::Left, false);
        Frames(1);
    }
    void Swipe(engine::Vector2 by) {
        input->InjectTouchDown(1, {400, 300});
        Frames(1);
        input->InjectTouchMove(1, engine::Vector2{400, 300} + by);
        Frames(1);
        input->InjectTouchUp(1, engine::Vector2{400, 300} + by);
        Frames(1);
    }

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
