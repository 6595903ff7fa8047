/*
 * Edits one line of text while the field has focus. Focus normally follows the EventSystem's
 * selection through OnSelect and OnDeselect; without an EventSystem the field sets and clears its
 * own flag. Update gathers the frame's keys and passes the result through SetText, and LateUpdate
 * then copies the text to the label and switches the placeholder.
 */
#include "engine/ui/InputField.h"

#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

namespace engine {

namespace {
// UTF-8 continuation bytes have the form 10xxxxxx; they go first and the lead byte last, so a
// multi-byte character disappears whole.
void PopLastCodepoint(std::string& s) {
    while (!s.empty() && (static_cast<unsigned char>(s.back()) & 0xC0) == 0x80) s.pop_back();
    if (!s.empty()) s.pop_back();
}

// Typed text without control characters (a one-line field keeps no tabs or newlines).
std::string Printable(const std::string& in) {
    // Compared as unsigned, the bytes of multi-byte UTF-8 characters are above 0x20 and pass.
    std::string out;
    for (char c : in)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) out.push_back(c);
    return out;
}
}  // namespace

std::string InputField::Limit(const std::string& s) const {
    if (characterLimit <= 0) return s;
    std::string out;
    int count = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        // Only lead bytes count, so the cut falls between characters: a limit of 2 keeps both
        // two-byte letters of "éé", four bytes.
        const bool lead = (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80;
        if (lead && ++count > characterLimit) break;
        out.push_back(s[i]);
    }
    return out;
}

void InputField::SetText(const std::string& text) {
    const std::string t = Limit(text);
    if (t == text_) return;
    text_ = t;
    onValueChanged.Invoke(text_);
}

void InputField::SetTextWithoutNotify(const std::string& text) {
    text_ = Limit(text);
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    if (EventSystem* es = EventSystem::Current())
        es->SetSelected(&gameObject());
    else
        focused_ = true;
}

void InputField::DeactivateInputField() {
    EventSystem* es = EventSystem::Current();
    if (es && es->selected() == &gameObject())
        es->SetSelected(nullptr);
    else if (focused_) {
        // Cleared before the callback, so a listener that calls back into this method does not end
        // the edit twice.
        focused_ = false;
        onEndEdit.Invoke(text_);
    }
}

void InputField::OnPointerClick(PointerEventData&) {
    ActivateInputField();
}

void InputField::OnSubmit() {
    if (focused_)
        DeactivateInputField();
    else
        ActivateInputField();
}

void InputField::OnSelect() {
    Selectable::OnSelect();
    if (IsInteractable()) focused_ = true;
}

void InputField::OnDeselect() {
    Selectable::OnDeselect();
    // An edit that has already ended, or never began, reports nothing.
    if (!focused_) return;
    focused_ = false;
    onEndEdit.Invoke(text_);
}

void InputField::Update() {
    if (!focused_) return;
    if (!IsInteractable()) {
        DeactivateInputField();
        return;
    }
    std::string t = text_;
    if (Input::GetKeyDown(KeyCode::Backspace)) PopLastCodepoint(t);
    t += Printable(Input::inputString());
    // Backspace and typed text are applied to a copy first, so one frame gives at most one change
    // event, and the text is stored before Return or Escape reports it.
    SetText(t);
    if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::Escape)) DeactivateInputField();
}

void InputField::LateUpdate() {
    Selectable::LateUpdate();
    // The caret bar goes only into the label, never into text_.
    if (Text* label = textComponent.Get()) label->SetText(focused_ ? text_ + "|" : text_);
    if (GameObject* p = placeholder.Get()) {
        const bool show = text_.empty() && !focused_;
        if (p->activeSelf() != show) p->SetActive(show);
    }
}

}  // namespace engine
