// The commercial break over a real headless run: after 300 s of a route the panel counts
// down and one interstitial follows when advertisements are switched on remotely, none when off.
#include <gtest/gtest.h>

#include "support/RunGame.h"
#include "support/TempDir.h"

namespace {
nlohmann::json RunRoute(const std::string& isShowAd, double seconds) {
    testing_support::TempDir dir;
    const std::string report = dir.str() + "/report.json";
    auto run = testing_support::RunGame(
        {"--headless", "--scene", "GamePlay", "--seconds", std::to_string(seconds), "--seed", "4",
         "--data-dir", dir.str() + "/data", "--set", "IsShowAd=" + isShowAd},
        report, testing_support::ScenarioBinary());  // five simulated minutes: the fast binary
    EXPECT_EQ(run.exitCode, 0);
    return run.report;
}
}  // namespace

TEST(CommercialBreakRun, OneBreakAndOneInterstitialInTheFirst320SecondsWhenSwitchedOn) {
    const auto report = RunRoute("1", 320);
    EXPECT_EQ(report["ads"]["interstitialsShown"], 1);
    EXPECT_EQ(report["ads"]["bannersShown"], 1);  // the route's top banner
}

TEST(CommercialBreakRun, NoneWhenSwitchedOff) {
    const auto report = RunRoute("0", 320);
    EXPECT_EQ(report["ads"]["interstitialsShown"], 0);
}

TEST(CommercialBreakRun, NoneBeforeThreeHundredSeconds) {
    const auto report = RunRoute("1", 299);
    EXPECT_EQ(report["ads"]["interstitialsShown"], 0);
}
