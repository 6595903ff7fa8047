// An RGBA8 image the renderer can draw: either pixels held on the CPU (sprites, the font
// atlas), uploaded again whenever `version` changes, or the colour target of a camera. A
// coverage mask (the font atlas) keeps one byte a pixel and is drawn as white with that alpha.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Texture : public Object {
public:
    Texture() = default;
    Texture(int width, int height, bool alphaOnly = false) : alphaOnly_(alphaOnly) { Resize(width, height); }

    int width() const { return width_; }
    int height() const { return height_; }
    void Resize(int width, int height) {
        width_ = width;
        height_ = height;
        pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * bytesPerPixel(), 0);
        ++version_;
    }
    // One byte of coverage a pixel (white, that alpha) instead of four: a font atlas.
    bool alphaOnly() const { return alphaOnly_; }
    size_t bytesPerPixel() const { return alphaOnly_ ? 1 : 4; }
    // Row-major RGBA8 (or coverage bytes), top row first. Call MarkChanged after writing.
    std::vector<uint8_t>& pixels() { return pixels_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    void MarkChanged() { ++version_; }
    uint64_t version() const { return version_; }

    // A render target is filled by a camera on the GPU and has no CPU pixels.
    bool isRenderTarget() const { return renderTarget_; }
    void SetRenderTarget(bool value) { renderTarget_ = value; }

private:
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
    uint64_t version_ = 0;
    bool renderTarget_ = false;
    bool alphaOnly_ = false;
};

}  // namespace engine
