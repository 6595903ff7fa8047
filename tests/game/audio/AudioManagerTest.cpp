// The global audio manager: start-up, one-shots and the sound-effects switch, loops and the
// music volume, a second manager, destruction, and the template read from its file.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/PrefManager.h"
#include "game/audio/AudioManager.h"
#include "game/audio/AudioManagerTemplate.h"
#include "game/audio/WiperSound.h"

using engine::AudioSource;
using game::AudioData;
using game::AudioManager;
using game::PrefManager;

namespace {

// Builds a clip holding one synthesised tone that lasts the clip's whole length, so tests can work
// out from the length alone when a play should have ended.
engine::AudioClipPtr Clip(const std::string& name, float seconds) {
    engine::ClipSynth s(seconds, false);
    engine::ClipSynth::Tone t;
    t.duration = seconds;
    s.AddTone(t);
    return s.Build(name);
}

// The one name serves both as the entry's lookup name and as the clip's own name. Equal pitch
// bounds make play time predictable; different ones let a test see the pitch being drawn.
AudioData Entry(const std::string& name, float seconds, float volume, float minPitch, float maxPitch) {
    AudioData d;
    d.ClipName = name;
    d.AudioClip = Clip(name, seconds);
    d.Volume = volume;
    d.minPitch = minPitch;
    d.maxPitch = maxPitch;
    return d;
}

// A small template: two one-shots (one of them twice), and the four loops.
game::AudioTemplate SmallTemplate() {
    // Two numberings meet here. BGSound takes an index into LoopClip, while Player takes an index
    // into audioDatas, where the loops follow three one-shot entries. Loop n is therefore entry n
    // + 3: BGSound(2, true) names "Cabin", which is entry 5. Adding or moving an entry before
    // "Music" breaks every test that relies on this offset; appending at the end does not.
    game::AudioTemplate t;
    t.LoopClip = {"Music", "Rain", "Cabin", "Horn"};
    t.audioDatas = {Entry("Button Click", 0.1f, 0.8f, 0.9f, 1.1f),
                    Entry("door", 1.0f, 0.6f, 1.f, 1.f),
                    Entry("door", 0.5f, 0.5f, 1.f, 1.f),
                    Entry("Music", 2.f, 1.f, 0.95f, 1.05f),
                    Entry("Rain", 2.f, 1.f, 1.f, 1.f),
                    Entry("Cabin", 2.f, 1.f, 1.f, 1.f),
                    Entry("Horn", 0.5f, 1.f, 1.f, 1.f)};
    return t;
}

// Gives each test its own runtime, with the audio system added, preferences held in memory and the
// small template registered before anything loads it. The manager itself is not made here, so a
// test can still change the template or check that no instance exists before it calls Ensure.
class AudioManagerTest : public ::testing::Test {
protected:
    AudioManagerTest() : runtime_({.seed = 7}) {
        runtime_.AddSystem<engine::AudioSystem>();
        engine::PlayerPrefs::OpenInMemory();
        game::RegisterAudioManagerTemplate(SmallTemplate());
        engine::SceneManager::Register("Menu", [] {});
        engine::SceneManager::Register("Play", [] {});
        runtime_.LoadSceneNow("Menu");
    }
    // The destructor body runs before the members are destroyed, so runtime_ still exists when the
    // preferences are reopened.
    ~AudioManagerTest() override { engine::PlayerPrefs::OpenInMemory(); }

    // What the menu does at its start: make the manager when none exists.
    AudioManager* Ensure() {
        // The check matters because loading the template while an instance exists would create a
        // second manager object.
        if (!AudioManager::Instance) engine::Resources::Load(AudioManager::kTemplateName);
        return AudioManager::Instance.Get();
    }
    // Advances game time in fixed steps of 1/60 s, so a test's timing follows from the frame count
    // and not from the machine's speed: 150 frames are 2.5 s.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime_.Frame(1.f / 60.f);
    }
    // Takes a position in audioDatas, not a loop index; at() throws if the position is out of
    // range.
    static AudioSource* Player(AudioManager* m, size_t entry) {
        return m->audioDatas.at(entry)._mySource.Get();
    }

    engine::Runtime runtime_;
};

}  // namespace

