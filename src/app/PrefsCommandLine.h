// --set KEY=VALUE and --get KEY: stored values by the kind PrefManager declares for each key,
// checked in full before anything is written.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/prefs/PrefValue.h"

namespace app {

class PrefsCommandLine {
public:
    struct Assignment {
        std::string key;
        engine::PrefValue value;
    };
    // Parses every --set and checks every --get key; nullopt and a message naming the key
    // when one is unknown or a value does not parse as its key's kind.
    static std::optional<std::vector<Assignment>> Parse(const std::vector<std::string>& sets,
                                                        const std::vector<std::string>& gets,
                                                        std::string* error);
    // Stores the assignments in the open store.
    static void Apply(const std::vector<Assignment>& assignments);
    // The value a --get prints: the stored one, or the key's default; one line, no newline.
    static std::string Read(const std::string& key);
    // Text of a value as --get prints it (floats always show a decimal point or exponent).
    static std::string Format(const engine::PrefValue& value);
};

}  // namespace app
