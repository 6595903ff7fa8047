// Panels a back control leaves: Show puts a panel on top (hiding the one under it, unless it
// is shown as an overlay, like a pause panel over the HUD), Hide takes a panel away wherever
// it is, Back leaves the top one and shows the one under it again. The screens' own handlers
// still decide what is shown; the stack only remembers the way back.
#pragma once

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
    // Shows `panel` on top; with `overlay` the panel under it stays shown. A panel already on
    // the stack moves to the top.
    void Show(GameObject* panel, bool overlay = false);
    // Hides `panel` and takes it off; when it was on top, the one under it shows again.
    void Hide(GameObject* panel);
    // Hides the top panel and shows the one under it; false (and nothing changes) when the
    // stack holds at most its base panel.
    bool Back();
    // Hides every panel above the first one.
    void Clear();

    GameObject* top() const;
    int depth() const;
    // After every change (a shared back button sets its icon from `depth`).
    UiEvent<> onChanged;

    // "PREFIX.Show(Panel)", "PREFIX.ShowOver(Panel)", "PREFIX.Hide(Panel)" and "PREFIX.Back"
    // for the panels of `screen`, by name.
    void Register(UiHandlers& handlers, const UiScreen& screen, const std::string& prefix = "screens");

private:
    struct Entry {
        Ref<GameObject> panel;
        bool overlay = false;
    };
    void Prune();
    std::vector<Entry> stack_;
};

}  // namespace engine
