// The game's sounds. No audio files ship: every clip is synthesised from its recipe by two
// low-priority workers, started by Prepare (once the first frame is up) or by the first Get,
// and kept for the process. The audio template names a recipe for each of its entries.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace game {

class AudioClipBank {
public:
    // Starts synthesising every clip in the background (once); returns at once.
    static void Prepare();
    // The clip of recipe `name` (waiting for its synthesis to finish); null when there is no
    // such recipe.
    static engine::AudioClipPtr Get(const std::string& name);
    // Whether a recipe of that name exists, without making any clip.
    static bool Has(const std::string& name);
    // Every recipe name, one-shots first, then the loops.
    static std::vector<std::string> Names();
    // The recipes that make seamless loops.
    static std::vector<std::string> LoopNames();
};

}  // namespace game
