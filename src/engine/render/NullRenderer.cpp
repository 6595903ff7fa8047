#include "engine/render/NullRenderer.h"

namespace engine {

void NullRenderer::BeginFrame() {
    current_ = {};
}

void NullRenderer::DrawCamera(const CameraPass& pass) {
    ++current_.cameras;
    // The same counting rule as the GL renderer: one call per batch, casters only when
    // shadows are on, nothing for an empty viewport.
    if (pass.viewport.width <= 0 || pass.viewport.height <= 0) return;
    if (pass.shadow.enabled && !pass.shadow.reuseMap) {
        current_.drawCalls += static_cast<int>(pass.shadow.casters.size());
        for (const auto& b : pass.shadow.casters) {
            current_.shadowCasters += static_cast<int>(b.instanceCount);
            current_.triangles += static_cast<int64_t>(b.range.indexCount / 3) * b.instanceCount;
        }
    }
    for (const auto* list : {&pass.opaque, &pass.transparent})
        for (const auto& b : *list) {
            ++current_.drawCalls;
            current_.instances += static_cast<int>(b.instanceCount);
            current_.triangles += static_cast<int64_t>(b.range.indexCount / 3) * b.instanceCount;
        }
    if (pass.clear == CameraClearFlags::Skybox) ++current_.drawCalls;  // the sky's triangle
}

void NullRenderer::DrawUi(const UiDrawList& list) {
    for (const auto& b : list.batches)
        if (b.indexCount > 0) ++current_.drawCalls;
}

void NullRenderer::EndFrame() {
    stats_ = current_;
}

}  // namespace engine
