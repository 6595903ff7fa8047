/*
 * Orbits the camera around a target at a fixed distance and zooms by field of view. Update turns
 * mouse or touch input into goal angles and a goal field of view, and only while canRotate is set;
 * LateUpdate glides the camera towards those goals in either case. The preset views write the same
 * goal angles, so they work with the orbit off. Start must have measured the distance before
 * LateUpdate can place the camera.
 */
#include "game/garage/MouseOrbit.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"

namespace game {

using engine::Input;
using engine::KeyCode;
using engine::Vector2;

MouseOrbit::InputMode MouseOrbit::DefaultInputMode() {
    return engine::Application::isMobilePlatform() ? InputMode::Touch : InputMode::Mouse;
}

void MouseOrbit::Awake() {
    GetCameraReference();
    FrontView();
}

void MouseOrbit::GetCameraReference() {
    // A camera assigned beforehand is kept; the main camera only fills an empty reference.
    if (!sceneCamera) sceneCamera = engine::Camera::main();
}

void MouseOrbit::Start() {
    if (!sceneCamera || !target) return;
    engine::Transform& cam = sceneCamera->transform();
    distanceBetweenCameraAndTarget = glm::length(cam.position() - target->position());
    // The authored distance becomes the orbit's radius: a camera 6 units away gives (0, 0, 6),
    // which LateUpdate rotates around the target.
    dir = {0, 0, distanceBetweenCameraAndTarget};
    cam.SetPosition(target->position() + dir);
    // Goal and damped value start equal, so the view does not zoom by itself at the start unless
    // the camera's value lies outside the limits.
    cameraFOVDamp = cameraFieldOfView = sceneCamera->fieldOfView();
}

void MouseOrbit::Update() {
    // Followed even while orbiting is off: a press may begin on a screen that stops the orbit
    // and be held into one that allows it.
    TrackWidgetPresses();
    if (!canRotate) return;
    if (inputMode == InputMode::Mouse)
        MouseInput();
    else
        TouchInput();
    if (Input::GetKeyDown(KeyCode::F)) FrontView();
    if (Input::GetKeyDown(KeyCode::T)) {
        rotX = -60;
        rotY = 90;
    }
    if (Input::GetKeyDown(KeyCode::L)) LeftView();
}

void MouseOrbit::TrackWidgetPresses() {
    const engine::EventSystem* events = engine::EventSystem::Current();
    // Where a press began, judged as the event system judged it: the widget that took it, or
    // any widget under that point (a card that takes no press still covers the floor).
    const auto onWidget = [events](const engine::Touch& t) {
        return events && (events->pressedObject(t.fingerId) || events->IsPointerOverUi(t.position));
    };
    // Rebuilt from the current touches each frame, so a lifted finger drops out and a later press
    // with the same id is judged anew.
    std::vector<int> still;
    bool mouseSeen = false;
    for (const engine::Touch& t : Input::touches()) {
        const bool began = t.phase == engine::TouchPhase::Began;
        if (began && t.fromMouse) {
            mousePressOnWidget_ = onWidget(t);
            mouseSeen = true;
        }
        // The verdict from the press holds until the finger lifts: a drag that began on a widget
        // does not orbit after leaving it, and one that began on the floor goes on across a
        // widget.
        if (began ? onWidget(t) : OnWidget(t.fingerId)) still.push_back(t.fingerId);
    }
    widgetFingers_ = std::move(still);
    // A mouse that does not stand in for a finger: its press is judged where it is now.
    if (Input::GetMouseButtonDown(0) && !mouseSeen)
        mousePressOnWidget_ = events && events->IsPointerOverUi(Input::mousePosition());
}

bool MouseOrbit::OnWidget(int fingerId) const {
    return std::find(widgetFingers_.begin(), widgetFingers_.end(), fingerId) != widgetFingers_.end();
}

void MouseOrbit::MouseInput() {
    if (Input::GetMouseButton(0) && !mousePressOnWidget_) {
        rotX += Input::GetAxis("Mouse Y") * mouseRotateSpeed;
        rotY += Input::GetAxis("Mouse X") * mouseRotateSpeed;
        // std::clamp needs its lower bound not above the upper. With limits of 10 and 5 the inner
        // max makes both bounds 10. Yaw has no limit.
        rotX = std::clamp(rotX, minXRotAngle, std::max(minXRotAngle, maxXRotAngle));
    }
    const Vector2 wheel = Input::mouseScrollDelta();
    if (glm::length(wheel) > 0) cameraFieldOfView -= wheel.y * editorFOVSensitivity;
}

void MouseOrbit::TouchInput() {
    const int count = Input::touchCount();
    if (count == 1) {
        touch = Input::GetTouch(0);
        if (touch.phase == engine::TouchPhase::Moved && !OnWidget(touch.fingerId)) {
            // Screen y grows downward here; a swipe up raises the angle as a mouse moved up does.
            swipeDirection.x += touch.deltaPosition.x * touchRotateSpeed;
            swipeDirection.y += -touch.deltaPosition.y * touchRotateSpeed;
        }
    } else if (count == 2) {
        const engine::Touch a = Input::GetTouch(0), b = Input::GetTouch(1);
        if (OnWidget(a.fingerId) || OnWidget(b.fingerId)) {
            // a finger that pressed a widget makes no pinch
        } else {
            if (a.phase == engine::TouchPhase::Began && b.phase == engine::TouchPhase::Began) {
                touch1OldPos = a.position;
                touch2OldPos = b.position;
            }
            if (a.phase == engine::TouchPhase::Moved && b.phase == engine::TouchPhase::Moved) {
                touch1CurrentPos = a.position;
                touch2CurrentPos = b.position;
                const float now = glm::distance(touch1CurrentPos, touch2CurrentPos);
                const float before = glm::distance(touch1OldPos, touch2OldPos);
                // Spreading the fingers narrows the field of view: from 200 to 260 apart at a
                // sensitivity of 0.1 takes off 6. The old positions then move up, so the next
                // frame counts only its own change.
                cameraFieldOfView -= (now - before) * touchFOVSensitivity;
                touch1OldPos = touch1CurrentPos;
                touch2OldPos = touch2CurrentPos;
            }
        }
    }
    swipeDirection.y = std::clamp(swipeDirection.y, minXRotAngle, std::max(minXRotAngle, maxXRotAngle));
}

Vector2 MouseOrbit::PitchYaw() const {
    // swipeDirection keeps yaw in x and pitch in y, so the two are swapped here.
    return inputMode == InputMode::Mouse ? Vector2{rotX, rotY} : Vector2{swipeDirection.y, swipeDirection.x};
}

void MouseOrbit::LateUpdate() {
    if (!sceneCamera || !target) return;
    const Vector2 py = PitchYaw();
    targetRot = engine::Euler(py.x, py.y, 0);
    if (!rotationStarted_) {
        currentRot = targetRot;  // the first glide starts where the view already points
        rotationStarted_ = true;
    }
    // The share of the turn made this frame grows with the frame time. At 0.02 s it equals
    // slerpSmoothValue; at 0.1 s a value of 0.3 would give 1.5, and the cap of 1 lands on the goal
    // instead of passing it.
    const float t = std::min(1.f, engine::Time::smoothDeltaTime() * slerpSmoothValue * 50.f);
    currentRot = glm::slerp(currentRot, targetRot, std::max(0.f, t));
    engine::Transform& cam = sceneCamera->transform();
    const engine::Vector3 centre = target->position();
    cam.SetPosition(centre + currentRot * dir);
    cam.LookAt(centre);

    // Both input paths change the goal without a limit, so it is bounded here, before the damping
    // follows it.
    if (cameraFieldOfView <= minCameraFieldOfView)
        cameraFieldOfView = minCameraFieldOfView;
    else if (cameraFieldOfView >= maxCameraFieldOfView)
        cameraFieldOfView = maxCameraFieldOfView;
    cameraFOVDamp = engine::SmoothDamp(cameraFOVDamp, cameraFieldOfView, fovChangeVelocity, scrollSmoothTime,
                                       engine::Time::deltaTime());
    sceneCamera->SetFieldOfView(cameraFOVDamp);
}

// Both the mouse angles and the swipe are written, so the view holds in either input mode. The
// camera does not jump; LateUpdate glides to it.
void MouseOrbit::SetView(float pitch, float yaw) {
    rotX = pitch;
    rotY = yaw;
    swipeDirection = {yaw, pitch};
}

void MouseOrbit::FrontView() {
    SetView(1, 17);
}
void MouseOrbit::TopView() {
    rotX = -60;
    rotY = 90;
}
void MouseOrbit::LeftView() {
    SetView(-5, 50);
}
void MouseOrbit::UpgradeView() {
    SetView(4, 20);
}
void MouseOrbit::CustomizeView() {
    SetView(2, 30);
}
void MouseOrbit::ChangeWheelView() {
    SetView(-2, 60);
}
void MouseOrbit::RimPaintView() {
    SetView(-2, 53);
}
void MouseOrbit::CliperView() {
    SetView(-2, 75);
}
void MouseOrbit::WindowTintView() {
    SetView(-2, 48);
}
void MouseOrbit::SpolierView() {
    // A yaw past 90 degrees turns the offset's z negative (cos 145 is about -0.82), which puts the
    // camera on the other side of the target from FrontView.
    SetView(-17, 145);
}
void MouseOrbit::SmokeView() {
    SetView(-5, 65);
}
// Only turns the view towards the body; no paint is changed here.
void MouseOrbit::PaintBody() {
    SetView(-10, 52);
}

}  // namespace game
