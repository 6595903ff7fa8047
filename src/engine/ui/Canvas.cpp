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

}  // namespace engine
