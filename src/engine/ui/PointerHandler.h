// What a component implements to hear the event system: pointer (touch or mouse) presses,
// releases, clicks and drags on its object, and gamepad/keyboard focus. The event system
// sends each event to every enabled handler on the nearest object, from the touched widget
// up, that has one.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;

struct PointerEventData {
    int pointerId = 0;       // the touch's finger id
    Vector2 position{0, 0};  // window pixels
    Vector2 delta{0, 0};     // movement since the last event
    Vector2 pressPosition{0, 0};
    bool dragging = false;
    Ref<GameObject> pressObject;  // the object that took the press
};

enum class MoveDirection { Left, Right, Up, Down };

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(PointerEventData& /*e*/) {}
    virtual void OnPointerUp(PointerEventData& /*e*/) {}
    // Press and release on the same object.
    virtual void OnPointerClick(PointerEventData& /*e*/) {}
    virtual void OnBeginDrag(PointerEventData& /*e*/) {}
    virtual void OnDrag(PointerEventData& /*e*/) {}
    virtual void OnEndDrag(PointerEventData& /*e*/) {}
    // Gamepad or keyboard focus.
    virtual void OnSelect() {}
    virtual void OnDeselect() {}
    virtual void OnSubmit() {}
    // A navigation move while focused; true when the handler used it (a slider steps).
    virtual bool OnMove(MoveDirection /*d*/) { return false; }
    // Drag from the first movement instead of after the drag threshold (sliders).
    virtual bool DragsAtOnce() const { return false; }
};

}  // namespace engine
