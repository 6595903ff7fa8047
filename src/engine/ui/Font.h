// A UI typeface (DejaVu Sans, its bold weight, and the icon font, each read once at first
// use) and its glyph atlas: glyphs are
// rasterised on demand for each pixel size into one texture whose alpha is the coverage.
// When the atlas fills up it starts over, and `generation` tells users their glyphs moved.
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
    // Goes up whenever any font's atlas starts over (the UI fills its frame again then).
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

    static constexpr int kAtlasSize = 1024;
    static constexpr int kMaxPixelSize = 256;

private:
    void ResetAtlas();
    float Scale(int pixelSize) const;

    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::vector<unsigned char> data_;
    bool ok_ = false;
    std::unique_ptr<Texture> atlas_;
    std::unordered_map<uint64_t, Glyph> glyphs_;
    int penX_ = 1, penY_ = 1, rowHeight_ = 0;
    uint64_t generation_ = 0;
    static inline uint64_t anyGeneration_ = 0;
    int ascent_ = 0, descent_ = 0, lineGap_ = 0;
};

}  // namespace engine
