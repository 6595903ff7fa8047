// The showroom camera: orbits the stand's target by mouse drag (desktop) or finger swipe
// (touch screens), zooms by wheel or pinch within the field-of-view limits, and glides to the
// named preset views the menu and customization screens ask for. Rotation and field of view are
// smoothed every frame, so a preset change is a glide, never a cut; the glide runs even while
// free orbiting (`canRotate`) is off, which is how a screen holds the view on a part. A press
// that begins on a widget belongs to the widget and never turns or zooms the view.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/input/Touch.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace game {

class MouseOrbit : public engine::Component {
public:
    enum class InputMode { Mouse, Touch };
    // Desktop builds orbit with the mouse; phones with touches. `--input touch` overrides.
    static InputMode DefaultInputMode();

    // Authored.
    engine::Transform* target = nullptr;
    engine::Camera* sceneCamera = nullptr;
    float mouseRotateSpeed = 5;   // degrees per unit of mouse axis
    float touchRotateSpeed = 10;  // degrees per pixel of finger movement
    float slerpSmoothValue = 0.3f;
    float scrollSmoothTime = 0.12f;
    float editorFOVSensitivity = 5;
    float touchFOVSensitivity = 5;
    float minXRotAngle = 15;
    float maxXRotAngle = 45;
    // Field-of-view limits; equal by default, which pins the view at 65 degrees.
    float minCameraFieldOfView = 65;
    float maxCameraFieldOfView = 65;
    InputMode inputMode = DefaultInputMode();

    bool canRotate = true;
    engine::Vector2 swipeDirection{17, 1};  // touch mode: x yaw, y pitch (degrees)
    engine::Vector2 touch1OldPos{0, 0}, touch2OldPos{0, 0};
    engine::Vector2 touch1CurrentPos{0, 0}, touch2CurrentPos{0, 0};
    engine::Quaternion currentRot{1, 0, 0, 0};
    engine::Quaternion targetRot{1, 0, 0, 0};
    engine::Touch touch;
    float rotX = 1;   // mouse mode: pitch
    float rotY = 17;  // mouse mode: yaw
    float cameraFieldOfView = 60;
    float cameraFOVDamp = 60;
    float fovChangeVelocity = 0;
    float distanceBetweenCameraAndTarget = 0;
    engine::Vector3 dir{0, 0, 0};

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

    void GetCameraReference();

    // Preset views (pitch, yaw); every one but TopView sets both input modes' angles.
    void FrontView();
    void TopView();
    void LeftView();
    void UpgradeView();
    void CustomizeView();
    void ChangeWheelView();
    void RimPaintView();
    void CliperView();
    void WindowTintView();
    void SpolierView();
    void SmokeView();
    void PaintBody();

    // The (pitch, yaw) that turns the camera in the current input mode.
    engine::Vector2 PitchYaw() const;

private:
    void SetView(float pitch, float yaw);
    void MouseInput();
    void TouchInput();
    // Notes which presses began on a widget: those belong to the widget (a button pressed and
    // let go a little off its spot is still a press of that button), never to the orbit.
    void TrackWidgetPresses();
    bool OnWidget(int fingerId) const;
    bool mousePressOnWidget_ = false;
    std::vector<int> widgetFingers_;
    bool rotationStarted_ = false;  // currentRot has been given the first target orientation
};

}  // namespace game
