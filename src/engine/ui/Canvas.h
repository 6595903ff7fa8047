// The root of a screen's widget tree. Enabling and disabling the canvas shows and hides every
// widget below it (and stops them taking touches). The scale mode fits a layout authored for
// a reference resolution to any window size and aspect ratio.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Canvas : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1280, 720};
    // 0 fits the width, 1 the height, between them a blend (in log space).
    float matchWidthOrHeight = 0.5f;
    // Expand takes the smaller of the two fits instead, so the whole reference area is always
    // on screen and the canvas only grows (wider at 20:9, taller at 4:3): a layout that holds
    // at the reference aspect holds at every other.
    bool expand = false;
    // Used in constant pixel size mode.
    float scaleFactor = 1;
    // Canvases with a higher order are drawn over and take touches before lower ones.
    int sortingOrder = 0;

    // Pixels per canvas unit for a window of this size.
    float ComputeScale(const Vector2& screen) const;
    // Enabled canvases on active objects, in the order they were first enabled.
    static const std::vector<Canvas*>& Enabled() { return enabled_; }
    // The enabled canvases not nested in another, in drawing order (a nested one is walked
    // from its root).
    static std::vector<Canvas*> Roots();
    uint64_t creationOrder() const { return order_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    ~Canvas() override;

private:
    static inline std::vector<Canvas*> enabled_;
    static inline uint64_t nextOrder_ = 0;
    uint64_t order_ = 0;
};

}  // namespace engine
