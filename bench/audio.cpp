// Sound costs: a one-shot through the manager, one recorded frame of the mix, and making the
// whole clip bank (once per process, when the first manager is made).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/audio/AudioClipBank.h"
#include "game/audio/AudioManager.h"
#include "game/audio/AudioManagerTemplate.h"

namespace {

void BM_MakeClipBank(benchmark::State& state) {
    // The bank is made once per process: time that one making, then report it.
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(game::AudioClipBank::Get("Menu Music"));
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    for (auto _ : state) benchmark::DoNotOptimize(game::AudioClipBank::Get("door"));
    state.counters["bank_ms"] = ms;
}
BENCHMARK(BM_MakeClipBank)->Iterations(1);

void BM_AudioOneShot(benchmark::State& state) {
    engine::Runtime rt;
    rt.AddSystem<engine::AudioSystem>();
    engine::PlayerPrefs::OpenInMemory();
    game::RegisterAudioManagerTemplate();
    engine::Resources::Load(game::AudioManager::kTemplateName);
    game::AudioManager* m = game::AudioManager::Instance.Get();
    for (auto _ : state) {
        if (game::AudioManager* live = game::AudioManager::Instance.Get()) live->AudioOneShot("Button Click");
    }
    benchmark::DoNotOptimize(m);
}
BENCHMARK(BM_AudioOneShot);

// One 1/60 s frame recorded through the loopback device with the horn and both rain loops on.
void BM_RecordedFrame(benchmark::State& state) {
    const auto path = std::filesystem::temp_directory_path() / "coachway-bench-audio.wav";
    {
        engine::Runtime rt;
        rt.AddSystem<engine::AudioSystem>(engine::AudioSystem::Output::Record, path.string());
        engine::PlayerPrefs::OpenInMemory();
        game::RegisterAudioManagerTemplate();
        engine::Resources::Load(game::AudioManager::kTemplateName);
        game::AudioManager* m = game::AudioManager::Instance.Get();
        for (int loop : {1, 2, 3}) m->BGSound(loop, true);
        for (auto _ : state) rt.Frame(1.f / 60.f);
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_RecordedFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
