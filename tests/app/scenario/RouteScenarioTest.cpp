// Whole routes, headless: the autopilot drives every route with every bus (a sample of them
// under the sanitizers), through the menu's stored choices, and the wallet grows by exactly
// that route's cash; its passengers rate the ride at least 4 stars. The road carries the stored
// default traffic; every route is also driven in the densest traffic (where vehicles cross and
// turn at its junctions) and on an empty road, and the autopilot never touches a vehicle. The
// first-drive guide shows on a fresh install only, and a rough scripted drive rates lower.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/RunGame.h"
#include "support/TempDir.h"

namespace {
struct RouteFacts {
    int cash = 0;
    int stands = 0;
    int riders = 0;  // spawn points of every stand before the last
};

RouteFacts Facts(int route) {
    std::ifstream in(std::string(COACHWAY_ASSET_DIR) + "/routes.json");
    const auto doc = nlohmann::json::parse(in);
    const auto& r = doc["routes"].at(static_cast<size_t>(route));
    RouteFacts f;
    f.cash = r["LevelCash"].get<int>();
    f.stands = static_cast<int>(r["stands"].size());
    for (const auto& s : r["stands"]) f.riders += s.value("passengers", 0);
    return f;
}

size_t CountOf(const char* file, const char* list) {
    std::ifstream in(std::string(COACHWAY_ASSET_DIR) + "/" + file);
    const auto doc = nlohmann::json::parse(in, nullptr, false);
    return doc.is_object() && doc.contains(list) ? doc[list].size() : 0;
}

// Every route with every bus. A whole route takes up to a minute in a sanitised binary, so
// there a diagonal sample runs instead: route r with bus r mod the bus count, which drives
// every route once and every bus at least once. With an optimised game binary (optimised tests,
// or COACHWAY_SCENARIO_BINARY as CI sets it) the whole table runs.
std::vector<std::tuple<int, int>> Runs() {
    const int routes = static_cast<int>(CountOf("routes.json", "routes"));
    const int buses = static_cast<int>(CountOf("vehicles.json", "buses"));
#if defined(__SANITIZE_ADDRESS__)
    const bool optimised = testing_support::ScenarioBinary() != COACHWAY_BINARY;
#else
    const bool optimised = true;
#endif
    std::vector<std::tuple<int, int>> runs;
    if (!optimised) {
        for (int r = 0; r < std::max(routes, buses); ++r) runs.emplace_back(r % routes, r % buses);
        return runs;
    }
    for (int r = 0; r < routes; ++r)
        for (int b = 0; b < buses; ++b) runs.emplace_back(r, b);
    return runs;
}

class RouteScenario : public ::testing::TestWithParam<std::tuple<int, int>> {};

// The traffic's figures of a finished run: as many vehicles as asked for, none touched by the
// autopilot's bus, no red light run, nobody left standing past the watchdog's limit.
void ExpectTrafficKeptMoving(const nlohmann::json& report, int density) {
    ASSERT_TRUE(report.contains("traffic"));
    const auto& t = report["traffic"];
    EXPECT_EQ(t["density"], density);
    EXPECT_EQ(t["peakVehicles"], density);
    EXPECT_EQ(t["busCollisions"], 0);
    EXPECT_EQ(t["redLightsRunByTraffic"], 0);
    EXPECT_LE(t["longestStandstillSeconds"].get<double>(), 20.05);
}
}  // namespace

TEST_P(RouteScenario, AutopilotCompletesTheRouteAndIsPaidItsCash) {
    const auto [route, bus] = GetParam();
    const RouteFacts facts = Facts(route);
    testing_support::TempDir dir;
    const std::string report = dir.str() + "/report.json";
    auto run = testing_support::RunGame(
        {"--headless", "--autopilot", "--scene", "GamePlay", "--seed", "11", "--data-dir",
         dir.str() + "/data", "--set", "MapId=" + std::to_string(route), "--set",
         "PlayerSelectedCar=" + std::to_string(bus), "--set", "PlayerLocalMoney=1000"},
        report, testing_support::ScenarioBinary());
    ASSERT_EQ(run.exitCode, 0) << "route " << route << " bus " << bus;
    const auto& r = run.report;
    EXPECT_EQ(r["routeCompleted"], true);
    EXPECT_EQ(r["mapId"], route);
    EXPECT_EQ(r["vehicle"], bus);
    EXPECT_EQ(r["routeCash"], facts.cash);
    EXPECT_EQ(r["wallet"], 1000 + facts.cash);
    EXPECT_EQ(r["standsServed"], facts.stands);
    // Everybody who waited got on, and everybody got off by the last stand.
    EXPECT_EQ(r["passengersBoarded"], facts.riders);
    EXPECT_EQ(r["passengersAlighted"], facts.riders);
    EXPECT_EQ(r["scene"], "Garage");  // the menu load had begun when the run ended
    // A driver who keeps to the lane and brakes early gives the passengers a good ride.
    EXPECT_GE(r["comfort"]["rating"], 4) << r["comfort"]["text"];
    EXPECT_EQ(r["guide"]["shown"], true);  // every run here is a fresh install
    ExpectTrafficKeptMoving(r, 15);   // the stored default
}

