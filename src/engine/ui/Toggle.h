// An on/off switch: a click flips it, its check mark object shows the state, and
// onValueChanged runs when the state changes.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Toggle : public Selectable {
public:
    Ref<GameObject> checkmark;  // shown while on
    UiEvent<bool> onValueChanged;

    bool isOn() const { return on_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(PointerEventData& e) override;
    void OnSubmit() override;
    void Start() override { ShowMark(); }

private:
    void ShowMark();
    bool on_ = false;
};

}  // namespace engine
