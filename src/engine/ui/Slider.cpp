/*
 * Holds a number within a range and keeps its fill and handle in step with it. Pointer and
 * navigation input become a value that passes through Set, which constrains it, drops non-changes,
 * updates the visuals and then notifies. Range and rounding changes take the same path, so they
 * can report a new value too.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

float Slider::Constrain(float v) const {
    v = std::clamp(v, min_, max_);
    if (whole_) v = std::round(v);
    // Rounding can leave the range when a limit is not whole: with maximum 2.6, the value 2.6
    // rounds to 3 and is brought back to 2.6.
    return std::clamp(v, min_, max_);
}

void Slider::SetRange(float min, float max) {
    if (std::isnan(min) || std::isnan(max)) return;
    // std::clamp needs its limits in order.
    if (min > max) std::swap(min, max);
    min_ = min;
    max_ = max;
    // Brings the held value into the new limits: 8 in a range of 0 to 5 becomes 5 and is reported.
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool whole) {
    whole_ = whole;
    Set(value_, true);
}

void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Slider::Set(float v, bool notify) {
    // NaN equals nothing, so it would pass the check for no change and be stored.
    if (std::isnan(v)) return;
    const float c = Constrain(v);
    // The comparison uses the constrained value, so dragging from 2.1 to 2.4 in whole numbers
    // stays at 2 and is silent.
    if (c == value_) return;
    value_ = c;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    // A range of zero length gives 0 instead of a division by zero.
    return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.f;
}

void Slider::SetFromPointer(const Vector2& p) {
    const RectTransform* rt = GetComponent<RectTransform>();
    // Before the first layout there is no rectangle to measure the pointer against.
    if (!rt || !rt->laidOut()) return;
    const UiRect r = rt->screenRect();
    float t = 0;
    switch (direction) {
        case Direction::LeftToRight:
            // With x 100 and width 200, a pointer at 150 gives 0.25. Positions past the ends are
            // clamped by SetNormalizedValue.
            t = r.width > 0 ? (p.x - r.x) / r.width : 0;
            break;
        case Direction::RightToLeft:
            t = r.width > 0 ? 1 - (p.x - r.x) / r.width : 0;
            break;
        case Direction::BottomToTop:
            t = r.height > 0 ? 1 - (p.y - r.y) / r.height : 0;
            break;
        case Direction::TopToBottom:
            t = r.height > 0 ? (p.y - r.y) / r.height : 0;
            break;
    }
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

bool Slider::OnMove(MoveDirection d) {
    if (!IsInteractable()) return false;
    const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    // A move across the slider's axis is left unused, so false is returned.
    if (horizontal != (d == MoveDirection::Left || d == MoveDirection::Right)) return false;
    const float step = whole_ ? 1.f : (max_ - min_) * 0.1f;
    const bool increase = d == MoveDirection::Right || d == MoveDirection::Up;
    const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    // On a right-to-left slider, Right both increases and is reversed, so it subtracts the step.
    // At a limit the value stays, yet the move still counts as used.
    SetValue(value_ + ((increase != reversed) ? step : -step));
    return true;
}

void Slider::LateUpdate() {
    Selectable::LateUpdate();
    // Picks up changes that Set does not see, such as a new direction, or a new range that leaves
    // the value alone.
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    // This means reversed on screen, so the vertical case is the opposite of the one in OnMove.
    const bool reversed = direction == Direction::RightToLeft || direction == Direction::BottomToTop;
    // Screen y grows downward, so a bottom-to-top slider fills from anchor 1 toward 0.
    const float a = reversed ? 1 - t : t;
    if (RectTransform* f = fillRect.Get()) {
        if (horizontal) {
            // At 0.25 on a right-to-left slider, a is 0.75 and the fill spans 0.75 to 1.
            f->anchorMin = {reversed ? a : 0.f, 0};
            f->anchorMax = {reversed ? 1.f : a, 1};
        } else {
            f->anchorMin = {0, reversed ? a : 0.f};
            f->anchorMax = {1, reversed ? 1.f : a};
        }
    }
    if (RectTransform* h = handleRect.Get()) {
        if (horizontal) {
            // Equal anchors give no span along the axis, so the handle's length there comes from
            // its sizeDelta.
            h->anchorMin = {a, 0};
            h->anchorMax = {a, 1};
        } else {
            h->anchorMin = {0, a};
            h->anchorMax = {1, a};
        }
    }
}

}  // namespace engine
