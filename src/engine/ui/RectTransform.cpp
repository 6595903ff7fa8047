/*
 * Converts between two descriptions of a widget's box, its edges or its pivot position plus size,
 * and resolves them against a parent rectangle. The position lives in the transform's local x and
 * y, the rest in fields here. Setters change these inputs; the stored rect_ moves when SetLayout
 * is called.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"

namespace engine {

Vector2 RectTransform::anchoredPosition() const {
    const Vector3& p = transform().localPosition();
    return {p.x, p.y};
}

void RectTransform::SetAnchoredPosition(const Vector2& p) {
    const Vector3& old = transform().localPosition();
    transform().SetLocalPosition({p.x, p.y, old.z});
}

Vector2 RectTransform::offsetMin() const {
    return anchoredPosition() - sizeDelta * pivot;
}
Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + sizeDelta * (Vector2(1, 1) - pivot);
}

void RectTransform::SetOffsets(const Vector2& min, const Vector2& max) {
    sizeDelta = max - min;
    // The size must be set first, because the pivot's position is measured from it.
    SetAnchoredPosition(min + sizeDelta * pivot);
}

void RectTransform::Stretch(float inset) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    SetOffsets({inset, inset}, {-inset, -inset});
}

void RectTransform::Place(const Vector2& anchor, const Vector2& position, const Vector2& size) {
    anchorMin = anchorMax = anchor;
    sizeDelta = size;
    SetAnchoredPosition(position);
}

UiRect RectTransform::Compute(const UiRect& parent, const Vector2& inheritedScale) const {
    const Vector3& s3 = transform().localScale();
    const Vector2 own{s3.x, s3.y};
    const Vector2 pos = anchoredPosition() * inheritedScale;
    UiRect r;
    const float spanX = (anchorMax.x - anchorMin.x) * parent.width;
    const float spanY = (anchorMax.y - anchorMin.y) * parent.height;
    // The pivot is placed before the size is scaled, so the widget's own scale grows it around the
    // pivot. A parent 200 wide at x 0, anchors 0 to 1, pivot 0.5 and inset 10 give pivot 100,
    // width 180 and x 10; at own scale 2 the width is 360 and x is -80.
    const float pivotX = parent.x + anchorMin.x * parent.width + spanX * pivot.x + pos.x;
    const float pivotY = parent.y + anchorMin.y * parent.height + spanY * pivot.y + pos.y;
    r.width = (spanX + sizeDelta.x * inheritedScale.x) * own.x;
    r.height = (spanY + sizeDelta.y * inheritedScale.y) * own.y;
    r.x = pivotX - r.width * pivot.x;
    r.y = pivotY - r.height * pivot.y;
    return r;
}

}  // namespace engine
