// A one-line text entry: a click focuses it; typed text is appended, Backspace removes the
// last character, Return or a press elsewhere ends the edit.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class InputField : public Selectable {
public:
    Ref<Text> textComponent;
    Ref<GameObject> placeholder;  // shown while the text is empty and the field not focused
    // Most characters (code points) the field takes; 0: no limit.
    int characterLimit = 0;
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    // Cut to the character limit; reports a change only when the text differs.
    void SetText(const std::string& text);
    void SetTextWithoutNotify(const std::string& text);
    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerClick(PointerEventData& e) override;
    void OnSubmit() override;
    void OnSelect() override;
    void OnDeselect() override;
    void Update() override;
    void LateUpdate() override;

private:
    std::string Limit(const std::string& s) const;
    bool focused_ = false;
    std::string text_;
};

}  // namespace engine
