// Whole-route figures: how many times faster than real time the autopilot drives route 0
// headless, and what one frame of logic and physics costs while five passengers board.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "content/Content.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiSystem.h"
#include "game/PrefManager.h"
#include "game/route/GameManager.h"
#include "game/route/GlobalConstant.h"
#include "game/route/RouteStats.h"
#include "services/ads/LocalAdService.h"

namespace {
// Runs the real game scene without a window, in simulated steps of 1/60 s. A Session opens the
// preferences, adds the engine systems, registers the content and loads the scene; the benchmarks
// then push it forward with Frame and watch the game's global route state to know when to stop.
// That state is shared by the whole process, so only one Session may be alive at a time. One
// benchmark times a complete route, the other only a short stretch of boarding.
constexpr float kFrame = 1.f / 60.f;

// The headless game as the program sets it up, with or without drawing.
struct Session {
    std::unique_ptr<engine::Runtime> runtime;
    std::unique_ptr<services::LocalAdService> ads;

    // The order matters: preferences are opened before the route is stored in them, and the
    // systems, the ad service and the content are all in place before the scene loads.
    Session(int route, bool draw) {
        engine::Log::SetQuiet(true);
        engine::PlayerPrefs::OpenInMemory();
        game::PrefManager::SetMapId(route);
        runtime = std::make_unique<engine::Runtime>(engine::Runtime::Settings{7});
        runtime->AddSystem<engine::PhysicsWorld>();
        runtime->AddSystem<engine::AudioSystem>();
        if (draw) runtime->AddSystem<engine::RenderSystem>(std::make_unique<engine::NullRenderer>());
        runtime->AddSystem<engine::InputSystem>();
        runtime->AddSystem<engine::UiSystem>();
        runtime->AddSystem<engine::EventSystem>();
        ads = std::make_unique<services::LocalAdService>(services::AdSettings{}, services::AdOutcome::Watch);
        ads->Initialize();
        runtime->AddSystem<services::AdSystem>(*ads);
        services::AdService::SetInstance(ads.get());
        content::RegisterAll({true});
        runtime->LoadSceneNow("GamePlay");
    }
    ~Session() {
        // Members are destroyed in reverse order, which would free ads before the runtime whose
        // AdSystem was given a reference to it. Resetting the runtime first avoids that.
        runtime.reset();
        services::AdService::SetInstance(nullptr);
        engine::PlayerPrefs::Close();
    }
};

void BM_Route0HeadlessAutopilot(benchmark::State& state) {
    for (auto _ : state) {
        Session s(0, true);
        // Started after the Session is built, so timesRealTime leaves out the setup, while the
        // benchmark's own time includes it.
        const auto start = std::chrono::steady_clock::now();
        uint64_t frames = 0;
        const auto& stats = game::RouteStats::Current();
        // Waits for the menu load as well as the finished route. The cap is 60 * 1800 = 108,000
        // frames, or 1,800 simulated seconds, so a stuck bus ends the run with completed = 0.
        while (!(stats.routeCompleted && stats.menuLoadBegun) && frames < 60 * 1800) {
            s.runtime->Frame(kFrame);
            ++frames;
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double simulated = frames * static_cast<double>(kFrame);
        state.counters["simulatedSeconds"] = simulated;
        // For example, 600 simulated seconds in 2 s of wall time give 300.
        state.counters["timesRealTime"] = simulated / wall;
        state.counters["completed"] = stats.routeCompleted ? 1 : 0;
    }
}
BENCHMARK(BM_Route0HeadlessAutopilot)->Iterations(1)->Unit(benchmark::kMillisecond);

// Route 1's second stand has five waiting passengers: drive there, then time frames while
// they walk in (no drawing: logic and physics only).
void BM_FrameWhileFivePassengersBoard(benchmark::State& state) {
    Session s(1, false);
    // The approach is not timed and is limited to 36,000 frames, ten simulated minutes.
    for (int i = 0; i < 60 * 600; ++i) {
        s.runtime->Frame(kFrame);
        // Fetched again each frame and checked, since there may be no manager at that moment.
        game::GameManager* gm = game::GameManager::Instance.Get();
        if (gm && gm->busStopNo == 1 && game::GlobalConstant::sitInBus &&
            game::GlobalConstant::totalPassengerOnStand == 5)
            break;
    }
    if (game::GlobalConstant::totalPassengerOnStand != 5 || !game::GlobalConstant::sitInBus) {
        state.SkipWithError("the bus never reached the stand of five");
        return;
    }
    // Taken here so that the counter shows only passengers seated during the timed frames.
    const int before = game::GlobalConstant::totalPassengerSitInBus;
    for (auto _ : state) s.runtime->Frame(kFrame);
    state.counters["seatedDuringRun"] = game::GlobalConstant::totalPassengerSitInBus - before;
}
// Fixed at 240 frames, 4 s of game time, because the library would otherwise choose its own count
// and could run on long after the boarding.
BENCHMARK(BM_FrameWhileFivePassengersBoard)->Iterations(240)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
