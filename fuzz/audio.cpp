// assets/audio.json: the audio manager's template is read, entries that cannot play are left
// out with a reason, and nothing throws.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/audio/AudioManagerTemplate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto doc = nlohmann::json::parse(data, data + size, nullptr, false);
    if (doc.is_discarded()) return 0;
    std::vector<std::string> problems;
    const auto parsed = game::ParseAudioTemplate(doc, &problems);
    if (!parsed) return 0;
    for (const auto& d : parsed->audioDatas) (void)d;
    return 0;
}
