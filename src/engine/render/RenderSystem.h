// Draws each frame: every enabled camera in order (cameras drawing into textures first, then
// by depth), then the UI's draw list over the window. It owns the renderer (GL, or null for
// headless runs) and applies the engine-wide quality settings to it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/RuntimeSystem.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiDrawList.h"

namespace engine {

class RenderSystem : public RuntimeSystem {
public:
    explicit RenderSystem(std::unique_ptr<Renderer> renderer);

    void Render() override;

    Renderer& renderer() { return *renderer_; }
    // The UI to draw over the 3D view. A provider is asked each frame at render time (after
    // every LateUpdate); a plain list is drawn as it stands. A provider wins over a list.
    void SetUiDrawList(const UiDrawList* list) { uiList_ = list; }
    void SetUiProvider(std::function<const UiDrawList*()> provider) { uiProvider_ = std::move(provider); }

    // A renderer that draws nothing (headless) is still handed every pass, so its counts of
    // what a GPU would draw are right (tests read them). Off, such frames prepare nothing at
    // all and the counts stay zero: a headless run of the game, where nobody reads them.
    void SetCounting(bool on) { counting_ = on; }

    // Figures of the last drawn frame.
    const RenderStats& stats() const { return renderer_->stats(); }
    int drawCalls() const { return renderer_->stats().drawCalls; }
    uint64_t framesDrawn() const { return frames_; }

    // Writes the last drawn frame as a PNG; false (and an error line) when there is none.
    bool SaveScreenshot(const std::string& path);

private:
    std::unique_ptr<Renderer> renderer_;
    RenderQueue queue_;
    CameraPass pass_;
    ShadowPass sharedShadow_;  // the first window camera's, for the window cameras after it
    std::vector<Camera*> cameras_;
    const UiDrawList* uiList_ = nullptr;
    std::function<const UiDrawList*()> uiProvider_;
    uint64_t qualityVersion_ = 0;
    uint64_t frames_ = 0;
    bool counting_ = true;
    bool preparing_ = true;  // the renderer may still have work put off at start
};

}  // namespace engine