TEST_F(AudioManagerTest, StartsAsTheGlobalInstanceWithOneIdlePlayerPerEntry) {
    EXPECT_FALSE(AudioManager::Instance);
    AudioManager* m = Ensure();
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->audioDatas.size(), 7u);
    EXPECT_EQ(m->gameObject().GetComponents<AudioSource>().size(), 7u);
    for (size_t i = 0; i < m->audioDatas.size(); ++i) {
        AudioSource* p = Player(m, i);
        ASSERT_NE(p, nullptr);
        EXPECT_FALSE(p->isPlaying());
        EXPECT_FLOAT_EQ(p->volume(), m->audioDatas[i].Volume);
        EXPECT_EQ(p->clip(), m->audioDatas[i].AudioClip);
    }
    // Players are made once: plays and loops add none.
    for (int i = 0; i < 20; ++i) {
        m->AudioOneShot("Button Click");
        // Both remainders come from the same i, so indices 0 and 2 are only ever started and 1 and
        // 3 only ever stopped. That also covers stopping a loop that was never started.
        m->BGSound(i % 4, i % 2 == 0);
    }
    Frames(2);
    EXPECT_EQ(m->gameObject().GetComponents<AudioSource>().size(), 7u);
}

TEST_F(AudioManagerTest, SoundEffectsOffSilencesOneShotsButNotLoops) {
    AudioManager* m = Ensure();
    PrefManager::SetsoundEffect(0);
    m->AudioOneShot("Button Click");
    m->AudioOneShot("door");
    for (size_t i : {0u, 1u, 2u}) EXPECT_FALSE(Player(m, i)->isPlaying()) << i;
    for (int loop = 0; loop < 4; ++loop) {
        m->BGSound(loop, true);
        // Loop indices 0 to 3 map to entries 3 to 6.
        EXPECT_TRUE(Player(m, 3 + static_cast<size_t>(loop))->isPlaying()) << loop;
        m->BGSound(loop, false);
        EXPECT_FALSE(Player(m, 3 + static_cast<size_t>(loop))->isPlaying()) << loop;
    }
    // The same manager obeys the switch in both directions, so the setting has to be looked up at
    // play time and not kept from start-up.
    PrefManager::SetsoundEffect(1);
    m->AudioOneShot("Button Click");
    EXPECT_TRUE(Player(m, 0)->isPlaying());
}

TEST_F(AudioManagerTest, OneShotPlaysEveryEntryOfThatNameAndNothingForOthers) {
    AudioManager* m = Ensure();
    m->AudioOneShot("door");
    EXPECT_FALSE(Player(m, 0)->isPlaying());
    EXPECT_TRUE(Player(m, 1)->isPlaying());
    EXPECT_TRUE(Player(m, 2)->isPlaying());
    for (const char* name : {"Door", "door ", "", "Nothing"}) m->AudioOneShot(name);  // exact names only
    EXPECT_FALSE(Player(m, 0)->isPlaying());
    // A one-shot ends after its own length in game time.
    Frames(33);  // 0.55 s
    // One call started both "door" entries, and each runs for its own length: 0.55 s is past the
    // 0.5 s clip but short of the 1.0 s one. Their pitch is fixed at 1, so no random stretch can
    // blur this.
    EXPECT_TRUE(Player(m, 1)->isPlaying());
    EXPECT_FALSE(Player(m, 2)->isPlaying());
}

TEST_F(AudioManagerTest, ReplayCutsOffAndRestartsWithANewPitchInsideTheBounds) {
    AudioManager* m = Ensure();
    AudioSource* click = Player(m, 0);
    std::set<float> pitches;
    for (int i = 0; i < 40; ++i) {
        m->AudioOneShot("Button Click");
        EXPECT_DOUBLE_EQ(click->time(), 0.0);  // from the beginning
        EXPECT_GE(click->pitch(), 0.9f);
        EXPECT_LE(click->pitch(), 1.1f);
        pitches.insert(click->pitch());
        // One frame is about 0.017 s, while the 0.1 s clip lasts at least 0.09 s even at pitch
        // 1.1, so each replay catches the player still sounding.
        Frames(1);
        EXPECT_GT(click->time(), 0.0);
        EXPECT_TRUE(click->isPlaying());  // cut off by the next tap, not finished
    }
    EXPECT_EQ(click->playCount(), 40u);
    // The bound is below 40 to leave room for draws that happen to repeat.
    EXPECT_GT(pitches.size(), 30u);  // drawn afresh each time
    // Equal bounds give exactly that pitch.
    m->AudioOneShot("door");
    EXPECT_FLOAT_EQ(Player(m, 1)->pitch(), 1.f);
}

