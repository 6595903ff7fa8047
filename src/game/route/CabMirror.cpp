/*
 * Puts the mirror camera's target texture on the glass through a material of its own, and falls
 * back to the dull one when the camera is off or has no target. Awake must run first, as
 * LateUpdate uses that material unchecked.
 */
#include "game/route/CabMirror.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

namespace game {

void CabMirror::Awake() {
    // Unlit: the picture is already lit as the mirror camera saw it.
    live_ = std::make_shared<engine::Material>("CabMirrorView", engine::Color::White());
    live_->SetShading(engine::Shading::Unlit);
}

void CabMirror::LateUpdate() {
    const engine::Camera* cam = rightCamera && rightCamera->activeInHierarchy()
                                    ? rightCamera->GetComponent<engine::Camera>()
                                    : nullptr;
    const std::shared_ptr<engine::Texture>* picture = cam && cam->targetTexture() ? &cam->targetTexture() : nullptr;
    const bool road = picture != nullptr;
    // If the camera gets a new target while on, the material takes it here and the glass needs no
    // change.
    if (road && live_->mainTexture() != *picture) live_->SetMainTexture(*picture);
    // The second test covers the first frames with the camera off, when the state has not changed
    // but the glass has no material yet.
    if (glass && (road != showsRoad_ || !glass->sharedMaterial())) {
        if (road)
            glass->SetSharedMaterial(live_);
        else if (dull)
            glass->SetSharedMaterial(dull);
    }
    showsRoad_ = road;
}

}  // namespace game
