/*
 * Turns the enabled canvases into one draw list per frame and finds the graphic under a point.
 * Layout sorts the root canvases and walks each tree to fill nodes_, then Fill lets those graphics
 * write into list_. BuildFrame runs the two in that order, at most once per frame number. Raycast
 * reads the same nodes_, so its answers reflect the last layout.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

UiSystem::UiSystem() {
    if (current_) Log::Error("a second UI system was created; the newest one draws");
    current_ = this;
}

UiSystem::~UiSystem() {
    // An older system destroyed after a newer one took over must not unregister the newer one.
    if (current_ == this) current_ = nullptr;
}

void UiSystem::SetScreenSize(int width, int height) {
    // A zero or negative size is ignored and the earlier setting stays.
    if (width > 0 && height > 0) screen_ = {static_cast<float>(width), static_cast<float>(height)};
}

Vector2 UiSystem::screenSize() const {
    if (screen_.x > 0 && screen_.y > 0) return screen_;
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

void UiSystem::Layout() {
    nodes_.clear();
    graphics_.clear();
    const Vector2 screen = screenSize();
    std::vector<Canvas*> roots;
    for (Canvas* c : Canvas::Enabled()) {
        if (!c->isActiveAndEnabled()) continue;
        const Transform* p = c->transform().parent();
        // Nested canvases are drawn as part of the root canvas above them.
        bool nested = false;
        // Any ancestor with a Canvas counts, enabled or not, so a canvas below a disabled one does
        // not become a root.
        for (; p && !nested; p = p->parent()) nested = p->gameObject().GetComponent<Canvas>() != nullptr;
        if (!nested) roots.push_back(c);
    }
    // Lower sortingOrder comes first and is drawn further back; on a tie the canvas created
    // earlier does.
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder
                                                  : a->creationOrder() < b->creationOrder();
    });
    for (Canvas* c : roots) {
        const float s = c->ComputeScale(screen);
        // Rectangles are in canvas units: a 1920 pixel wide screen at scale 2 gives a width of
        // 960, and Walk multiplies by the scale again for pixels.
        const UiRect full{0, 0, screen.x / s, screen.y / s};
        Walk(c->gameObject(), full, {1, 1}, s, Group{});
    }
}

// The group is passed by value, so a change made here reaches the object's descendants but not its
// siblings.
void UiSystem::Walk(GameObject& o, const UiRect& parent, const Vector2& scale, float canvasScale,
                    Group group) {
    if (!o.activeSelf() || o.IsDestroyPending()) return;
    // One pass over the object's components sorts out the few kinds the layout reads.
    Canvas* canvas = nullptr;
    RectTransform* rt = nullptr;
    // graphics_ is shared by the whole recursion; this object's entries start here. They become
    // nodes only after the loop, since a RectTransform or InputGroup may follow the graphic among
    // the components.
    const size_t firstGraphic = graphics_.size();
    for (const auto& c : o.components()) {
        Component* p = c.get();
        if (p->destroyPending()) continue;
        if (auto* g = ComponentCast<Graphic>(p)) {
            if (g->enabled()) graphics_.push_back(g);
        } else if (auto* r = ComponentCast<RectTransform>(p)) {
            if (!rt) rt = r;
        } else if (auto* ig = ComponentCast<InputGroup>(p)) {
            if (!ig->enabled()) continue;
            // Alpha multiplies down the tree: 0.5 inside 0.5 gives 0.25.
            group.alpha *= Clamp01(ig->alpha);
            group.blocks = ig->ignoreParentGroups ? ig->blocksRaycasts : (group.blocks && ig->blocksRaycasts);
        } else if (auto* cv = ComponentCast<Canvas>(p)) {
            if (!canvas) canvas = cv;
        }
    }
    // A disabled canvas drops its own graphics and its whole subtree.
    if (canvas && !canvas->enabled()) {
        graphics_.resize(firstGraphic);
        return;
    }
    UiRect rect = parent;
    Vector2 childScale = scale;
    if (rt) {
        rect = rt->Compute(parent, scale);
        rt->SetLayout(rect, canvasScale);
        const Vector3& ls = o.transform().localScale();
        childScale = scale * Vector2(ls.x, ls.y);
    }
    // Nodes are added before the children are walked, so children draw over their parent. With
    // canvasScale 2 and an accumulated y scale of 1.5, pixelScale is 3.
    for (size_t i = firstGraphic; i < graphics_.size(); ++i)
        nodes_.push_back({graphics_[i], rect.Scaled(canvasScale), canvasScale * childScale.y, group.alpha,
                          group.blocks, Ref<Graphic>(graphics_[i])});
    graphics_.resize(firstGraphic);
    for (Transform* child : o.transform().children())
        Walk(child->gameObject(), rect, childScale, canvasScale, group);
}

void UiSystem::Fill() {
    // Glyphs baked while filling can overflow an atlas and move; then fill once more.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Read before filling, so a change during this pass shows in the comparison below and
        // triggers the second pass.
        const uint64_t generation = Font::AnyGeneration();
        list_.Clear();
        for (const Node& n : nodes_) n.graphic->Populate(list_, n.screenRect, n.pixelScale, n.alpha);
        if (Font::AnyGeneration() == generation) break;
    }
}

const UiDrawList& UiSystem::BuildFrame() {
    const uint64_t frame = Time::frameCount();
    // builtFrame_ starts at 0, so built_ is needed to make a first call in frame 0 build.
    if (!built_ || builtFrame_ != frame) {
        Layout();
        Fill();
        built_ = true;
        builtFrame_ = frame;
    }
    return list_;
}

void UiSystem::Render() {
    // The renderer may have asked first this frame (both ask after LateUpdate); build once.
    BuildFrame();
    if (sink_) sink_(list_);
}

Graphic* UiSystem::Raycast(const Vector2& p) const {
    // Walks from front to back, so the first hit is the topmost. The graphic is reached through
    // its Ref, and its flags are checked now because it may have changed or gone since the layout.
    for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
        if (!it->blocksRaycasts || !it->screenRect.Contains(p)) continue;
        Graphic* g = it->ref.Get();
        if (g && g->raycastTarget && g->isActiveAndEnabled()) return g;
    }
    return nullptr;
}

}  // namespace engine
