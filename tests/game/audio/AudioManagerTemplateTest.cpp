// The audio template file: what a bad entry does, and that the shipped file covers every clip
// the game plays and every loop it starts.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "game/audio/AudioClipBank.h"
#include "game/audio/AudioManager.h"
#include "game/audio/AudioManagerTemplate.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using game::ParseAudioTemplate;

namespace {
// Wraps the entries in a document with both lists, so a test can vary the entries alone. The four
// loop names match no entry in these tests, and the "complete" case still expects no problem, so
// parsing does not report a loop without an entry.
nlohmann::json Doc(nlohmann::json entries) {
    return {{"LoopClip", {"Menu Music", "Rain Outside", "Rain Inside", "Horn"}}, {"audioDatas", entries}};
}
}  // namespace

TEST(AudioManagerTemplate, EntriesThatCannotPlayAsWrittenAreLeftOut) {
    // `kept` and `problem` are independent: the unknown clip is reported and yet kept, while the
    // other reported entries are dropped.
    struct Case {
        const char* what;
        nlohmann::json entry;
        bool kept;
        const char* problem;  // part of the reported problem, or "" for none
    };
    const Case cases[] = {
        {"complete",
         {{"ClipName", "door"}, {"AudioClip", "door"}, {"minPitch", 0.9}, {"maxPitch", 1.1}},
         true,
         ""},
        {"clip defaults to the name", {{"ClipName", "door"}, {"minPitch", 1}, {"maxPitch", 1}}, true, ""},
        {"no name", {{"AudioClip", "door"}, {"minPitch", 1}, {"maxPitch", 1}}, false, "no ClipName"},
        {"no lower bound", {{"ClipName", "door"}, {"maxPitch", 1}}, false, "needs both"},
        {"no upper bound", {{"ClipName", "door"}, {"minPitch", 1}}, false, "needs both"},
        {"bound not a number",
         {{"ClipName", "door"}, {"minPitch", "1"}, {"maxPitch", 1}},
         false,
         "needs both"},
        {"zero pitch", {{"ClipName", "door"}, {"minPitch", 0}, {"maxPitch", 1}}, false, "pitch bounds"},
        {"bounds reversed",
         {{"ClipName", "door"}, {"minPitch", 1.2}, {"maxPitch", 0.8}},
         false,
         "pitch bounds"},
        {"unknown clip",
         {{"ClipName", "x"}, {"AudioClip", "nope"}, {"minPitch", 1}, {"maxPitch", 1}},
         true,
         "no known clip"},
        {"not an object", 42, false, "no ClipName"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> problems;
        // Each entry is parsed alone in a one-element array, so the size of `audioDatas` is 1 or 0
        // and a reported problem can only come from that entry.
        auto t = ParseAudioTemplate(Doc(nlohmann::json::array({c.entry})), &problems);
        ASSERT_TRUE(t) << c.what;
        EXPECT_EQ(t->audioDatas.size(), c.kept ? 1u : 0u) << c.what;
        if (*c.problem) {
            // Exactly one problem per bad entry, even for 42, which has neither a name nor bounds.
            // The assertion also guards the `problems[0]` below.
            ASSERT_EQ(problems.size(), 1u) << c.what;
            EXPECT_NE(problems[0].find(c.problem), std::string::npos) << c.what << ": " << problems[0];
        } else {
            EXPECT_TRUE(problems.empty()) << c.what;
        }
    }
}

TEST(AudioManagerTemplate, VolumeDefaultsToOneAndIsClamped) {
    // An absent Volume gives 1, 3 is cut to 1 and -1 is raised to 0; all three entries stay in the
    // list. The null second argument shows that a caller may decline the problem reports.
    auto t = ParseAudioTemplate(Doc({{{"ClipName", "a"}, {"minPitch", 1}, {"maxPitch", 1}},
                                     {{"ClipName", "b"}, {"minPitch", 1}, {"maxPitch", 1}, {"Volume", 3}},
                                     {{"ClipName", "c"}, {"minPitch", 1}, {"maxPitch", 1}, {"Volume", -1}}}),
                                nullptr);
    ASSERT_TRUE(t);
    ASSERT_EQ(t->audioDatas.size(), 3u);
    EXPECT_FLOAT_EQ(t->audioDatas[0].Volume, 1.f);
    EXPECT_FLOAT_EQ(t->audioDatas[1].Volume, 1.f);
    EXPECT_FLOAT_EQ(t->audioDatas[2].Volume, 0.f);
}

TEST(AudioManagerTemplate, DocumentWithoutListsIsRefused) {
    // In turn: an object with neither list, a document that is not an object, one without
    // LoopClip, and one whose LoopClip is text instead of a list. An empty `audioDatas` does not
    // make up for a bad LoopClip.
    for (const nlohmann::json& doc :
         {nlohmann::json::object(), nlohmann::json::array(),
          nlohmann::json{{"audioDatas", nlohmann::json::array()}},
          nlohmann::json{{"LoopClip", "x"}, {"audioDatas", nlohmann::json::array()}}}) {
        std::vector<std::string> problems;
        EXPECT_FALSE(ParseAudioTemplate(doc, &problems)) << doc.dump();
        EXPECT_FALSE(problems.empty());
    }
}

TEST(AudioManagerTemplate, UnreadableFileRegistersNothing) {
    testing_support::TempDir dir;
    engine::Runtime runtime;
    testing_support::LogCapture log;
    EXPECT_FALSE(game::RegisterAudioManagerTemplate(dir.str() + "/missing.json"));
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the next line reads it.
    std::ofstream(dir.str() + "/bad.json") << "{ not json";
    EXPECT_FALSE(game::RegisterAudioManagerTemplate(dir.str() + "/bad.json"));
    EXPECT_FALSE(engine::Resources::Has(game::AudioManager::kTemplateName));
    // One error for the missing file and one for the malformed file.
    EXPECT_EQ(log.errors.size(), 2u);
}

TEST(AudioManagerTemplate, ShippedFileCoversEveryClipAndLoopTheGamePlays) {
    engine::Runtime runtime;
    runtime.AddSystem<engine::AudioSystem>();
    testing_support::LogCapture log;
    ASSERT_TRUE(game::RegisterAudioManagerTemplate());
    // The streamed message is evaluated only when the expectation fails, so `front()` is not
    // called on an empty list.
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
    engine::Resources::Load(game::AudioManager::kTemplateName);
    game::AudioManager* m = game::AudioManager::Instance.Get();
    ASSERT_NE(m, nullptr);
    // A matching name is not enough: an entry with an unknown recipe is kept with a null clip, so
    // the clip must also exist and hold frames.
    auto has = [m](const std::string& name) {
        for (const auto& d : m->audioDatas)
            if (d.ClipName == name && d.AudioClip && d.AudioClip->frames() > 0) return true;
        return false;
    };
    // Names are matched character for character, so these spellings and capitals must agree with
    // the shipped file as they stand.
    for (const char* clip : {"Button Click", "Main Menu", "Upgrade", "Garage Category", "Select Vehicle",
                             "ChooseVehicle", "door", "MissionCompelte", "CheckPoint", "wiper", "StartGame"})
        EXPECT_TRUE(has(clip)) << clip;
    // Loops are started by their index in this list, so the first four positions must each name a
    // playable entry. The assertion keeps the indexing below in range.
    ASSERT_GE(m->LoopClip.size(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_TRUE(has(m->LoopClip[i])) << i;
}

TEST(AudioManagerTemplate, ClipsAreMadeWhenTheFirstManagerIsMade) {
    // The first entry's ClipName differs from its AudioClip, which shows that the recipe comes
    // from AudioClip and not from the name callers play.
    auto t = ParseAudioTemplate(
        Doc({{{"ClipName", "Door sound"}, {"AudioClip", "door"}, {"minPitch", 1}, {"maxPitch", 1}},
             {{"ClipName", "x"}, {"AudioClip", "nope"}, {"minPitch", 1}, {"maxPitch", 1}}}),
        nullptr);
    ASSERT_TRUE(t);
    ASSERT_EQ(t->clipRecipes.size(), 2u);
    EXPECT_EQ(t->clipRecipes[0], "door");
    EXPECT_EQ(t->clipRecipes[1], "");  // unknown: stays silent
    // Parsing records only the recipe name; the clip pointer stays null until a manager is loaded
    // from the template.
    EXPECT_EQ(t->audioDatas[0].AudioClip, nullptr);

    engine::Runtime runtime;
    runtime.AddSystem<engine::AudioSystem>();
    game::RegisterAudioManagerTemplate(*t);
    engine::Resources::Load(game::AudioManager::kTemplateName);
    game::AudioManager* m = game::AudioManager::Instance.Get();
    ASSERT_NE(m, nullptr);
    // Comparing pointers, not contents: the manager holds the very clip that the bank returns for
    // this name.
    EXPECT_EQ(m->audioDatas[0].AudioClip, game::AudioClipBank::Get("door"));
    EXPECT_EQ(m->audioDatas[1].AudioClip, nullptr);
    m->AudioOneShot("x");  // plays nothing, harmlessly
    // An entry without a clip still gets its player, so `_mySource` can be dereferenced here.
    EXPECT_FALSE(m->audioDatas[1]._mySource->isPlaying());
}
