// An RGBA8 image the renderer can draw: either pixels held on the CPU (sprites, the font
// atlas), uploaded again whenever `version` changes, or the colour target of a camera.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Texture : public Object {
public:
    Texture() = default;
    Texture(int width, int height) { Resize(width, height); }

    int width() const { return width_; }
    int height() const { return height_; }
    void Resize(int width, int height) {
        width_ = width;
        height_ = height;
        pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
        ++version_;
    }
    // Row-major RGBA8, top row first. Call MarkChanged after writing.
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
};

}  // namespace engine
