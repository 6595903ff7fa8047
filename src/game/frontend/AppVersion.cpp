/*
 * Parse cuts the text at each dot, checks and converts one part at a time, and gives up at the
 * first part that breaks the format.
 */
#include "game/frontend/AppVersion.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace game {

std::optional<AppVersion> AppVersion::Parse(std::string_view text) {
    std::vector<int> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = text.find('.', start);
        const std::string_view part =
            text.substr(start, dot == std::string_view::npos ? text.npos : dot - start);
        // An empty part covers empty text, "1..2" and a trailing dot; a fifth part stops here
        // before it is read.
        if (part.empty() || parts.size() == 4) return std::nullopt;
        std::int64_t value = 0;
        for (const char c : part) {
            if (c < '0' || c > '9') return std::nullopt;
            // The 64-bit value can't overflow, because the check below ends the parse at the first
            // digit that takes it past the int limit.
            value = value * 10 + (c - '0');
            if (value > std::numeric_limits<int>::max()) return std::nullopt;
        }
        parts.push_back(static_cast<int>(value));
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    if (parts.size() < 2) return std::nullopt;
    AppVersion v;
    v.major = parts[0];
    v.minor = parts[1];
    if (parts.size() > 2) v.build = parts[2];
    if (parts.size() > 3) v.revision = parts[3];
    return v;
}

}  // namespace game
