// Changes gathered for one commit of the store's file.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/prefs/PrefValue.h"

namespace engine {

// nullopt deletes the key; clearAll empties the table before the changes are applied.
struct PrefBatch {
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    bool clearAll = false;
    std::unordered_map<std::string, std::optional<PrefValue>, KeyHash, std::equal_to<>> changes;
    bool empty() const { return !clearAll && changes.empty(); }
};

}  // namespace engine
