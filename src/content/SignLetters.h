// Letters drawn into a texture from the bold UI face: the buses' destination displays.
#pragma once

#include <memory>
#include <string>

#include "engine/render/Texture.h"

namespace content {

// `text` in amber capitals on black, 256 pixels wide and `height` tall, shrunk to fit the
// width; a text the face cannot draw leaves the display dark.
std::shared_ptr<engine::Texture> DisplayTexture(const std::string& text, int height = 40);

}  // namespace content
