// A push button: a press and release on it (or a gamepad submit while focused) runs the
// listeners of onClick once.
#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button : public Selectable {
public:
    UiEvent<> onClick;

    void OnPointerClick(PointerEventData& e) override;
    void OnSubmit() override;
};

}  // namespace engine
