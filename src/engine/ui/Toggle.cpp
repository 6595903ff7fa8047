/*
 * Flips a stored state on click or submit, if the widget is usable, and shows or hides the check
 * mark to match.
 */
#include "engine/ui/Toggle.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
    if (on == on_) return;
    on_ = on;
    ShowMark();
    // Runs last, so listeners find the new state and mark in place.
    onValueChanged.Invoke(on_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    on_ = on;
    ShowMark();
}

void Toggle::ShowMark() {
    if (GameObject* m = checkmark.Get(); m && m->activeSelf() != on_) m->SetActive(on_);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable() && isActiveAndEnabled()) SetIsOn(!on_);
}

void Toggle::OnSubmit() {
    if (IsInteractable() && isActiveAndEnabled()) SetIsOn(!on_);
}

}  // namespace engine
