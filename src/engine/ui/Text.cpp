/*
 * Turns UTF-8 text into positioned glyph quads. DecodeUtf8 yields code points, BreakLines splits
 * them into measured lines, and Populate aligns those lines in the rectangle and adds the quads.
 * PreferredSize uses the same line breaking without a width limit. Measuring and drawing add
 * advances and kerning in the same way, so the alignment fits what is drawn.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Font.h"

namespace engine {

std::u32string DecodeUtf8(const std::string& s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        int n = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            // The lead byte gives the number n of continuation bytes and the top bits of the code
            // point. For C3 A9, n is 1 and cp starts as 3; adding the low six bits 0x29 makes
            // 0xE9.
            n = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            n = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            n = 3;
            cp = c & 0x07;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The last continuation byte sits at i + n, so this keeps the loop below inside the
        // string.
        if (i + static_cast<size_t>(n) >= s.size()) {  // cut short at the end
            out.push_back(0xFFFD);
            break;
        }
        bool bad = false;
        for (int k = 1; k <= n; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((cc & 0xC0) != 0x80) {
                bad = true;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Surrogates and values above 0x10FFFF are not valid characters, even when the byte
        // pattern fits.
        if (bad || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            // Skipping just the lead byte lets decoding pick up at the next one: C3 41 gives
            // U+FFFD, then A.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(n) + 1;
    }
    return out;
}

namespace {
int PixelSize(int fontSize, float scale) {
    const float px = static_cast<float>(fontSize) * scale;
    // Written as a negation so that a NaN scale also gives 0, which callers take as nothing to
    // draw.
    if (!(px >= 1.f)) return 0;
    return std::min(Font::kMaxPixelSize, static_cast<int>(std::lround(px)));
}

float Advance(Font& font, const std::u32string& s, size_t from, size_t to, int px) {
    float w = 0;
    for (size_t i = from; i < to; ++i) {
        w += font.GetGlyph(s[i], px).advance;
        // Kerning belongs to a pair, so none is added after the last glyph of the range.
        if (i + 1 < to) w += font.Kerning(s[i], s[i + 1], px);
    }
    return w;
}
}  // namespace

Font& Text::face() const {
    return font ? *font : Font::Default();
}

std::vector<Text::Line> Text::BreakLines(int px, float maxWidth) const {
    std::vector<Line> lines;
    Font& font = face();
    if (px <= 0) return lines;
    const std::u32string all = DecodeUtf8(text_);
    size_t start = 0;
    // The <= lets a start at the very end through, so empty text gives one empty line and "a\n"
    // gives two lines.
    while (start <= all.size()) {
        size_t end = all.find(U'\n', start);
        if (end == std::u32string::npos) end = all.size();
        const std::u32string para = all.substr(start, end - start);
        if (!wrap || maxWidth <= 0) {
            lines.push_back({para, Advance(font, para, 0, para.size(), px)});
        } else {
            // Greedy: take words while they fit; a word wider than the line is cut where it must be.
            size_t i = 0;
            if (para.empty()) lines.push_back({U"", 0});
            while (i < para.size()) {
                size_t lineEnd = i;
                size_t lastBreak = std::u32string::npos;
                float running = 0;
                for (size_t k = i; k < para.size(); ++k) {
                    if (k > i) running += font.Kerning(para[k - 1], para[k], px);
                    running += font.GetGlyph(para[k], px).advance;
                    const float w = running;
                    // The k > i test accepts the first glyph however wide it is, so each line
                    // takes at least one character and the outer loop advances.
                    if (w > maxWidth && k > i) break;
                    if (para[k] == U' ') lastBreak = k;
                    lineEnd = k + 1;
                }
                // The line stopped inside a word, so it goes back to the last space if it has one.
                // With glyphs 10 wide, no kerning and a limit of 70, "ab cd ef" stops at index 7,
                // goes back to 6 and gives "ab cd", then "ef". When the next character is a space,
                // the word already ended and the line stands.
                if (lineEnd < para.size() && lastBreak != std::u32string::npos && para[lineEnd] != U' ') {
                    lineEnd = lastBreak + 1;  // break after the last space
                }
                // Spaces at the break are left out of the line and its width, or they would push
                // centred and right-aligned text to the left.
                size_t visibleEnd = lineEnd;
                while (visibleEnd > i && para[visibleEnd - 1] == U' ') --visibleEnd;
                std::u32string line = para.substr(i, visibleEnd - i);
                lines.push_back({line, Advance(font, para, i, visibleEnd, px)});
                i = lineEnd;
                while (i < para.size() && para[i] == U' ') ++i;
            }
        }
        // Ends here rather than at the loop test, which would accept the end position again and
        // add an extra line.
        if (end == all.size()) break;
        start = end + 1;
    }
    return lines;
}

Vector2 Text::PreferredSize() const {
    // Measures at one pixel per canvas unit, so the result needs no scaling back.
    const int px = std::clamp(fontSize, 1, Font::kMaxPixelSize);
    float w = 0;
    const auto lines = BreakLines(px, 0);
    for (const auto& l : lines) w = std::max(w, l.width);
    const float lineH = face().LineHeight(px) * lineSpacing;
    return {w, lineH * static_cast<float>(lines.size())};
}

void Text::Populate(UiDrawList& list, const UiRect& r, float pixelScale, float alpha) {
    const Color c = DrawColor(alpha);
    Font& font = face();
    const int px = PixelSize(fontSize, pixelScale);
    if (c.a <= 0 || px <= 0 || text_.empty() || !font.ok()) return;
    // The rectangle and the glyph advances are both in pixels here, so they compare directly.
    const auto lines = BreakLines(px, r.width);
    const float lineH = font.LineHeight(px) * lineSpacing;
    const float total = lineH * static_cast<float>(lines.size());
    const int a = static_cast<int>(alignment);
    // Relies on TextAnchor listing three columns per row: MiddleRight is 5, giving column 2 and
    // row 1. Reordering the enum would break the alignment.
    const int col = a % 3, row = a / 3;
    float y = r.y;
    // Text taller than the rectangle gives a negative offset and runs over equally at top and
    // bottom.
    if (row == 1) y = r.y + (r.height - total) * 0.5f;
    if (row == 2) y = r.yMax() - total;
    const float ascent = font.Ascent(px);
    for (const Line& line : lines) {
        float x = r.x;
        if (col == 1) x = r.x + (r.width - line.width) * 0.5f;
        if (col == 2) x = r.xMax() - line.width;
        x = std::round(x);
        // The baseline is rounded to a whole pixel but y is not, so rounding errors do not add up
        // from line to line.
        const float baseline = std::round(y + ascent);
        for (size_t i = 0; i < line.text.size(); ++i) {
            const Font::Glyph g = font.GetGlyph(line.text[i], px);
            // A glyph without width, such as a space, draws no quad but still moves x on.
            if (g.size.x > 0)
                list.AddQuad({x + g.offset.x, baseline + g.offset.y}, g.size, c, &font.atlas(), g.uv, true);
            x += g.advance;
            if (i + 1 < line.text.size()) x += font.Kerning(line.text[i], line.text[i + 1], px);
        }
        y += lineH;
    }
}

}  // namespace engine
