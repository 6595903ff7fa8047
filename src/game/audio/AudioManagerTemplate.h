// The "AudioManager" template: its entries (names, clips, volumes, pitch bounds) and loop names
// come from assets/audio.json, read once when the template is registered at start-up; the
// clips themselves are made when the template is first instantiated.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/audio/AudioData.h"

namespace game {

struct AudioTemplate {
    std::vector<std::string> LoopClip;
    std::vector<AudioData> audioDatas;
    // The recipe of each entry without a clip yet (parallel to audioDatas, may be shorter):
    // clips are synthesised when the first manager is made, so runs that never make one,
    // like most headless tools, do not pay for them.
    std::vector<std::string> clipRecipes;
};

// Reads a template document. Entries that cannot be played as written (no name, missing or
// unusable pitch bounds) are left out and described in `problems`; a clip with no recipe
// leaves its entry silent. Null when the document has no entry list or loop list at all.
std::optional<AudioTemplate> ParseAudioTemplate(const nlohmann::json& doc,
                                                std::vector<std::string>* problems);

// Registers the "AudioManager" template from a file (default: the game's assets/audio.json).
// False, with an error line, when the file cannot be used; the game then runs silently.
bool RegisterAudioManagerTemplate(const std::string& path);
bool RegisterAudioManagerTemplate();
// Registers the template from data already read.
void RegisterAudioManagerTemplate(AudioTemplate data);

}  // namespace game
