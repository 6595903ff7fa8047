/*
 * Start points the bus's right camera and the HUD image at one texture; if the bus, camera or
 * texture is absent, the image is left as it was.
 */
#include "game/route/RightMirrorView.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "game/route/BusWayPoint.h"

namespace game {

void RightMirrorView::Start() {
    BusWayPoint* bus = BusWayPoint::Instance.Get();
    engine::GameObject* camObject = bus ? bus->rightCamera : nullptr;
    auto* cam = camObject ? camObject->GetComponentInChildren<engine::Camera>(true) : nullptr;
    if (!cam || !texture) return;
    cam->SetTargetTexture(texture);
    if (view) view->SetSprite(texture.get());
}

}  // namespace game