INSTANTIATE_TEST_SUITE_P(EveryRouteEveryBus, RouteScenario, ::testing::ValuesIn(Runs()),
                         [](const auto& info) {
                             return "Route" + std::to_string(std::get<0>(info.param)) + "Bus" +
                                    std::to_string(std::get<1>(info.param));
                         });

class RouteScenarioTraffic : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(RouteScenarioTraffic, EveryRouteIsServedInTheDensestTrafficAndOnAnEmptyRoad) {
    const auto [route, density] = GetParam();
    const RouteFacts facts = Facts(route);
    const int buses = static_cast<int>(CountOf("vehicles.json", "buses"));
    testing_support::TempDir dir;
    auto run = testing_support::RunGame(
        {"--headless", "--autopilot", "--scene", "GamePlay", "--seed", "11", "--data-dir",
         dir.str() + "/data", "--set", "MapId=" + std::to_string(route), "--set",
         "PlayerSelectedCar=" + std::to_string(route % buses), "--set",
         "TrafficDensity=" + std::to_string(density), "--set", "PlayerLocalMoney=1000"},
        dir.str() + "/report.json", testing_support::ScenarioBinary());
    ASSERT_EQ(run.exitCode, 0) << "route " << route << " traffic " << density;
    const auto& r = run.report;
    EXPECT_EQ(r["routeCompleted"], true);
    EXPECT_EQ(r["wallet"], 1000 + facts.cash);
    EXPECT_EQ(r["standsServed"], facts.stands);
    EXPECT_EQ(r["passengersBoarded"], facts.riders);
    ExpectTrafficKeptMoving(r, density);
    // The junctions live: traffic comes over and out of the side roads on their green, and
    // turns off down them.
    if (density > 0) {
        EXPECT_GT(r["traffic"]["crossTraffic"].get<int>(), 0);
        EXPECT_GT(r["traffic"]["turnedOff"].get<int>(), 0);
    }
}

std::vector<std::tuple<int, int>> TrafficRuns() {
    std::vector<std::tuple<int, int>> runs;
    const int routes = static_cast<int>(CountOf("routes.json", "routes"));
    for (int r = 0; r < routes; ++r)
        for (int density : {30, 0}) runs.emplace_back(r, density);
    return runs;
}

INSTANTIATE_TEST_SUITE_P(EveryRoute, RouteScenarioTraffic, ::testing::ValuesIn(TrafficRuns()),
                         [](const auto& info) {
                             return "Route" + std::to_string(std::get<0>(info.param)) + "Traffic" +
                                    std::to_string(std::get<1>(info.param));
                         });

// The quickest, most gripping bus the garage can make: every track at level 10.
TEST(RouteScenario, AFullyUpgradedBusStillServesEveryStand) {
    const int bus = static_cast<int>(CountOf("vehicles.json", "buses")) - 2;
    const std::string id = std::to_string(bus);
    const RouteFacts facts = Facts(0);
    testing_support::TempDir dir;
    auto run = testing_support::RunGame(
        {"--headless", "--autopilot", "--scene", "GamePlay", "--seed", "11", "--data-dir",
         dir.str() + "/data", "--set", "MapId=0", "--set", "PlayerSelectedCar=" + id, "--set",
         "EnginUpgradeValue" + id + "=10", "--set", "TyreUpgradeValue" + id + "=10", "--set",
         "SetSuspensionUpgradeValue" + id + "=10"},
        dir.str() + "/report.json");
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.report["routeCompleted"], true);
    EXPECT_EQ(run.report["vehicle"], bus);
    EXPECT_EQ(run.report["standsServed"], facts.stands);
    EXPECT_EQ(run.report["passengersBoarded"], facts.riders);
}

// The player's bus can still hit traffic: held on the throttle down a busy road (the
// shortest route's, where its traffic stands closest) it knocks vehicles, each counted once,
// and they stand with hazards for a while and move on.
TEST(RouteScenario, ABusDrivenIntoTrafficKnocksAndCountsIt) {
    testing_support::TempDir dir;
    const std::string script = dir.str() + "/ram.txt";
    std::ofstream(script) << "wait 2\nhold GasPedal 40\nwait 8\n";
    auto run = testing_support::RunGame(
        {"--headless", "--scene", "GamePlay", "--seed", "3", "--data-dir", dir.str() + "/data", "--set",
         "MapId=0", "--set", "TrafficDensity=30", "--script", script},
        dir.str() + "/report.json");
    ASSERT_EQ(run.exitCode, 0);
    const auto& t = run.report["traffic"];
    EXPECT_GE(t["busCollisions"].get<int>(), 1);
    EXPECT_EQ(t["peakVehicles"], 30);
    EXPECT_LE(t["longestStandstillSeconds"].get<double>(), 20.05);
}

TEST(RouteScenario, AnUnfinishedRouteExitsWithOne) {
    testing_support::TempDir dir;
    // Far too little time to serve a single stand.
    auto run = testing_support::RunGame(
        {"--headless", "--autopilot", "--scene", "GamePlay", "--seconds", "5", "--data-dir", dir.str()});
    EXPECT_EQ(run.exitCode, 1);
}

