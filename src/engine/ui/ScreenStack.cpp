/*
 * Keeps an ordered list of panels in which the last entry is the one on top, and switches panels
 * on and off as entries come and go. Show, Replace, Hide, Back and Clear first prune entries whose
 * panel was destroyed, so the indexes and sizes they use count live or deliberately empty entries.
 * Hide, Back and Clear take entries off through Remove, and listeners of onChanged run after the
 * list is updated.
 */
#include "engine/ui/ScreenStack.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/UiHandlers.h"
#include "engine/ui/UiScreen.h"

namespace engine {

void ScreenStack::Prune() {
    std::erase_if(stack_, [](const Entry& e) { return e.gone(); });
}

void ScreenStack::Show(GameObject* panel, bool overlay, std::any state) {
    if (!panel) return;
    Prune();
    // Erased before the push, so a panel has one entry at most: Show(A) on [A, B] leaves [B],
    // hides B and ends as [B, A].
    std::erase_if(stack_, [panel](const Entry& e) { return e.panel.Get() == panel; });
    if (!overlay && !stack_.empty())
        if (GameObject* under = stack_.back().panel.Get()) under->SetActive(false);
    stack_.push_back({Ref<GameObject>(panel), overlay, std::move(state)});
    panel->SetActive(true);
    onChanged.Invoke();
}

void ScreenStack::Replace(GameObject* panel, std::any state) {
    Prune();
    bool overlay = false;
    if (!stack_.empty()) {
        overlay = stack_.back().overlay;
        // A panel replacing itself is not switched off and on again.
        if (GameObject* old = stack_.back().panel.Get(); old && old != panel) old->SetActive(false);
        stack_.pop_back();
    }
    if (panel) std::erase_if(stack_, [panel](const Entry& e) { return e.panel.Get() == panel; });
    stack_.push_back({Ref<GameObject>(panel), overlay, std::move(state)});
    if (panel) panel->SetActive(true);
    onChanged.Invoke();
}

void ScreenStack::Remove(size_t i) {
    // Both are read before the erase, which shifts the entries. An overlay left the panel under it
    // active, so only a non-overlay needs it shown again.
    const bool wasTop = i + 1 == stack_.size();
    const bool overlay = stack_[i].overlay;
    if (GameObject* o = stack_[i].panel.Get()) o->SetActive(false);
    stack_.erase(stack_.begin() + static_cast<std::ptrdiff_t>(i));
    if (wasTop && !overlay && !stack_.empty())
        if (GameObject* under = stack_.back().panel.Get()) under->SetActive(true);
    onChanged.Invoke();
}

void ScreenStack::Hide(GameObject* panel) {
    if (!panel) return;
    Prune();
    panel->SetActive(false);
    // Tests before decrementing, so the unsigned index stops at 0 without wrapping.
    for (size_t i = stack_.size(); i-- > 0;)
        if (stack_[i].panel.Get() == panel) return Remove(i);
}

bool ScreenStack::Back() {
    Prune();
    if (stack_.size() < 2) return false;
    Remove(stack_.size() - 1);
    return true;
}

void ScreenStack::Clear() {
    Prune();
    while (stack_.size() > 1) Remove(stack_.size() - 1);
}

GameObject* ScreenStack::top() const {
    // Being const, this can't prune, so it steps over destroyed panels; an empty entry is not gone
    // and yields null.
    for (auto it = stack_.rbegin(); it != stack_.rend(); ++it)
        if (!it->gone()) return it->panel.Get();
    return nullptr;
}

int ScreenStack::depth() const {
    return static_cast<int>(
        std::count_if(stack_.begin(), stack_.end(), [](const Entry& e) { return !e.gone(); }));
}

void ScreenStack::Register(UiHandlers& handlers, const UiScreen& screen, const std::string& prefix) {
    // The handlers hold the stack by pointer: its owner (the screen's component) keeps it
    // as long as the widgets that call them.
    auto find = [screen](const std::string& name) {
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
