// Letters drawn into textures from the bold UI face: the buses' destination displays, the
// stands' signs and the cab's dials.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/Texture.h"

namespace content {

// `text` in amber capitals on black, 256 pixels wide and `height` tall, shrunk to fit the
// width; a text the face cannot draw leaves the display dark.
std::shared_ptr<engine::Texture> DisplayTexture(const std::string& text, int height = 40);

// How far `text` runs at `size` pixels in the bold face (0 when the face is missing).
float TextWidth(const std::string& text, int size);
// Blends `text` onto the texture in `rgb`, starting at `pen` on `baseline`; what falls off the
// texture is left out. The caller marks the texture changed.
void BlendText(engine::Texture& t, const std::string& text, float pen, float baseline, int size, const uint8_t rgb[3]);
// The baseline that centres the bold face's letters at `size` on the line `cy`.
float CentredBaseline(float cy, int size);

}  // namespace content
