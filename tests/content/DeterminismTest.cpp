// The same seed, inputs and route give the same run: a route driven twice by the autopilot
// takes the bus through the same poses, second by second, to the same figures.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "content/Content.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/PrefManager.h"
#include "game/route/GameManager.h"
#include "game/route/RouteStats.h"

namespace {
struct RouteRun {
    std::vector<uint64_t> poseHashes;  // one a simulated second
    int standsServed = 0, boarded = 0, alighted = 0;
    float clock = 0;
};

uint64_t Mix(uint64_t h, const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;  // FNV-1a
    return h;
}

RouteRun DriveRoute(uint64_t seed, int seconds) {
    engine::PlayerPrefs::OpenInMemory();
    game::PrefManager::SetMapId(2);
    game::PrefManager::SetPlayerSelectedCar(1);
    RouteRun run;
    {
        engine::Runtime runtime({.seed = seed});
        runtime.AddSystem<engine::PhysicsWorld>();
        content::RegisterAll({.autopilot = true});
        runtime.LoadSceneNow("GamePlay");
        for (int s = 0; s < seconds; ++s) {
            for (int f = 0; f < 60; ++f) runtime.Frame(1.f / 60.f);
            game::GameManager* gm = game::GameManager::Instance.Get();
            if (!gm || !gm->PlayerCar) break;
            const engine::Transform& bus = gm->PlayerCar->transform();
            const engine::Vector3 p = bus.position();
            const engine::Quaternion q = bus.rotation();
            uint64_t h = 1469598103934665603ull;
            h = Mix(h, &p, sizeof p);
            h = Mix(h, &q, sizeof q);
            run.poseHashes.push_back(h);
            run.clock = gm->timeValue;
        }
        const game::RouteStats& stats = game::RouteStats::Current();
        run.standsServed = stats.standsServed;
        run.boarded = stats.passengersBoarded;
        run.alighted = stats.passengersAlighted;
    }
    engine::PlayerPrefs::Close();
    return run;
}
}  // namespace

TEST(Determinism, TheSameSeedDrivesTheSameRouteTheSameWay) {
    // Long enough to serve the first stand: boarding, the door and the drive-off take part.
    const RouteRun a = DriveRoute(11, 40);
    const RouteRun b = DriveRoute(11, 40);
    ASSERT_EQ(a.poseHashes.size(), 40u);
    EXPECT_GE(a.standsServed, 1);
    EXPECT_EQ(a.poseHashes, b.poseHashes);
    EXPECT_EQ(a.standsServed, b.standsServed);
    EXPECT_EQ(a.boarded, b.boarded);
    EXPECT_EQ(a.alighted, b.alighted);
    EXPECT_EQ(a.clock, b.clock);
}
