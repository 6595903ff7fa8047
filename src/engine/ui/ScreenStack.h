// Panels a back control leaves: Show pushes a panel on top (hiding the one under it, unless it
// is shown as an overlay, like a pause panel over the HUD), Replace puts a panel in the top
// one's place, Back pops the top one and shows the one under it again, Hide takes a panel away
// wherever it is. Each entry can carry its owner's state (a shared back button's icon and
// action while the entry is on top), so leaving an overlay gives back what the screen under it
// had. The screens' own handlers still decide what is shown; the stack remembers the way back.
#pragma once

#include <any>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class GameObject;
class UiHandlers;
class UiScreen;

class ScreenStack {
public:
    // Pushes `panel`; with `overlay` the panel under it stays shown. A panel already on the
    // stack moves to the top. A null panel changes nothing.
    void Show(GameObject* panel, bool overlay = false, std::any state = {});
    // Hides the top panel and puts `panel` in its place (an overlay's place stays an overlay);
    // on an empty stack it becomes the base. A null panel makes an empty entry: nothing is
    // shown in its place until it is replaced or left.
    void Replace(GameObject* panel, std::any state = {});
    // Hides `panel` and takes it off; when it was on top, the one under it shows again.
    void Hide(GameObject* panel);
    // Hides the top panel and shows the one under it; false (and nothing changes) when the
    // stack holds at most its base panel.
    bool Back();
    // Hides every panel above the first one.
    void Clear();

    // The top entry's panel (null when the stack is empty or the entry is empty).
    GameObject* top() const;
    int depth() const;
    // The state the top entry was given, when it is a T (else null).
    template <typename T>
    T* topState() {
        Prune();
        return stack_.empty() ? nullptr : std::any_cast<T>(&stack_.back().state);
    }
    // After every change (a shared back button takes its icon and action from the top).
    UiEvent<> onChanged;

    // "PREFIX.Show(Panel)", "PREFIX.ShowOver(Panel)", "PREFIX.Hide(Panel)" and "PREFIX.Back"
    // for the panels of `screen`, by name.
    void Register(UiHandlers& handlers, const UiScreen& screen, const std::string& prefix = "screens");

private:
    struct Entry {
        Ref<GameObject> panel;  // never set: an empty entry
        bool overlay = false;
        std::any state;
        bool gone() const { return !panel.Id().IsNone() && !panel; }
    };
    // Drops the entries whose panel was destroyed.
    void Prune();
    // Takes entry `i` off, hiding its panel; the one under shows again when it was on top.
    void Remove(size_t i);
    std::vector<Entry> stack_;
};

}  // namespace engine
