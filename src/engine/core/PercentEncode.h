// Percent-encoding of one part of an address (a path segment or a query value): everything
// but the unreserved characters (letters, digits, "-._~") is written as %XX, so the text can
// never add a separator ("/", "?", "&", "=", "#") of its own.
#pragma once

#include <string>
#include <string_view>

namespace engine {

inline std::string PercentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

}  // namespace engine
