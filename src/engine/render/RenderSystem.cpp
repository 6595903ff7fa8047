#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/PngFile.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Screen.h"

namespace engine {

RenderSystem::RenderSystem(std::unique_ptr<Renderer> renderer) : renderer_(std::move(renderer)) {
    Screen::SetSize(renderer_->width(), renderer_->height());
}

void RenderSystem::Render() {
    Renderer& r = *renderer_;
    const int w = r.width(), h = r.height();
    Screen::SetSize(w, h);
    if (qualityVersion_ != QualitySettings::version()) {
        qualityVersion_ = QualitySettings::version();
        r.SetVSync(QualitySettings::vSyncCount());
    }

    if (!r.readsInstances() && !counting_) {
        // Nothing will be drawn and nobody reads the counts: prepare nothing.
        if (uiProvider_) uiProvider_();
        ++frames_;
        return;
    }
    queue_.SetWriteInstances(r.readsInstances());
    queue_.CollectScene();
    cameras_.assign(Camera::allCameras().begin(), Camera::allCameras().end());
    // Textures first, so window cameras (and the UI) can show what they drew this frame.
    std::stable_sort(cameras_.begin(), cameras_.end(), [](const Camera* a, const Camera* b) {
        const bool ta = a->targetTexture() != nullptr, tb = b->targetTexture() != nullptr;
        if (ta != tb) return ta;
        return a->depth() < b->depth();
    });

    r.SetFrameHasMeshes(queue_.itemCount() > 0);
    r.BeginFrame();
    // The sun's map is drawn once, for the first camera on the window; later window cameras
    // sample it, and views into textures (minimap, mirror) go without shadows.
    bool shadowBuilt = false;
    for (const Camera* cam : cameras_) {
        const Texture* target = cam->targetTexture().get();
        const int tw = target ? target->width() : w;
        const int th = target ? target->height() : h;
        if (tw <= 0 || th <= 0) continue;
        const auto shadows = target        ? RenderQueue::Shadows::None
                             : shadowBuilt ? RenderQueue::Shadows::Reuse
                                           : RenderQueue::Shadows::Build;
        queue_.BuildPass(*cam, target, tw, th, pass_, shadows, &sharedShadow_);
        if (shadows == RenderQueue::Shadows::Build && pass_.viewport.width > 0 && pass_.viewport.height > 0) {
            shadowBuilt = true;
            sharedShadow_ = pass_.shadow;
            sharedShadow_.casters.clear();
        }
        r.DrawCamera(pass_);
    }
    const UiDrawList* ui = uiProvider_ ? uiProvider_() : uiList_;
    if (ui) r.DrawUi(*ui);
    r.EndFrame();
    ++frames_;
}

bool RenderSystem::SaveScreenshot(const std::string& path) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (frames_ == 0 || !renderer_->ReadLastFrame(rgba, w, h)) {
        Log::Error(std::string("no frame to write to ") + path + " (the " + renderer_->name() +
                   " renderer keeps no picture)");
        return false;
    }
    // The window has no transparency; a half-covered pixel is still a whole pixel on screen.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return PngFile::Write(path, rgba, w, h);
}

}  // namespace engine
