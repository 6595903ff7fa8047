/*
 * Keeps an ordered list of panels, the last being the top, and switches panels on and off as
 * entries come and go. Show and Hide do the work; Back and Clear go through Hide, and the
 * registered handlers turn panel names into these calls. Entries hold references that can become
 * empty, so the changing methods prune before they look at the top.
 */
#include "engine/ui/ScreenStack.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/UiHandlers.h"
#include "engine/ui/UiScreen.h"

namespace engine {

void ScreenStack::Prune() {
    std::erase_if(stack_, [](const Entry& e) { return !e.panel; });
}

void ScreenStack::Show(GameObject* panel, bool overlay) {
    if (!panel) return;
    Prune();
    // Taking out an earlier entry first keeps one entry per panel, and stops the panel from being
    // treated as the one under itself.
    std::erase_if(stack_, [panel](const Entry& e) { return e.panel.Get() == panel; });
    if (!overlay && !stack_.empty())
        if (GameObject* under = stack_.back().panel.Get()) under->SetActive(false);
    stack_.push_back({Ref<GameObject>(panel), overlay});
    panel->SetActive(true);
    onChanged.Invoke();
}

void ScreenStack::Hide(GameObject* panel) {
    if (!panel) return;
    Prune();
    auto it = std::find_if(stack_.begin(), stack_.end(),
                           [panel](const Entry& e) { return e.panel.Get() == panel; });
    // A panel that is not on the stack is still hidden, but the stack stays as it was and
    // onChanged does not run.
    panel->SetActive(false);
    if (it == stack_.end()) return;
    // Both facts are read before erase, which invalidates the iterator.
    const bool wasTop = it + 1 == stack_.end();
    const bool overlay = it->overlay;
    stack_.erase(it);
    // An overlay did not hide the panel under it, so nothing needs showing again; a panel taken
    // from lower down leaves the top as it is.
    if (wasTop && !overlay && !stack_.empty())
        if (GameObject* under = stack_.back().panel.Get()) under->SetActive(true);
    onChanged.Invoke();
}

bool ScreenStack::Back() {
    Prune();
    if (stack_.size() < 2) return false;
    Hide(stack_.back().panel.Get());
    return true;
}

void ScreenStack::Clear() {
    // Going through Hide reports each removal: three panels cleared to one give depth 2, then 1.
    Prune();
    while (stack_.size() > 1) Hide(stack_.back().panel.Get());
}

GameObject* ScreenStack::top() const {
    // A const method cannot prune, so empty entries are skipped here.
    for (auto it = stack_.rbegin(); it != stack_.rend(); ++it)
        if (GameObject* o = it->panel.Get()) return o;
    return nullptr;
}

int ScreenStack::depth() const {
    return static_cast<int>(
        std::count_if(stack_.begin(), stack_.end(), [](const Entry& e) { return e.panel; }));
}

void ScreenStack::Register(UiHandlers& handlers, const UiScreen& screen, const std::string& prefix) {
    // The handlers hold the stack by pointer: its owner (the screen's component) keeps it
    // as long as the widgets that call them.
    auto find = [screen](const std::string& name) {
        // The name is looked up when the handler runs, not at registration. A miss returns null,
        // which Show and Hide ignore.
        GameObject* o = screen.Find(name);
        if (!o) Log::Error(screen.origin() + ": the screen stack has no panel \"" + name + "\"");
        return o;
    };
    handlers.Add(prefix + ".Show", [this, find](const std::string& name) { Show(find(name)); });
    handlers.Add(prefix + ".ShowOver", [this, find](const std::string& name) { Show(find(name), true); });
    handlers.Add(prefix + ".Hide", [this, find](const std::string& name) { Hide(find(name)); });
    handlers.Add(prefix + ".Back", [this] { Back(); });
}

}  // namespace engine
