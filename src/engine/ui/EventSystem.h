// The engine system that turns touches (the mouse is one) into press, release, drag and click
// events on the topmost widget under each finger, and gamepad or Tab navigation into focus
// and submit. It runs in BeginFrame, after the input system, so handlers run before Update.
// Add it after the InputSystem and the UiSystem.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/RuntimeSystem.h"
#include "engine/input/Touch.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class GameObject;
class Graphic;
class UiSystem;

class EventSystem : public RuntimeSystem {
public:
    EventSystem();
    ~EventSystem() override;
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;
    static EventSystem* Current() { return current_; }

    // Pixels a finger must travel before a press becomes a drag.
    float dragThreshold = 10;

    void BeginFrame() override;
    void BeforeSceneUnload() override;

    // The focused widget (gamepad navigation, a text field being edited); null when none.
    GameObject* selected() const { return selected_.Get(); }
    void SetSelected(GameObject* object);
    // The object that took the press of this finger; null when it pressed nothing.
    GameObject* pressedObject(int fingerId) const;
    // Whether a widget that takes touches lies under the point (game code ignores such touches).
    bool IsPointerOverUi(const Vector2& screen) const;
    // The object that receives pointer events for a hit graphic: the nearest one from it up
    // with an enabled PointerHandler; null when none.
    static GameObject* HandlerObject(Graphic* hit);

private:
    struct Pointer {
        int id;
        Ref<GameObject> press;
        Vector2 pressPosition;
        Vector2 lastPosition;
        bool dragging = false;
    };
    Pointer* Find(int id);
    // The UI system, laid out for this frame's state (once a frame, on first need).
    UiSystem* CurrentLayout();
    void Press(const Touch& t);
    void Move(const Touch& t);
    void Release(const Touch& t);
    void Navigate();
    void MoveFocus(MoveDirection d);

    static inline EventSystem* current_ = nullptr;
    std::vector<Pointer> pointers_;
    Ref<GameObject> selected_;
    Vector2 lastStick_{0, 0};
    bool laidOut_ = false;
};

}  // namespace engine
