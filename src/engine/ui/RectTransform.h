// Where a widget sits inside its parent's rectangle: anchors (fractions of the parent, 0,0 at
// its top-left and 1,1 at its bottom-right), a pivot (fraction of the widget's own size), the
// anchored position (the object's local position x, y, so animator position tweens move it)
// and the size beyond the anchors' span. The UI system computes the resulting rectangles.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/UiRect.h"

namespace engine {

class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100, 100};

    // Offset of the pivot from the anchors' reference point, in canvas units (y down).
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(const Vector2& p);
    // Edges relative to the anchors: offsetMin is the top-left corner, offsetMax the bottom-right.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsets(const Vector2& min, const Vector2& max);
    // Fills the parent: anchors 0..1 with the given inset on every side.
    void Stretch(float inset = 0);
    // A fixed-size widget anchored at one point of the parent.
    void Place(const Vector2& anchor, const Vector2& position, const Vector2& size);

    // The rectangle inside `parent` (both in canvas units); `inheritedScale` is the parents' scale.
    UiRect Compute(const UiRect& parent, const Vector2& inheritedScale) const;

    // Last layout: rectangle in canvas units, in window pixels, and the canvas's scale factor.
    const UiRect& rect() const { return rect_; }
    UiRect screenRect() const { return rect_.Scaled(canvasScale_); }
    float canvasScale() const { return canvasScale_; }
    bool laidOut() const { return laidOut_; }
    // Called by the UI system's layout pass.
    void SetLayout(const UiRect& rect, float canvasScale) {
        rect_ = rect;
        canvasScale_ = canvasScale;
        laidOut_ = true;
    }

private:
    UiRect rect_;
    float canvasScale_ = 1;
    bool laidOut_ = false;
};

}  // namespace engine
