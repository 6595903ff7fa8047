// Traffic's logic per frame: one step of the road's traffic model (car following, lights,
// passing, the watchdog) with the player's bus driving among it, and the placing of every
// vehicle on the road line, at the densest setting and the default. Prints the cost of a
// frame and of one vehicle in it; the goal is 0.3 ms a frame at density 30. Then whole
// headless frames of route 0 (logic and physics, no drawing) at densities 30, 15 and 0: the
// difference is what the traffic costs in the scene, its objects and kinematic bodies included.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <utility>
#include <vector>

#include "content/Content.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiSystem.h"
#include "game/PrefManager.h"
#include "game/route/RouteStats.h"
#include "game/traffic/RoadLine.h"
#include "game/traffic/TrafficModel.h"
#include "services/ads/LocalAdService.h"

namespace {
constexpr float kFrame = 1.f / 60.f;

constexpr float kRoad = 4500.f;  // m, a route of middling length

// A gently winding road like the routes', a point every 4 m.
game::RoadLine WindingRoad() {
    std::vector<engine::Vector3> points;
    for (float d = 0; d <= kRoad; d += 4.f) points.push_back({40.f * std::sin(d / 180.f), 0, d});
    return game::RoadLine(points);
}

void BM_TrafficFrame(benchmark::State& state) {
    const int density = static_cast<int>(state.range(0));
    const game::RoadLine road = WindingRoad();
    game::TrafficModel::Settings settings;
    settings.roadLength = road.length();
    settings.seed = 4000;
    game::TrafficModel model(settings);
    // Three crossroads with lights and arms both sides, and a give-way side road, so stop
    // lines, the boxes, cross traffic and turning are part of the cost.
    for (float at : {500.f, 2200.f, 4000.f}) {
        const int signal = model.AddSignal(game::SignalCycle({18.f, 4.f, 2.f, at / 50.f}));
        model.AddStopLine({0, at - 9.f, signal, 0, 13.5f});
        model.AddStopLine({1, settings.roadLength - at - 9.f, signal, 0, 13.5f});
        model.AddJunctionArms(at, signal, true, true);
    }
    model.AddSideRoad({1500.f, 1});
    model.Populate(density, {});
    float bus = 25, busSpeed = 11;
    const game::TrafficModel::Visibility visible = [&](float d, float) { return std::abs(d - bus) < 150.f; };
    std::vector<engine::Vector3> placed(static_cast<size_t>(density));
    // Warm up: a minute of traffic, so queues and passes are under way.
    for (int i = 0; i < 3600; ++i) {
        bus = std::fmod(bus + busSpeed * kFrame, kRoad - 100.f);
        model.Step(kFrame, {{bus - 6, bus + 6, 1.f, 3.5f, busSpeed, false, true}}, visible);
    }
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        bus = std::fmod(bus + busSpeed * kFrame, kRoad - 100.f);
        model.Step(kFrame, {{bus - 6, bus + 6, 1.f, 3.5f, busSpeed, false, true}}, visible);
        for (size_t i = 0; i < model.vehicles().size(); ++i) {
            const game::TrafficVehicle& v = model.vehicles()[i];
            const auto [at, lateral] =
                v.sideRoad >= 0 ? model.SideRoadPlace(v) : std::pair{model.RoadDistance(v.lane, v.s), v.lateral};
            placed[i] = road.PointAt(at, lateral);
        }
        benchmark::DoNotOptimize(placed.data());
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double frames = static_cast<double>(state.iterations());
    state.counters["usPerFrame"] = seconds * 1e6 / frames;
    state.counters["usPerVehicle"] = seconds * 1e6 / (frames * density);
    state.counters["respawnedStuck"] = model.counters().respawnedStuck;
    state.counters["redLightsRun"] = model.counters().redLightsRun;
}
BENCHMARK(BM_TrafficFrame)->Arg(30)->Arg(15)->Unit(benchmark::kMicrosecond);

// Frames of route 0 driven by the autopilot, headless and undrawn, with `density` vehicles.
void BM_Route0Frame(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    engine::PlayerPrefs::OpenInMemory();
    game::PrefManager::SetMapId(0);
    game::PrefManager::SetTrafficDensity(static_cast<int>(state.range(0)));
    auto runtime = std::make_unique<engine::Runtime>(engine::Runtime::Settings{7});
    runtime->AddSystem<engine::PhysicsWorld>();
    runtime->AddSystem<engine::AudioSystem>();
    runtime->AddSystem<engine::InputSystem>();
    runtime->AddSystem<engine::UiSystem>();
    runtime->AddSystem<engine::EventSystem>();
    auto ads = std::make_unique<services::LocalAdService>(services::AdSettings{}, services::AdOutcome::Watch);
    ads->Initialize();
    runtime->AddSystem<services::AdSystem>(*ads);
    services::AdService::SetInstance(ads.get());
    content::RegisterAll({true});
    runtime->LoadSceneNow("GamePlay");
    for (int i = 0; i < 60 * 20; ++i) runtime->Frame(kFrame);  // off the first stand, among traffic
    for (auto _ : state) runtime->Frame(kFrame);
    state.counters["peakVehicles"] = game::RouteStats::Current().traffic.peakVehicles;
    state.counters["busCollisions"] = game::RouteStats::Current().traffic.busCollisions;
    runtime.reset();
    services::AdService::SetInstance(nullptr);
    engine::PlayerPrefs::Close();
}
BENCHMARK(BM_Route0Frame)->Arg(30)->Arg(15)->Arg(0)->Iterations(1800)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