TEST_F(AudioManagerTest, StartingASoundingLoopRestartsItAtTheStoredMusicVolume) {
    AudioManager* m = Ensure();
    PrefManager::SetMusicVolume(0.3f);
    m->BGSound(0, true);
    AudioSource* music = Player(m, 3);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(music->loop());
    EXPECT_FLOAT_EQ(music->volume(), 0.3f);
    Frames(150);  // 2.5 s: round the 2 s loop once
    EXPECT_TRUE(music->isPlaying());
    // The random pitch shifts the position. At the lowest, 0.95, 2.5 s cover 2.375 s of clip,
    // which is 0.375 s into the second pass, so 0.3 holds for every allowed pitch.
    EXPECT_GT(music->time(), 0.3);
    // Changing the stored value between the two starts shows that BGSound reads it again on each
    // start.
    PrefManager::SetMusicVolume(0.7f);
    m->BGSound(0, true);
    EXPECT_DOUBLE_EQ(music->time(), 0.0);
    EXPECT_EQ(music->playCount(), 2u);
    EXPECT_FLOAT_EQ(music->volume(), 0.7f);
    EXPECT_GE(music->pitch(), 0.95f);
    EXPECT_LE(music->pitch(), 1.05f);
}

TEST_F(AudioManagerTest, MusicVolumeReachesLoopEntriesOnlyAndIsNotStored) {
    AudioManager* m = Ensure();
    PrefManager::SetMusicVolume(0.9f);
    m->MusicVolume(0.25f);
    for (size_t i = 0; i < m->audioDatas.size(); ++i) {
        // Entries 0 to 2 must keep their template volumes of 0.8, 0.6 and 0.5.
        const bool isLoop = i >= 3;
        EXPECT_FLOAT_EQ(Player(m, i)->volume(), isLoop ? 0.25f : m->audioDatas[i].Volume) << i;
    }
    // MusicVolume changes only the players. The stored 0.9 stays, and a later BGSound start would
    // read that, so a caller who wants the new level to last must also store it.
    EXPECT_FLOAT_EQ(PrefManager::MusicVolume(), 0.9f);
}

// Loops and one-shots of the same entry share one player. BGSound sets its loop flag and volume,
// stopping resets neither, and AudioOneShot leaves both as they are. "Horn" therefore plays here
// as a repeating sound at 0.4, not once at its template volume of 1.
TEST_F(AudioManagerTest, OneShotOfALoopNameKeepsWhatTheLastLoopLeft) {
    AudioManager* m = Ensure();
    PrefManager::SetMusicVolume(0.4f);
    m->BGSound(3, true);
    m->BGSound(3, false);
    m->AudioOneShot("Horn");
    AudioSource* horn = Player(m, 6);
    EXPECT_TRUE(horn->loop());
    EXPECT_FLOAT_EQ(horn->volume(), 0.4f);
}

TEST_F(AudioManagerTest, LoopIndexOutsideTheListDoesNothing) {
    AudioManager* m = Ensure();
    // Valid indices are 0 to 3, so these are one below the range, one just past it and one far
    // beyond; both starting and stopping must ignore them.
    for (int index : {-1, 4, 1000}) {
        m->BGSound(index, true);
        m->BGSound(index, false);
    }
    for (size_t i = 0; i < m->audioDatas.size(); ++i) EXPECT_FALSE(Player(m, i)->isPlaying()) << i;
}

