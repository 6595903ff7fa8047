// The renderer of headless runs: takes every pass and counts what a GPU would be asked to
// draw, and draws nothing.
#pragma once

#include "engine/render/Renderer.h"

namespace engine {

class NullRenderer : public Renderer {
public:
    NullRenderer(int width = 1280, int height = 720) : width_(width), height_(height) {}
    const char* name() const override { return "null"; }
    int width() const override { return width_; }
    int height() const override { return height_; }
    void SetSize(int w, int h) {
        width_ = w;
        height_ = h;
    }
    void BeginFrame() override;
    void DrawCamera(const CameraPass& pass) override;
    void DrawUi(const UiDrawList& list) override;
    void EndFrame() override;
    void SetVSync(int) override {}
    bool ReadLastFrame(std::vector<uint8_t>&, int&, int&) override { return false; }
    bool ReadRenderTarget(const Texture&, std::vector<uint8_t>&, int&, int&) override { return false; }
    bool readsInstances() const override { return false; }

private:
    int width_, height_;
};

}  // namespace engine
