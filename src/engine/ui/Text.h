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
    // The glyph quads of the last layout, kept while the text, rectangle, size, font and its
    // atlas stay the same: a label that does not change costs its quads' copy alone.
    struct Quad {
        Vector2 position, size;
        Vector4 uv;
    };
    struct Geometry {
        std::string text;
        UiRect rect;
        int pixelSize = 0;
        TextAnchor alignment = TextAnchor::UpperLeft;
        bool wrap = true;
        float lineSpacing = 1;
        const Font* font = nullptr;
        uint64_t fontGeneration = 0;
        bool valid = false;
        std::vector<Quad> quads;
    };
    bool GeometryMatches(const UiRect& rect, int pixelSize, const Font& font) const;
    void BuildGeometry(const UiRect& rect, int pixelSize, Font& font);

    std::string text_;
    Geometry geometry_;
};

// Decodes UTF-8; invalid bytes become U+FFFD.
std::u32string DecodeUtf8(const std::string& s);

}  // namespace engine
