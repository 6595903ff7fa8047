/*
 * Tracks presses and focus and turns them into the look of the target image. Pointer and focus
 * events change the state, and RefreshVisual reads it in LateUpdate and on disable.
 * Interactability is asked for afresh each time, so a change in an input group shows without an
 * event.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/InputGroup.h"

namespace engine {

bool Selectable::IsInteractable() const {
    return interactable && InputGroup::AllowsInteraction(gameObject());
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Image>();
}

void Selectable::OnDisable() {
    // A widget hidden while held must not stay pressed when shown again.
    pointersDown_ = 0;
    selected_ = false;
    RefreshVisual();
}

void Selectable::LateUpdate() {
    RefreshVisual();
}

void Selectable::OnPointerDown(PointerEventData&) {
    // Presses are counted, so with two fingers down, lifting one leaves the widget pressed.
    if (IsInteractable()) ++pointersDown_;
}

void Selectable::OnPointerUp(PointerEventData&) {
    // A release can come without a counted press, after OnDisable reset the count or when the
    // press was refused.
    if (pointersDown_ > 0) --pointersDown_;
}

void Selectable::RefreshVisual() {
    Image* img = targetGraphic.Get();
    if (!img) return;
    const bool usable = IsInteractable();
    switch (transition) {
        case Transition::None:
            break;
        case Transition::ColorTint:
            // The first match wins: disabled hides pressed, and pressed hides focus.
            img->tint = !usable       ? disabledColor
                        : isPressed() ? pressedColor
                        : selected_   ? highlightedColor
                                      : normalColor;
            break;
        case Transition::SpriteSwap:
            img->tint = Color::White();
            img->overrideSprite = !usable       ? disabledSprite
                                  : isPressed() ? pressedSprite
                                  : selected_   ? highlightedSprite
                                                : Ref<Texture>();
            break;
    }
}

}  // namespace engine
