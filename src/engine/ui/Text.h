// A text label: UTF-8 text in the UI font, with size, colour, alignment inside its rectangle,
// and word wrapping at the rectangle's width.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/Graphic.h"

namespace engine {

class Font;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    const std::string& text() const { return text_; }
    void SetText(std::string t) { text_ = std::move(t); }
    // Canvas units (scaled with the canvas like every size).
    int fontSize = 24;
    TextAnchor alignment = TextAnchor::UpperLeft;
    // Breaks lines at spaces (or inside a word longer than the line) to stay within the width.
    bool wrap = true;
    float lineSpacing = 1;
    // The face it is drawn in (the bold weight, the icon font); null: the regular UI face.
    Font* font = nullptr;

    struct Line {
        std::u32string text;
        float width = 0;  // pixels
    };
    // The lines the text breaks into at this pixel size within `maxWidth` pixels (<= 0: no limit).
    std::vector<Line> BreakLines(int pixelSize, float maxWidth) const;
    // Width and height in canvas units the text needs on one line per paragraph.
    Vector2 PreferredSize() const;

    void Populate(UiDrawList& list, const UiRect& screenRect, float pixelScale, float alpha) override;

private:
    Font& face() const;
    std::string text_;
};

// Decodes UTF-8; invalid bytes become U+FFFD.
std::u32string DecodeUtf8(const std::string& s);

}  // namespace engine
