// The UI's icons: glyphs of the icon font (Material Icons, from Debian's
// fonts-material-design-icons-iconfont) drawn through the text path by code point. A layout
// names them ("settings", "arrow_back") or gives a code point ("U+E8B8").
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace engine {

struct Icons {
    // The code point of a named icon or of "U+XXXX"; nullopt when neither.
    static std::optional<uint32_t> CodePoint(const std::string& name);
    // UTF-8 of one code point (what a Text shows).
    static std::string Utf8(uint32_t codePoint);
    // The names known, comma-separated (for error lines and the layout notes).
    static std::string Names();
};

}  // namespace engine