TEST_F(AudioManagerTest, SecondManagerRemovesItselfWhileTheFirstKeepsPlaying) {
    AudioManager* first = Ensure();
    first->BGSound(1, true);
    AudioSource* rain = Player(first, 4);
    Frames(10);
    const double before = rain->time();
    const size_t objects = runtime_.ObjectCount();

    // Loads directly, since Ensure would just return the first manager.
    engine::GameObject* copy = engine::Resources::Load(AudioManager::kTemplateName);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(AudioManager::Instance.Get(), first);
    EXPECT_TRUE(copy->GetComponents<AudioSource>().empty());  // it makes no players
    // The surplus object survives until the next frame. The Ref then reads as empty, whereas the
    // raw copy pointer must not be used after that frame.
    engine::Ref<engine::GameObject> copyRef(copy);
    Frames(1);
    EXPECT_FALSE(copyRef);
    // The count was taken before the second load, so equality means that the copy left nothing
    // behind.
    EXPECT_EQ(runtime_.ObjectCount(), objects);
    EXPECT_EQ(AudioManager::Instance.Get(), first);
    EXPECT_TRUE(rain->isPlaying());
    EXPECT_EQ(rain->playCount(), 1u);  // never restarted
    EXPECT_GT(rain->time(), before);
}

TEST_F(AudioManagerTest, SurvivesSceneLoadsWithItsLoopsSounding) {
    AudioManager* m = Ensure();
    m->BGSound(2, true);
    engine::SceneManager::LoadScene("Play");
    // The scene name is read only after frames have run, because LoadScene is a request, unlike
    // the fixture's LoadSceneNow.
    Frames(2);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Play");
    ASSERT_EQ(AudioManager::Instance.Get(), m);
    EXPECT_TRUE(Player(m, 5)->isPlaying());
    // The menu starting again finds it and makes no other.
    engine::SceneManager::LoadScene("Menu");
    Frames(1);
    EXPECT_EQ(Ensure(), m);
}

TEST_F(AudioManagerTest, DestroyedManagerReadsAsAbsentUntilTheMenuMakesANewOne) {
    game::AudioTemplate t = SmallTemplate();
    t.audioDatas.push_back(Entry("wiper", 0.3f, 1.f, 1.f, 1.f));
    // Replaces the fixture's template, and must come before Ensure, which builds the manager from
    // whatever is registered. The added entry is last, so the earlier positions still hold.
    game::RegisterAudioManagerTemplate(t);
    AudioManager* m = Ensure();
    m->BGSound(0, true);
    AudioSource* music = Player(m, 3);
    AudioSource* wiperSource = m->audioDatas.back()._mySource.Get();
    const engine::ObjectId gone = m->Id();  // its address may be the new one's
    m->DestroyAudioManager();
    // The old players may be read only up to the next Frames call, because the manager's object is
    // gone after it.
    EXPECT_FLOAT_EQ(music->volume(), 0.f);
    EXPECT_FALSE(AudioManager::Instance);  // at once, not only at the end of the frame
    // Callers test for the instance and stay silent, though the old one is still there.
    game::WiperSound* wiper = engine::GameObject::Create("Wiper")->AddComponent<game::WiperSound>();
    wiper->PlayWiperSound();
    // The play count is checked because it would also reveal a play that had started and already
    // stopped.
    EXPECT_EQ(wiperSource->playCount(), 0u);
    Frames(1);
    EXPECT_FALSE(AudioManager::Instance);
    EXPECT_EQ(engine::GameObject::Find(AudioManager::kTemplateName), nullptr);

    AudioManager* fresh = Ensure();
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->Id() == gone);
    EXPECT_EQ(AudioManager::Instance.Get(), fresh);
    // The new manager starts from the template's volume of 1, not from the 0 that
    // DestroyAudioManager left on the old player.
    EXPECT_FLOAT_EQ(Player(fresh, 3)->volume(), 1.f);
}

TEST_F(AudioManagerTest, WiperSoundPlaysTheWiperClip) {
    game::AudioTemplate t = SmallTemplate();
    t.audioDatas.push_back(Entry("wiper", 0.3f, 1.f, 1.f, 1.f));
    game::RegisterAudioManagerTemplate(t);
    AudioManager* m = Ensure();
    auto* wiper = engine::GameObject::Create("Wiper")->AddComponent<game::WiperSound>();
    wiper->PlayWiperSound();
    // WiperSound is given no reference to the manager; it reaches it through the global instance,
    // so Ensure has to run before PlayWiperSound.
    EXPECT_TRUE(m->audioDatas.back()._mySource->isPlaying());
    EXPECT_FALSE(Player(m, 0)->isPlaying());
}
