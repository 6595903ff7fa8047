// --set KEY=VALUE as typed on a command line: parsed against the declared keys, never stored
// as anything but the key's own kind.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/PrefsCommandLine.h"
#include "game/PrefManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Arguments separated by NUL, as the kernel hands them over.
    std::vector<std::string> sets;
    std::string current;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            sets.push_back(current);
            current.clear();
        } else {
            current.push_back(static_cast<char>(data[i]));
        }
    }
    sets.push_back(current);
    std::string error;
    const auto parsed = app::PrefsCommandLine::Parse(sets, {}, &error);
    if (!parsed) {
        if (error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    if (parsed->size() != sets.size()) std::abort();
    for (const auto& a : *parsed) {
        const auto info = game::PrefManager::FindKey(a.key);
        if (!info || engine::KindOf(a.value) != info->kind) std::abort();
        if (const auto* f = std::get_if<float>(&a.value); f && !std::isfinite(*f)) std::abort();
    }
    return 0;
}
