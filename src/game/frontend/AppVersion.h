// A version text of two to four non-negative decimal integers joined by dots: major, minor,
// and optionally build and revision. Versions compare component by component; a missing
// build or revision is lower than any present value, 0 included ("1.2" < "1.2.0" < "1.2.0.0").
#pragma once

#include <compare>
#include <optional>
#include <string_view>

namespace game {

struct AppVersion {
    static constexpr int kMissing = -1;
    int major = 0;
    int minor = 0;
    int build = kMissing;
    int revision = kMissing;

    // Null for anything else: fewer than two or more than four parts, an empty part, a sign,
    // a non-digit, or a part beyond the 32-bit range.
    static std::optional<AppVersion> Parse(std::string_view text);
    auto operator<=>(const AppVersion&) const = default;
};

}  // namespace game
