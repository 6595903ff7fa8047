// Writes RGBA8 pixels (top row first) to a PNG file, and reads one back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class PngFile {
public:
    // False (and an error line) when the pixels do not match the size or the file cannot be written.
    static bool Write(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height);
    // False when the file cannot be read as an image.
    static bool Read(const std::string& path, std::vector<uint8_t>& rgba, int& width, int& height);
};

}  // namespace engine
