/*
 * Paints short texts into RGBA textures on the CPU, using letter coverage read from the font's
 * atlas. DisplayTexture measures with TextWidth, shrinks the size until the line fits, then gives
 * BlendText the pen and the baseline from CentredBaseline. Measuring and blending must use the
 * same size and glyph advances, or the text drifts off centre.
 */
#include "content/SignLetters.h"

#include <algorithm>
#include <cctype>

#include "engine/ui/Font.h"

namespace content {

// At the default height of 40 the size starts at 30 and drops until the text is at most 244 pixels
// wide. A text still too wide at size 8 can get a negative pen, so both ends are cut alike.
std::shared_ptr<engine::Texture> DisplayTexture(const std::string& text, int height) {
    constexpr int kWidth = 256;
    height = std::clamp(height, 8, 128);
    auto tex = std::make_shared<engine::Texture>(kWidth, height);
    auto& px = tex->pixels();
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = px[i + 1] = px[i + 2] = 12;
        px[i + 3] = 255;
    }
    engine::Font& font = engine::Font::Bold();
    if (!font.ok()) {
        tex->MarkChanged();
        return tex;
    }
    std::string caps = text;
    for (char& c : caps) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The largest size that fits the width with a margin, at most most of the height.
    int size = std::max(8, height * 3 / 4);
    while (size > 8 && TextWidth(caps, size) > static_cast<float>(kWidth - 12)) --size;
    const float pen = (static_cast<float>(kWidth) - TextWidth(caps, size)) / 2;
    const uint8_t ink[3] = {255, 176, 32};
    BlendText(*tex, caps, pen, CentredBaseline(static_cast<float>(height) / 2, size), size, ink);
    tex->MarkChanged();
    return tex;
}

float TextWidth(const std::string& text, int size) {
    engine::Font& font = engine::Font::Bold();
    if (!font.ok()) return 0;
    float width = 0;
    for (char c : text) width += font.GetGlyph(static_cast<unsigned char>(c), size).advance;
    return width;
}

// With an ascent of 22 and a descent of -6 the baseline lies 8 below `cy`, so the letters reach 14
// above and 14 below it.
float CentredBaseline(float cy, int size) {
    engine::Font& font = engine::Font::Bold();
    return cy + (font.Ascent(size) + font.Descent(size)) / 2;
}

void BlendText(engine::Texture& t, const std::string& text, float pen, float baseline, int size, const uint8_t rgb[3]) {
    engine::Font& font = engine::Font::Bold();
    if (!font.ok()) return;
    auto& px = t.pixels();
    for (char c : text) {
        const engine::Font::Glyph& g = font.GetGlyph(static_cast<unsigned char>(c), size);
        // Read at once: a later glyph may move the atlas.
        const engine::Texture& atlas = font.atlas();
        const int ax = static_cast<int>(g.uv.x * static_cast<float>(atlas.width()) + 0.5f);
        const int ay = static_cast<int>(g.uv.y * static_cast<float>(atlas.height()) + 0.5f);
        const int gx = static_cast<int>(pen + g.offset.x), gy = static_cast<int>(baseline + g.offset.y);
        for (int y = 0; y < static_cast<int>(g.size.y); ++y)
            for (int x = 0; x < static_cast<int>(g.size.x); ++x) {
                const int tx = gx + x, ty = gy + y;
                if (tx < 0 || ty < 0 || tx >= t.width() || ty >= t.height()) continue;
                const float a = atlas.pixels()[static_cast<size_t>(ay + y) * static_cast<size_t>(atlas.width()) +
                                               static_cast<size_t>(ax + x)] / 255.f;
                uint8_t* p = &px[(static_cast<size_t>(ty) * static_cast<size_t>(t.width()) + static_cast<size_t>(tx)) * 4];
                // Alpha is left alone. Ink 255 over 12 at coverage 128 gives 12 + 243 * 0.502,
                // stored as 133.
                for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>(p[k] + (rgb[k] - p[k]) * a);
            }
        // The pen keeps its fraction, so cutting glyph positions to whole pixels adds up no error.
        pen += g.advance;
    }
}

}  // namespace content
