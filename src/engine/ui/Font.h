// A UI typeface (DejaVu Sans, its bold weight, and the icon font, each read once at first
// use) and its glyph atlas: glyphs are
// rasterised on demand for each pixel size into one texture whose alpha is the coverage.
// The atlas starts small and doubles when it fills, up to `kAtlasSize`; full at that size it
// starts over. Either way `generation` tells users their glyphs moved.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

class Font {
public:
    struct Glyph {
        float advance = 0;       // pen movement in pixels
        Vector2 offset{0, 0};    // top-left of the bitmap from the pen on the baseline
        Vector2 size{0, 0};      // bitmap size in pixels (0 for blanks)
        Vector4 uv{0, 0, 0, 0};  // place in the atlas
    };

    // The engine's font; `ok()` is false (and an error was logged) when it cannot be read.
    static Font& Default();
    // The bold weight of the UI face (titles, buttons) and the icon font; each falls back to
    // the regular face when its file cannot be read.
    static Font& Bold();
    static Font& Icons();
    // Goes up whenever any font's atlas grows or starts over (the UI fills its frame again then).
    static uint64_t AnyGeneration() { return anyGeneration_; }
    // A font from TrueType bytes (tests, other faces).
    explicit Font(std::vector<unsigned char> ttf);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool ok() const { return ok_; }
    const Glyph& GetGlyph(uint32_t codepoint, int pixelSize);
    float Kerning(uint32_t left, uint32_t right, int pixelSize) const;
    float Ascent(int pixelSize) const;
    float Descent(int pixelSize) const;  // negative: below the baseline
    float LineHeight(int pixelSize) const;
    Texture& atlas() { return *atlas_; }
    uint64_t generation() const { return generation_; }

    // The atlas's first and largest side: a screen's glyphs mostly fit the first, and the
    // renderer keeps a copy of the atlas besides this one.
    static constexpr int kFirstAtlasSize = 256;
    static constexpr int kAtlasSize = 1024;
    static constexpr int kMaxPixelSize = 256;

private:
    void ResetAtlas();
    void GrowAtlas();
    float Scale(int pixelSize) const;

    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::vector<unsigned char> data_;
    bool ok_ = false;
    std::unique_ptr<Texture> atlas_;
    std::unordered_map<uint64_t, Glyph> glyphs_;
    // Kerning of each pair met so far, in font units: asking the font walks its tables.
    mutable std::unordered_map<uint64_t, int> kerning_;
    mutable std::vector<float> scales_;  // per pixel size, 0 until first asked
    int atlasSize_ = kFirstAtlasSize;
    int penX_ = 1, penY_ = 1, rowHeight_ = 0;
    uint64_t generation_ = 0;
    static inline uint64_t anyGeneration_ = 0;
    int ascent_ = 0, descent_ = 0, lineGap_ = 0;
};

}  // namespace engine
