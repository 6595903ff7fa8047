// The three kinds of value the preference store keeps under a key, and their names in the file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

enum class PrefKind { Int, Float, String };

// Index order matches PrefKind.
using PrefValue = std::variant<int32_t, float, std::string>;

inline PrefKind KindOf(const PrefValue& v) {
    return static_cast<PrefKind>(v.index());
}

// The spelling used in the file's kind column.
inline std::string_view KindName(PrefKind kind) {
    switch (kind) {
        case PrefKind::Int:
            return "int";
        case PrefKind::Float:
            return "float";
        case PrefKind::String:
            return "string";
    }
    return "int";
}

}  // namespace engine
