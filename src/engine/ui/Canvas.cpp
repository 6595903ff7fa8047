/*
 * Works out how many pixels a canvas unit covers and keeps the shared list of enabled canvases.
 * Enabling adds a canvas once; disabling or destroying it removes it, so the raw pointers don't
 * outlive their canvases. Roots() filters and sorts a fresh copy on each call.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Canvas::ComputeScale(const Vector2& screen) const {
    if (scaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.f;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
        return 1.f;
    if (expand) return std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
    const float m = Clamp01(matchWidthOrHeight);
    // Logarithms let opposite fits cancel: at twice the reference width and half its height they
    // are 1 and -1, so a match of 0.5 gives scale 1, where averaging the ratios would give 1.25.
    const float logW = std::log2(screen.x / referenceResolution.x);
    const float logH = std::log2(screen.y / referenceResolution.y);
    return std::exp2(Lerp(logW, logH, m));
}

void Canvas::Awake() {
    order_ = ++nextOrder_;
}

void Canvas::OnEnable() {
    if (std::find(enabled_.begin(), enabled_.end(), this) == enabled_.end()) enabled_.push_back(this);
}

void Canvas::OnDisable() {
    std::erase(enabled_, this);
}

Canvas::~Canvas() {
    std::erase(enabled_, this);
}

std::vector<Canvas*> Canvas::Roots() {
    std::vector<Canvas*> roots;
    for (Canvas* c : Canvas::Enabled()) {
        bool nested = false;
        for (const Transform* p = c->transform().parent(); p && !nested; p = p->parent())
            nested = p->gameObject().GetComponent<Canvas>() != nullptr;
        if (!nested && c->isActiveAndEnabled()) roots.push_back(c);
    }
    // Ties keep the list's order, so a canvas disabled and enabled again comes after its equals.
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    return roots;
}

}  // namespace engine
