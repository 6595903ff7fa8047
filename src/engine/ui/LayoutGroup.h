// Places a container's active children in a row, a column or a grid, with spacing, padding
// and alignment, so a layout says "a row of buttons 20 apart" rather than each position.
// It works through the children's anchors, pivots and positions, so the result holds at any
// parent size; call Arrange again after showing, hiding, adding or resizing children.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class LayoutGroup : public Component {
public:
    enum class Type { Row, Column, Grid };
    // Start is the left (rows) or top (columns); Stretch fills the cross axis.
    enum class Align { Start, Center, End, Stretch };

    Type type = Type::Row;
    Vector2 spacing{0, 0};
    Vector4 padding{0, 0, 0, 0};   // left, top, right, bottom
    Align justify = Align::Start;  // along the main axis (grids: horizontally)
    Align align = Align::Start;    // across it (grids: vertically)
    int columns = 1;               // grids
    Vector2 cell{0, 0};            // grids: cell size; zero takes each child's own size

    // Sets each active child's rectangle; inactive children keep theirs and take no room.
    void Arrange();
};

}  // namespace engine
