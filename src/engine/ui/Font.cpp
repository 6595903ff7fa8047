/*
 * Loads TrueType faces through stb_truetype and rasterises glyphs on first use into a coverage
 * atlas. GetGlyph caches each glyph by code point and pixel size, placing new ones left to right
 * in rows. When room runs out the atlas first grows, up to kAtlasSize, and after that is emptied
 * and refilled. Both change texture coordinates already handed out, so both raise the generation
 * counters, and holders of glyphs must fetch them again when those change.
 */
#include "engine/ui/Font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/core/Log.h"

namespace engine {

struct Font::Impl {
    stbtt_fontinfo info{};
};

namespace {
// In one read: a face is read while the first frame is made.
std::vector<unsigned char> ReadFile(const std::string& path) {
    // Opened at the end so that tellg gives the size; an empty or unreadable file yields an empty
    // vector.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return {};
    const std::streamoff size = in.tellg();
    if (size <= 0) return {};
    std::vector<unsigned char> data(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(data.data()), size)) return {};
    return data;
}
}  // namespace

Font& Font::Default() {
    static Font font(ReadFile(COACHWAY_FONT_PATH));
    static bool reported = false;
    if (!font.ok() && !reported) {
        reported = true;
        Log::Error(std::string("cannot read the UI font ") + COACHWAY_FONT_PATH + "; texts stay blank");
    }
    return font;
}

namespace {
// Callers keep the result in a static, so a missing face is read and reported once, and they then
// share the default face.
Font& Face(const char* path, const char* what) {
    // Leaked on purpose, like the default face's static: no atlas texture outlives the object
    // registry at exit.
    auto* font = new Font(ReadFile(path));
    if (!font->ok()) {
        Log::Error(std::string("cannot read the ") + what + " " + path + "; using the regular face");
        return Font::Default();
    }
    return *font;
}
}  // namespace

Font& Font::Bold() {
    static Font& font = Face(COACHWAY_BOLD_FONT_PATH, "bold UI font");
    return font;
}

Font& Font::Icons() {
    static Font& font = Face(COACHWAY_ICON_FONT_PATH, "icon font");
    return font;
}

// The parser keeps pointing into the font bytes, so data_ has to live unchanged as long as impl_
// is used.
Font::Font(std::vector<unsigned char> ttf) : impl_(std::make_unique<Impl>()), data_(std::move(ttf)) {
    atlas_ = std::make_unique<Texture>(atlasSize_, atlasSize_, /*alphaOnly=*/true);
    atlas_->SetName("font atlas");
    // Returning early here or below leaves a usable object with a blank atlas, whose glyphs are
    // empty.
    if (data_.size() < 12) return;
    const int offset = stbtt_GetFontOffsetForIndex(data_.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&impl_->info, data_.data(), offset)) return;
    stbtt_GetFontVMetrics(&impl_->info, &ascent_, &descent_, &lineGap_);
    ok_ = true;
    ResetAtlas();
}

Font::~Font() = default;

float Font::Scale(int pixelSize) const {
    if (!ok_) return 0.f;
    if (pixelSize < 1 || pixelSize > kMaxPixelSize)
        return stbtt_ScaleForPixelHeight(&impl_->info, static_cast<float>(pixelSize));
    // One extra slot, so that kMaxPixelSize itself is a valid index. A zero entry means not worked
    // out yet.
    if (scales_.empty()) scales_.assign(kMaxPixelSize + 1, 0.f);
    float& s = scales_[static_cast<size_t>(pixelSize)];
    if (s == 0.f) s = stbtt_ScaleForPixelHeight(&impl_->info, static_cast<float>(pixelSize));
    return s;
}

float Font::Ascent(int pixelSize) const {
    return static_cast<float>(ascent_) * Scale(pixelSize);
}
float Font::Descent(int pixelSize) const {
    return static_cast<float>(descent_) * Scale(pixelSize);
}
float Font::LineHeight(int pixelSize) const {
    // Descent is negative below the baseline, so subtracting it adds: 800, -200 and a gap of 100
    // give 1100 font units.
    return static_cast<float>(ascent_ - descent_ + lineGap_) * Scale(pixelSize);
}

float Font::Kerning(uint32_t left, uint32_t right, int pixelSize) const {
    if (!ok_) return 0;
    // Both code points share one key, and the value is kept in unscaled font units, so one entry
    // serves every pixel size.
    const uint64_t key = (static_cast<uint64_t>(left) << 32) | right;
    auto it = kerning_.find(key);
    if (it == kerning_.end())
        it = kerning_
                 .emplace(key, stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(left),
                                                             static_cast<int>(right)))
                 .first;
    return it->second == 0 ? 0.f : static_cast<float>(it->second) * Scale(pixelSize);
}

