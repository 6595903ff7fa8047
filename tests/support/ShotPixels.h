// Reading a saved screenshot back for tests that look for a colour nothing else on screen has.
#pragma once

#include <memory>
#include <string>

#include "engine/render/Texture.h"
#include "engine/ui/SpriteFile.h"

namespace testing_support {

// Pixels of the PNG at `path` close to magenta; -1 when it cannot be read.
inline int MagentaPixels(const std::string& path) {
    const std::unique_ptr<engine::Texture> shot(engine::SpriteFile::Read(path));  // ours to free
    if (!shot) return -1;
    const auto& px = shot->pixels();
    int n = 0;
    for (size_t i = 0; i + 3 < px.size(); i += 4)
        n += px[i] > 180 && px[i + 1] < 80 && px[i + 2] > 180 ? 1 : 0;
    return n;
}

}  // namespace testing_support
