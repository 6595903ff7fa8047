/*
 * Keeps the option strings and an index into them, and builds the open list out of ordinary
 * widgets on demand. Show creates a stretched blocker and a list of item buttons under the root
 * canvas, whose listeners call back into Hide and SetValue. Hide destroys both objects, and
 * whether list_ is set is the open state that clicks, submits and Show test.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

int Dropdown::Clamp(int index) const {
    if (options_.empty()) return 0;
    return std::clamp(index, 0, static_cast<int>(options_.size()) - 1);
}

void Dropdown::SetOptions(std::vector<std::string> options) {
    options_ = std::move(options);
    // A shorter list can move the index here without onValueChanged being sent.
    value_ = Clamp(value_);
    RefreshCaption();
}

void Dropdown::AddOptions(const std::vector<std::string>& options) {
    options_.insert(options_.end(), options.begin(), options.end());
    RefreshCaption();
}

void Dropdown::ClearOptions() {
    options_.clear();
    value_ = 0;
    RefreshCaption();
}

void Dropdown::SetValue(int index) {
    const int v = Clamp(index);
    if (v == value_) return;
    value_ = v;
    RefreshCaption();
    onValueChanged.Invoke(value_);
}

void Dropdown::SetValueWithoutNotify(int index) {
    value_ = Clamp(index);
    RefreshCaption();
}

void Dropdown::RefreshCaption() {
    if (Text* t = captionText.Get())
        t->SetText(options_.empty() ? std::string() : options_[static_cast<size_t>(value_)]);
}

void Dropdown::LateUpdate() {
    Selectable::LateUpdate();
    RefreshCaption();
}

void Dropdown::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    if (expanded())
        Hide();
    else
        Show();
}

void Dropdown::OnSubmit() {
    if (IsInteractable() && !expanded()) Show();
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    // The list hangs under the root canvas, so disabling this object alone would leave it on
    // screen.
    Hide();
}

void Dropdown::Show() {
    if (expanded() || options_.empty()) return;
    const RectTransform* own = GetComponent<RectTransform>();
    // The list goes on the root canvas, last, so it draws over every other widget.
    Transform* root = nullptr;
    // Goes on past the first canvas found, so nested canvases give the outermost one.
    for (Transform* t = &transform(); t; t = t->parent())
        if (t->gameObject().GetComponent<Canvas>()) root = t;
    if (!root || !own) return;
    const UiRect r = own->rect();
    // The listeners hold a Ref and test it, as their widgets are not children of this object.
    Ref<Dropdown> self(this);

    // Created before the list, so the list lies above it and takes its own clicks.
    GameObject* blocker = GameObject::Create("Blocker", root);
    blocker->AddComponent<RectTransform>()->Stretch();
    blocker->AddComponent<Image>()->color = Color::Clear();
    blocker->AddComponent<Button>()->onClick.AddListener([self] {
        if (Dropdown* d = self.Get()) d->Hide();
    });
    blocker_ = blocker;

    GameObject* list = GameObject::Create("Dropdown List", root);
    auto* lrt = list->AddComponent<RectTransform>();
    lrt->pivot = {0, 0};
    // Hangs from the bottom-left corner; five options at the default height of 40 make it 200
    // tall.
    lrt->Place({0, 0}, {r.x, r.yMax()}, {r.width, itemHeight * static_cast<float>(options_.size())});
    list->AddComponent<Image>()->color = listColor;
    list_ = list;
    for (size_t i = 0; i < options_.size(); ++i) {
        GameObject* item = GameObject::Create("Item " + std::to_string(i), &list->transform());
        auto* irt = item->AddComponent<RectTransform>();
        irt->anchorMin = {0, 0};
        irt->anchorMax = {1, 0};
        irt->pivot = {0, 0};
        // The anchors span the parent's width, so a width delta of zero means full width.
        irt->sizeDelta = {0, itemHeight};
        irt->SetAnchoredPosition({0, itemHeight * static_cast<float>(i)});
        auto* img = item->AddComponent<Image>();
        img->color = static_cast<int>(i) == value_ ? Color{0.8f, 0.85f, 1, 1} : listColor;
        const int index = static_cast<int>(i);
        item->AddComponent<Button>()->onClick.AddListener([self, index] {
            if (Dropdown* d = self.Get()) {
                // Closing first lets onValueChanged listeners see expanded() as false.
                d->Hide();
                d->SetValue(index);
            }
        });
        GameObject* label = GameObject::Create("Item Label", &item->transform());
        label->AddComponent<RectTransform>()->Stretch(8);
        auto* text = label->AddComponent<Text>();
        text->SetText(options_[i]);
        text->fontSize = itemFontSize;
        text->color = textColor;
        text->alignment = TextAnchor::MiddleLeft;
        text->wrap = false;
    }
}

void Dropdown::Hide() {
    if (GameObject* l = list_.Get()) GameObject::Destroy(l);
    if (GameObject* b = blocker_.Get()) GameObject::Destroy(b);
    // Clearing the references makes expanded() false at once, whenever the destruction takes
    // effect.
    list_.Reset();
    blocker_.Reset();
}

}  // namespace engine