void Font::ResetAtlas() {
    // References returned by GetGlyph end here.
    glyphs_.clear();
    // Coverage only: the renderer samples it as white with this alpha.
    std::fill(atlas_->pixels().begin(), atlas_->pixels().end(), 0);
    atlas_->MarkChanged();
    // Starts one pixel in, leaving an empty border at the top and left.
    penX_ = penY_ = 1;
    rowHeight_ = 0;
    ++generation_;
    ++anyGeneration_;
}

void Font::GrowAtlas() {
    const int old = atlasSize_;
    atlasSize_ = std::min(old * 2, kAtlasSize);
    // Taken out before Resize, which refills the pixels with zeros. The rows are then copied one
    // by one because the row length changes.
    std::vector<uint8_t> kept = std::move(atlas_->pixels());
    atlas_->Resize(atlasSize_, atlasSize_);
    auto& px = atlas_->pixels();
    for (int y = 0; y < old; ++y)
        std::copy_n(kept.begin() + static_cast<std::ptrdiff_t>(y) * old, old,
                    px.begin() + static_cast<std::ptrdiff_t>(y) * atlasSize_);
    // Every glyph keeps its pixels; only its place, as a share of the side, shrinks.
    const float shrink = static_cast<float>(old) / static_cast<float>(atlasSize_);
    // Doubling the side turns a u of 0.5 into 0.25. The pen needs no change, as it counts pixels.
    for (auto& [key, glyph] : glyphs_) glyph.uv *= shrink;
    ++generation_;
    ++anyGeneration_;
}

const Font::Glyph& Font::GetGlyph(uint32_t codepoint, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    const uint64_t key = (static_cast<uint64_t>(pixelSize) << 32) | codepoint;
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    Glyph g;
    // A face that failed to load caches an empty glyph with no advance.
    if (!ok_) return glyphs_[key] = g;
    const float scale = Scale(pixelSize);
    int glyph = stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(codepoint));
    // A missing character falls back to U+FFFD, and if the face lacks that too, to its glyph 0.
    if (glyph == 0 && codepoint != 0xFFFD) glyph = stbtt_FindGlyphIndex(&impl_->info, 0xFFFD);
    int advance = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&impl_->info, glyph, &advance, &lsb);
    g.advance = static_cast<float>(advance) * scale;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&impl_->info, glyph, scale, scale, &x0, &y0, &x1, &y1);
    const int w = x1 - x0, h = y1 - y0;
    // Blank glyphs such as a space keep their advance but take no atlas room, and so do glyphs too
    // large for the biggest atlas.
    if (w > 0 && h > 0 && w < kAtlasSize - 2 && h < kAtlasSize - 2) {
        // A glyph wider or taller than the atlas is now makes it grow before it is placed.
        while (std::max(w, h) + 2 > atlasSize_ && atlasSize_ < kAtlasSize) GrowAtlas();
        // With a side of 256 and the pen at 250, a glyph 10 wide needs 261 and so opens a new row
        // below the tallest glyph of this one.
        if (penX_ + w + 1 > atlasSize_) {
            penX_ = 1;
            penY_ += rowHeight_ + 1;
            rowHeight_ = 0;
        }
        while (penY_ + h + 1 > atlasSize_ && atlasSize_ < kAtlasSize) GrowAtlas();
        // True only at full size. After the reset the glyph fits from (1, 1), since the size check
        // above left room for the borders.
        if (penY_ + h + 1 > atlasSize_) {
            // Full: start over. Glyphs handed out before are stale; the generation says so.
            ResetAtlas();
        }
        std::vector<unsigned char> bitmap(static_cast<size_t>(w) * static_cast<size_t>(h));
        stbtt_MakeGlyphBitmap(&impl_->info, bitmap.data(), w, h, w, scale, scale, glyph);
        auto& px = atlas_->pixels();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                px[static_cast<size_t>(penY_ + y) * static_cast<size_t>(atlasSize_) +
                   static_cast<size_t>(penX_ + x)] =
                    bitmap[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
        atlas_->MarkChanged();
        // Taken after any growth, so the coordinates match the current side.
        const float inv = 1.f / static_cast<float>(atlasSize_);
        g.offset = {static_cast<float>(x0), static_cast<float>(y0)};
        g.size = {static_cast<float>(w), static_cast<float>(h)};
        g.uv = {static_cast<float>(penX_) * inv, static_cast<float>(penY_) * inv,
                static_cast<float>(penX_ + w) * inv, static_cast<float>(penY_ + h) * inv};
        // The extra pixel keeps neighbouring glyphs apart when the atlas is sampled between
        // pixels.
        penX_ += w + 1;
        rowHeight_ = std::max(rowHeight_, h);
    }
    return glyphs_[key] = g;
}

}  // namespace engine
