// Base of the widgets the player works (button, slider, toggle, drop-down, text input): the
// interactable switch, the pressed state (held by a pointer, or forced by game code), the
// gamepad focus, and the visual transition of its target image (colour tint or sprite swap).
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class Selectable : public Component, public PointerHandler {
public:
    enum class Transition { None, ColorTint, SpriteSwap };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    Ref<Image> targetGraphic;  // the image the transition works on (its own image unless set)
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    Ref<Texture> highlightedSprite, pressedSprite, disabledSprite;

    // Interactable here and allowed by every input group above.
    bool IsInteractable() const;
    // Held down by a pointer, or forced.
    bool isPressed() const { return forcedPressed_ || pointersDown_ > 0; }
    bool isPointerDown() const { return pointersDown_ > 0; }
    // Forces the pressed state on (a control held down by game code) or releases the force.
    void SetPressed(bool pressed) { forcedPressed_ = pressed; }
    bool isForcedPressed() const { return forcedPressed_; }
    bool isSelected() const { return selected_; }

    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnSelect() override { selected_ = true; }
    void OnDeselect() override { selected_ = false; }

    // Applies the transition for the current state (LateUpdate does this every frame).
    void RefreshVisual();

private:
    int pointersDown_ = 0;
    bool forcedPressed_ = false;
    bool selected_ = false;
};

}  // namespace engine
