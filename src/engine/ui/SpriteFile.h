// PNG sprites of assets/ui/sprites/, read with stb_image when a layout first names them
// (while a scene builds, never on the frame's path) and kept for the rest of the run.
#pragma once

#include <string>

namespace engine {

class Texture;

struct SpriteFile {
    // The sprite NAME.png of the sprite folder; null (and an error line) when the name is not
    // a plain file name or the file cannot be read as an image.
    static Texture* Named(const std::string& name);
    // Reads any PNG (or other stb_image format) into a texture; null when it cannot.
    static Texture* Read(const std::string& path);
};

}  // namespace engine
