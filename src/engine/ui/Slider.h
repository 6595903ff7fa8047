// A value between a minimum and a maximum, set by pressing or dragging along the widget or
// by gamepad left/right. onValueChanged runs once per actual change; setting the value it
// already holds reports nothing. The fill and handle rectangles follow the value.
#pragma once

#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Slider : public Selectable {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Direction direction = Direction::LeftToRight;
    Ref<RectTransform> fillRect;    // stretched from the start to the value
    Ref<RectTransform> handleRect;  // placed at the value
    UiEvent<float> onValueChanged;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    bool wholeNumbers() const { return whole_; }
    // Sets the range (swapped when given backwards); the value is brought inside it.
    void SetRange(float min, float max);
    void SetWholeNumbers(bool whole);

    float value() const { return value_; }
    // Clamped to the range and rounded for whole numbers; reports a change only when the value moves.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t) { SetValue(Lerp(min_, max_, Clamp01(t))); }

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    bool OnMove(MoveDirection d) override;
    bool DragsAtOnce() const override { return true; }
    void LateUpdate() override;

    // Positions the fill and handle for the current value.
    void UpdateVisuals();

private:
    float Constrain(float v) const;
    void Set(float v, bool notify);
    void SetFromPointer(const Vector2& screen);

    float min_ = 0, max_ = 1, value_ = 0;
    bool whole_ = false;
};

}  // namespace engine
