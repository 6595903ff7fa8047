// Base of the widgets that draw (Image, Text): a colour, whether touches stop at it, and the
// call that turns it into triangles of the frame's UI draw list.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Graphic : public Component {
public:
    Color color = Color::White();
    // Touches that land on it stop here (and reach the nearest widget that handles them).
    bool raycastTarget = true;
    // Multiplied into the colour; a selectable's tint transition sets it.
    Color tint = Color::White();

    // Adds this graphic in `screenRect` (window pixels); `pixelScale` is pixels per canvas
    // unit of the widget, `alpha` the fade of its input groups.
    virtual void Populate(UiDrawList& list, const UiRect& screenRect, float pixelScale, float alpha) = 0;

    // Colour with tint and group fade applied.
    Color DrawColor(float alpha) const {
        return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * alpha};
    }
};

}  // namespace engine
