/*
 * Positions the active children of a rectangle as a row, a column or a grid by rewriting their
 * anchors, sizes and positions. Arrange collects the children, measures the whole block, lets
 * BlockStart find where it begins relative to an anchor, and then steps through the items.
 * PlaceAxis and StretchAxis each handle a single axis, so the same code serves rows and columns
 * with the axes swapped.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// Anchor fraction and the offset from it that puts a block of `length` at `a` between
// paddings `lo` and `hi`.
float AnchorOf(LayoutGroup::Align a) {
    // Stretch falls to 0 here, like Start.
    return a == LayoutGroup::Align::Center ? 0.5f : a == LayoutGroup::Align::End ? 1.f : 0.f;
}
float BlockStart(LayoutGroup::Align a, float length, float lo, float hi) {
    switch (a) {
        case LayoutGroup::Align::Center:
            // Centres the block in the space the paddings leave: length 100 with paddings 10 and
            // 30 gives -60. In a parent 300 wide it then runs from 90 to 190, the middle of 10 to
            // 270.
            return -length * 0.5f + (lo - hi) * 0.5f;
        case LayoutGroup::Align::End:
            return -hi - length;
        default:
            return lo;
    }
}

// Puts `rt` with its top-left at `offset` from the anchor point along one axis (0: x, 1: y).
void PlaceAxis(RectTransform& rt, int axis, float anchor, float offset, float size) {
    // Read first and written back whole, so the other axis keeps its position. The position refers
    // to the pivot: offset 10, size 40 and pivot 0.5 give 30.
    Vector2 pos = rt.anchoredPosition();
    (axis == 0 ? rt.anchorMin.x : rt.anchorMin.y) = anchor;
    (axis == 0 ? rt.anchorMax.x : rt.anchorMax.y) = anchor;
    (axis == 0 ? rt.sizeDelta.x : rt.sizeDelta.y) = size;
    (axis == 0 ? pos.x : pos.y) = offset + size * (axis == 0 ? rt.pivot.x : rt.pivot.y);
    rt.SetAnchoredPosition(pos);
}

// Fills the parent across `axis` between the paddings.
void StretchAxis(RectTransform& rt, int axis, float lo, float hi) {
    Vector2 pos = rt.anchoredPosition();
    (axis == 0 ? rt.anchorMin.x : rt.anchorMin.y) = 0;
    (axis == 0 ? rt.anchorMax.x : rt.anchorMax.y) = 1;
    (axis == 0 ? rt.sizeDelta.x : rt.sizeDelta.y) = -(lo + hi);
    // With the anchors at both edges, sizeDelta is the difference from the parent's size. Paddings
    // 10 and 30 give -40, and a pivot of 0.5 gives position -10, as the wider far padding pushes
    // the centre back.
    const float p = axis == 0 ? rt.pivot.x : rt.pivot.y;
    (axis == 0 ? pos.x : pos.y) = lo + (-(lo + hi)) * p;
    rt.SetAnchoredPosition(pos);
}

float Along(const Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
}  // namespace

void LayoutGroup::Arrange() {
    std::vector<RectTransform*> items;
    for (Transform* c : transform().children())
        if (c->gameObject().activeSelf())
            if (auto* rt = c->gameObject().GetComponent<RectTransform>()) items.push_back(rt);
    if (items.empty()) return;
    const float padLo[2] = {padding.x, padding.y}, padHi[2] = {padding.z, padding.w};

    if (type == Type::Grid) {
        const int cols = std::max(1, columns);
        // Rounds up, so a partly filled last row counts: 7 items in 3 columns make 3 rows.
        const int rows = (static_cast<int>(items.size()) + cols - 1) / cols;
        // If either side of the cell is not positive, both sides grow to the largest child; a side
        // that was set then acts as a minimum.
        Vector2 c = cell;
        if (c.x <= 0 || c.y <= 0)
            for (RectTransform* rt : items)
                c = {std::max(c.x, rt->sizeDelta.x), std::max(c.y, rt->sizeDelta.y)};
        const float w = static_cast<float>(cols) * c.x + static_cast<float>(cols - 1) * spacing.x;
        const float h = static_cast<float>(rows) * c.y + static_cast<float>(rows - 1) * spacing.y;
        // Grid items always take the cell size, so Stretch has no meaning of its own here and
        // packs from the start.
        const Align ax = justify == Align::Stretch ? Align::Start : justify;
        const Align ay = align == Align::Stretch ? Align::Start : align;
        const float x0 = BlockStart(ax, w, padLo[0], padHi[0]), y0 = BlockStart(ay, h, padLo[1], padHi[1]);
        for (size_t i = 0; i < items.size(); ++i) {
            const int col = static_cast<int>(i) % cols, row = static_cast<int>(i) / cols;
            PlaceAxis(*items[i], 0, AnchorOf(ax), x0 + static_cast<float>(col) * (c.x + spacing.x), c.x);
            PlaceAxis(*items[i], 1, AnchorOf(ay), y0 + static_cast<float>(row) * (c.y + spacing.y), c.y);
        }
        return;
    }

    const int main = type == Type::Row ? 0 : 1, cross = 1 - main;
    const float gap = Along(spacing, main);
    float total = 0;
    for (RectTransform* rt : items) total += Along(rt->sizeDelta, main);
    // There is one gap fewer than items; the early return for an empty list keeps this unsigned
    // subtraction from wrapping.
    total += gap * static_cast<float>(items.size() - 1);
    const Align j = justify == Align::Stretch ? Align::Start : justify;
    // Every item shares the block's anchor and `at` runs on from this start, so the items keep
    // together when the parent is resized.
    float at = BlockStart(j, total, padLo[main], padHi[main]);
    for (RectTransform* rt : items) {
        const float len = Along(rt->sizeDelta, main);
        PlaceAxis(*rt, main, AnchorOf(j), at, len);
        at += len + gap;
        if (align == Align::Stretch) {
            StretchAxis(*rt, cross, padLo[cross], padHi[cross]);
        } else {
            // Across the line each item is aligned by its own size, not as part of a block.
            const float size = Along(rt->sizeDelta, cross);
            PlaceAxis(*rt, cross, AnchorOf(align), BlockStart(align, size, padLo[cross], padHi[cross]), size);
        }
    }
}

}  // namespace engine
