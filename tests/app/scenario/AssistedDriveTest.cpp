// A player who only holds the gas pedal, with the steering assist of the gameplay settings
// switched on: the assist keeps the lane, keeps behind the road's traffic (the stored default)
// and makes each stop, so route 0 is served to the end and paid. Without the assist the same
// finger serves no stand at all.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/RunGame.h"
#include "support/TempDir.h"

namespace {
const nlohmann::json& RouteZero() {
    static const nlohmann::json route = [] {
        std::ifstream in(std::string(COACHWAY_ASSET_DIR) + "/routes.json");
        return nlohmann::json::parse(in)["routes"].at(0);
    }();
    return route;
}

testing_support::GameRun HoldGasOnRouteZero(const testing_support::TempDir& dir, bool assist, int seconds) {
    const std::string script = dir.str() + "/gas.txt";
    std::ofstream(script) << "# one finger on GAS, nothing else\n"
                          << "hold GasPedal " << seconds - 60 << "\n"
                          << "click ContinueBtn\n"
                          << "scene Garage\n";
    return testing_support::RunGame(
        {"--headless", "--scene", "GamePlay", "--seed", "11", "--data-dir", dir.str() + "/data", "--set",
         "MapId=0", "--set", "PlayerLocalMoney=1000", "--set", std::string("SteeringAssist=") + (assist ? "1" : "0"),
         "--script", script, "--seconds", std::to_string(seconds)},
        dir.str() + "/report.json", testing_support::ScenarioBinary());
}
}  // namespace

// Long enough for the route with room to spare: a minute to start, 40 s at each stand and the
// road to the final stand at 6 m/s.
int SecondsForRouteZero() {
    const auto& stands = RouteZero()["stands"];
    return 60 + 40 * static_cast<int>(stands.size()) + stands.back()["distance"].get<int>() / 6;
}

TEST(RouteScenario, SteeringAssistWithOnlyTheGasHeldServesRouteZero) {
    testing_support::TempDir dir;
    const auto run = HoldGasOnRouteZero(dir, true, SecondsForRouteZero());
    ASSERT_EQ(run.exitCode, 0);
    const auto& r = run.report;
    EXPECT_EQ(r["routeCompleted"], true);
    EXPECT_EQ(r["standsServed"], RouteZero()["stands"].size());
    EXPECT_EQ(r["passengersBoarded"], r["passengersAlighted"]);
    EXPECT_EQ(r["wallet"], 1000 + RouteZero()["LevelCash"].get<int>());
    EXPECT_EQ(r["scene"], "Garage");
}

TEST(RouteScenario, WithoutTheSteeringAssistTheHeldGasServesNoStand) {
    testing_support::TempDir dir;
    const auto run = HoldGasOnRouteZero(dir, false, 90);
    EXPECT_EQ(run.report["routeCompleted"], false);
    EXPECT_EQ(run.report["standsServed"], 0);
}