// The guide on the first route of a fresh install; once the player has got through it, the
// next route starts without it. The autopilot neither steers hard nor indicates, and the stand
// cycle moves the guide on regardless.
TEST(RouteScenario, TheGuideShowsOnAFreshInstallAndNotOnTheNextRoute) {
    testing_support::TempDir dir;
    const std::vector<std::string> args = {"--headless", "--autopilot", "--scene", "GamePlay", "--seed",
                                           "11", "--data-dir", dir.str() + "/data"};
    auto first = testing_support::RunGame(args, dir.str() + "/first.json", testing_support::ScenarioBinary());
    ASSERT_EQ(first.exitCode, 0);
    EXPECT_EQ(first.report["guide"]["shown"], true);
    EXPECT_EQ(first.report["guide"]["skipped"], false);
    // Pulled away, found the stand, stopped in the zone, waited for the passengers, drove on.
    EXPECT_EQ(first.report["guide"]["stepsCompleted"], 5);
    auto second = testing_support::RunGame(args, dir.str() + "/second.json", testing_support::ScenarioBinary());
    ASSERT_EQ(second.exitCode, 0);
    EXPECT_EQ(second.report["guide"]["shown"], false);
    EXPECT_EQ(second.report["guide"]["stepsCompleted"], 0);
    EXPECT_EQ(second.report["routeCompleted"], true);
}

// The guide's words follow the input the player used last, and Skip ends it for good.
TEST(RouteScenario, TheGuideSpeaksOfTheInputInUseAndSkipEndsItForGood) {
    testing_support::TempDir dir;
    const std::string script = dir.str() + "/guide.txt";
    std::ofstream(script) << "scene GamePlay\n"
                             "expect GuideTitle PULL AWAY\n"
                             "wait 2\n"
                             "key W 2\n"
                             "expect GuideTitle STEER\n"
                             "expect GuideText Steer with A and D.\n"
                             "hold GasPedal 0.5\n"
                             "expect GuideText Steer with the arrows at the bottom left.\n"
                             "click GuideSkipBtn\n"
                             "wait 0.5\n";
    const std::vector<std::string> args = {"--headless", "--seed", "1", "--data-dir", dir.str() + "/data",
                                           "--scene", "GamePlay", "--script", script};
    auto run = testing_support::RunGame(args, dir.str() + "/report.json");
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.report["guide"]["shown"], true);
    EXPECT_EQ(run.report["guide"]["skipped"], true);
    EXPECT_EQ(run.report["guide"]["stepsCompleted"], 1);
    auto again = testing_support::RunGame(
        {"--headless", "--seed", "1", "--data-dir", dir.str() + "/data", "--scene", "GamePlay", "--frames", "30"},
        dir.str() + "/again.json");
    ASSERT_EQ(again.exitCode, 0);
    EXPECT_EQ(again.report["guide"]["shown"], false);
}

// Full throttle and a stamp on the brake, four times over: the passengers remember each stop.
TEST(RouteScenario, FullThrottleAndHardStopsRateLowerAndListTheHarshStops) {
    testing_support::TempDir dir;
    const std::string script = dir.str() + "/rough.txt";
    std::ofstream out(script);
    out << "scene GamePlay\nwait 2\n";
    for (int i = 0; i < 4; ++i) out << "key W 7\nkey S 3\n";
    out.close();
    auto run = testing_support::RunGame({"--headless", "--seed", "1", "--data-dir", dir.str() + "/data",
                                         "--scene", "GamePlay", "--script", script},
                                        dir.str() + "/report.json", testing_support::ScenarioBinary());
    ASSERT_EQ(run.exitCode, 0);
    const auto& comfort = run.report["comfort"];
    EXPECT_LE(comfort["rating"], 3) << comfort["text"];
    EXPECT_EQ(comfort["reasons"]["harshStops"], 4);
    EXPECT_NE(comfort["text"].get<std::string>().find("4 harsh stops"), std::string::npos) << comfort["text"];
    EXPECT_LT(comfort["level"], 0.5);
}

// Pausing at speed: the game holds the bus braked behind the overlay, which the passengers do
// not hold against the driver.
TEST(RouteScenario, ThePauseHoldingTheBusIsNoHarshStop) {
    testing_support::TempDir dir;
    const std::string script = dir.str() + "/pause.txt";
    std::ofstream(script) << "scene GamePlay\nwait 2\nkey W 7\nclick PauseBtn\nwait 6\nclick ResumeBtn\nwait 1\n";
    auto run = testing_support::RunGame({"--headless", "--seed", "1", "--data-dir", dir.str() + "/data",
                                         "--scene", "GamePlay", "--script", script},
                                        dir.str() + "/report.json", testing_support::ScenarioBinary());
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.report["comfort"]["reasons"]["harshStops"], 0) << run.report["comfort"]["text"];
    EXPECT_EQ(run.report["comfort"]["rating"], 5);
}
