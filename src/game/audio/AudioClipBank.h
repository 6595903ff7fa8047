// The game's sounds. No audio files ship: each clip is synthesised from a recipe the first time
// the bank is used (at start-up) and kept for the rest of the process. The audio template names
// a recipe for each of its entries.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace game {

class AudioClipBank {
public:
    // The clip of recipe `name`; null when there is no such recipe.
    static engine::AudioClipPtr Get(const std::string& name);
    // Every recipe name, one-shots first, then the loops.
    static std::vector<std::string> Names();
    // The recipes that make seamless loops.
    static std::vector<std::string> LoopNames();
};

}  // namespace game
