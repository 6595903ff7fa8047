// Links the bus's right-mirror camera to its HUD view: the camera draws into a texture that
// the HUD image shows. The bus is spawned at set-up, so the link is made when play starts.
#pragma once

#include <memory>

#include "engine/core/Component.h"

namespace engine {
class Image;
class Texture;
}  // namespace engine

namespace game {

class RightMirrorView : public engine::Component {
public:
    engine::Image* view = nullptr;
    std::shared_ptr<engine::Texture> texture;
    void Start() override;
};

}  // namespace game
