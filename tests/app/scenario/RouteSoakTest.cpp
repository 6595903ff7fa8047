// Routes in a row in one process (--repeat): every return to the menu leaves the same objects
// and no timed sequence behind, and memory does not climb route over route. Three routes keep
// this quick under the sanitizers; bench/soak.sh drives 100 on the optimised build.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "support/RunGame.h"
#include "support/TempDir.h"

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;  // freed memory sits in quarantine: resident size says little
#else
constexpr bool kSanitized = false;
#endif

TEST(RouteSoak, EveryReturnToTheMenuLeavesTheSameObjectsAndMemoryDoesNotGrow) {
    testing_support::TempDir dir;
    const std::string report = dir.str() + "/report.json";
    constexpr int kRoutes = 3;
    auto run = testing_support::RunGame({"--headless", "--autopilot", "--scene", "GamePlay", "--seed", "5",
                                         "--repeat", std::to_string(kRoutes), "--data-dir", dir.str() + "/data",
                                         "--set", "MapId=0", "--set", "PlayerLocalMoney=1000"},
                                        report);
    ASSERT_EQ(run.exitCode, 0);
    std::ifstream in(std::string(COACHWAY_ASSET_DIR) + "/routes.json");
    const size_t stands = nlohmann::json::parse(in)["routes"][0]["stands"].size();
    const auto& routes = run.report["routes"];
    ASSERT_EQ(routes.size(), static_cast<size_t>(kRoutes));
    for (size_t i = 0; i < routes.size(); ++i) {
        SCOPED_TRACE("route " + std::to_string(i + 1));
        const auto& r = routes[i];
        EXPECT_EQ(r["route"], i + 1);
        EXPECT_EQ(r["routeCompleted"], true);
        EXPECT_EQ(r["standsServed"], stands);
        EXPECT_EQ(r["liveSequences"], 0);
        EXPECT_GT(r["residentKiB"].get<uint64_t>(), 0u);
        if (i == 0) continue;
        // Measured in the menu each time: whatever a route leaves behind shows here.
        EXPECT_EQ(r["gameObjects"], routes[0]["gameObjects"]);
        EXPECT_EQ(r["objects"], routes[1]["objects"]);
    }
    // Each route paid once into the wallet that the next one starts from.
    EXPECT_EQ(run.report["wallet"], 1000 + kRoutes * routes[0]["routeCash"].get<int>());
    if (!kSanitized) {
        const auto second = routes[1]["residentKiB"].get<uint64_t>();
        const auto last = routes[kRoutes - 1]["residentKiB"].get<uint64_t>();
        EXPECT_LE(last, second + second / 20) << "resident memory grew from " << second << " to " << last << " KiB";
    }
}
