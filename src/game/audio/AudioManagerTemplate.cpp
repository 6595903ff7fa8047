/*
 * Builds the audio manager's template in two stages. Parsing checks the document and yields plain
 * data, with recipe names standing in for clips. Registering hands that data to a factory, which
 * builds a manager object on demand and only then asks the bank for sounds. The path overload
 * chains both stages and logs what parsing complained about.
 */
#include "game/audio/AudioManagerTemplate.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/audio/AudioSource.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/TextFile.h"
#include "game/audio/AudioClipBank.h"
#include "game/audio/AudioManager.h"

namespace game {

namespace {
// On failure `*out` keeps its earlier value, so the caller's default survives. A quoted number
// such as "1.0" fails too, being a JSON string.
bool ReadNumber(const nlohmann::json& e, const char* key, float* out) {
    auto it = e.find(key);
    if (it == e.end() || !it->is_number()) return false;
    const double v = it->get<double>();
    if (!std::isfinite(v)) return false;
    *out = static_cast<float>(v);
    return true;
}
}  // namespace

std::optional<AudioTemplate> ParseAudioTemplate(const nlohmann::json& doc,
                                                std::vector<std::string>* problems) {
    auto problem = [problems](std::string text) {
        if (problems) problems->push_back(std::move(text));
    };
    // Each key is tested before it is indexed: on a const document, [] with an absent key is
    // undefined behaviour.
    if (!doc.is_object() || !doc.contains("audioDatas") || !doc["audioDatas"].is_array() ||
        !doc.contains("LoopClip") || !doc["LoopClip"].is_array()) {
        problem("the audio template needs an \"audioDatas\" list and a \"LoopClip\" list");
        return std::nullopt;
    }
    AudioTemplate t;
    for (const auto& name : doc["LoopClip"]) {
        if (name.is_string())
            t.LoopClip.push_back(name.get<std::string>());
        else
            t.LoopClip.emplace_back();  // keeps the indices of the names after it
    }
    // Blank placeholders count here, and a short list is reported but still accepted.
    if (t.LoopClip.size() < 4) problem("the audio template names fewer than four loops");
    size_t index = 0;
    for (const auto& e : doc["audioDatas"]) {
        // The index advances before any `continue`, so messages give the entry's position in the
        // document, counted from 0.
        const std::string where = "audio entry " + std::to_string(index++);
        if (!e.is_object() || !e.contains("ClipName") || !e["ClipName"].is_string()) {
            problem(where + " has no ClipName");
            continue;
        }
        AudioData d;
        d.ClipName = e["ClipName"].get<std::string>();
        const std::string label = where + " (\"" + d.ClipName + "\")";
        if (!ReadNumber(e, "minPitch", &d.minPitch) || !ReadNumber(e, "maxPitch", &d.maxPitch)) {
            problem(label + " needs both minPitch and maxPitch");
            continue;
        }
        // Tested on the values as written, before clamping can alter them. Bounds of 1.2 and 0.8
        // are rejected; equal bounds pass and give a fixed pitch.
        if (d.minPitch <= 0 || d.maxPitch < d.minPitch) {
            problem(label + " has pitch bounds that are not 0 < minPitch <= maxPitch");
            continue;
        }
        // Both bounds are clamped to the same limits, so minPitch <= maxPitch still holds
        // afterwards.
        d.minPitch = std::clamp(d.minPitch, engine::AudioSource::kMinPitch, engine::AudioSource::kMaxPitch);
        d.maxPitch = std::clamp(d.maxPitch, engine::AudioSource::kMinPitch, engine::AudioSource::kMaxPitch);
        // Volume is optional: absent or unreadable leaves 1, while 1.5 becomes 1 and -0.2 becomes
        // 0.
        if (e.contains("Volume")) {
            if (!ReadNumber(e, "Volume", &d.Volume)) problem(label + " has a Volume that is not a number");
            d.Volume = std::clamp(d.Volume, 0.f, 1.f);
        }
        // value() throws on a non-string; a number here is a typo, not a reason to stop the game.
        std::string recipe = d.ClipName;
        if (e.contains("AudioClip")) {
            if (e["AudioClip"].is_string())
                recipe = e["AudioClip"].get<std::string>();
            else
                problem(label + " has an AudioClip that is not a name");
        }
        if (!AudioClipBank::Has(recipe)) {
            problem(label + " names no known clip \"" + recipe + "\"");
            recipe.clear();
        }
        // Both lists grow together after the last `continue`, so recipe i always belongs to entry
        // i.
        t.clipRecipes.resize(t.audioDatas.size());
        t.clipRecipes.push_back(std::move(recipe));
        t.audioDatas.push_back(std::move(d));
    }
    return t;
}

void RegisterAudioManagerTemplate(AudioTemplate data) {
    // The factory owns the data and copies it into each manager, so the template can be
    // instantiated again.
    engine::Resources::Register(AudioManager::kTemplateName, [data = std::move(data)] {
        engine::GameObject* go = engine::GameObject::Create(AudioManager::kTemplateName);
        auto* manager = go->AddComponent<AudioManager>();
        manager->LoopClip = data.LoopClip;
        manager->audioDatas = data.audioDatas;
        for (size_t i = 0; i < data.clipRecipes.size() && i < manager->audioDatas.size(); ++i) {
            AudioData& entry = manager->audioDatas[i];
            // An entry that already has a clip keeps it, and an empty recipe stays silent. Get can
            // wait for synthesis, so instantiating may block here.
            if (!entry.AudioClip && !data.clipRecipes[i].empty())
                entry.AudioClip = AudioClipBank::Get(data.clipRecipes[i]);
        }
        return go;
    });
}

bool RegisterAudioManagerTemplate(const std::string& path) {
    std::string error;
    const auto read = engine::ReadJsonFile(path, &error, {256 * 1024, 8});
    if (!read) {
        engine::Log::Error("audio: " + error);
        return false;
    }
    const nlohmann::json& doc = *read;
    std::vector<std::string> problems;
    auto data = ParseAudioTemplate(doc, &problems);
    // Logged before the null test, so a rejected document also gets its reason into the log.
    for (const auto& p : problems) engine::Log::Error("audio: " + path + ": " + p);
    if (!data) return false;
    RegisterAudioManagerTemplate(std::move(*data));
    return true;
}

bool RegisterAudioManagerTemplate() {
    return RegisterAudioManagerTemplate(engine::Assets::Path("audio.json"));
}

}  // namespace game
