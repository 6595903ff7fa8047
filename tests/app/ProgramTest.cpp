// Whole runs of the program, headless.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "support/RunGame.h"
#include "support/TempDir.h"

using testing_support::RunGame;
using testing_support::TempDir;

TEST(Program, HeadlessRunStopsAfterItsFramesAndReports) {
    TempDir dir;
    const std::string report = dir.str() + "/report.json";
    auto run =
        RunGame({"--headless", "--frames", "90", "--seed", "1", "--data-dir", dir.str() + "/data"}, report);
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.report["frames"], 90);
    EXPECT_NEAR(run.report["simulatedSeconds"].get<double>(), 1.5, 1e-6);
    EXPECT_TRUE(run.report["wallSeconds"].is_number());
    EXPECT_TRUE(run.report["scene"].is_string());
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "data"));  // created when missing
}

TEST(Program, SecondsLimitCountsSimulatedTime) {
    TempDir dir;
    const std::string report = dir.str() + "/report.json";
    auto run = RunGame({"--headless", "--seconds", "2", "--data-dir", dir.str()}, report);
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.report["frames"], 120);
}

TEST(Program, UnknownFirstSceneExitsWithAnError) {
    TempDir dir;
    auto run = RunGame({"--headless", "--frames", "1", "--scene", "Nowhere", "--data-dir", dir.str()});
    EXPECT_EQ(run.exitCode, 2);
}

// The stored graphics quality is in force before the first frame, in the first scene (the
// splash, which has no settings screen to apply it); a value that is no level is clamped.
TEST(Program, StoredQualityLevelReachesTheFirstFrame) {
    struct Case {
        const char* stored;  // nullptr: a fresh install
        int level;
    };
    for (const Case c : {Case{nullptr, 2}, Case{"0", 0}, Case{"3", 3}, Case{"7", 3}}) {
        TempDir dir;
        const std::string report = dir.str() + "/report.json";
        std::vector<std::string> args = {"--headless", "--frames", "2", "--data-dir", dir.str()};
        if (c.stored) args.insert(args.end(), {"--set", std::string("SettingGraphicQuality=") + c.stored});
        auto run = RunGame(args, report);
        ASSERT_EQ(run.exitCode, 0) << (c.stored ? c.stored : "fresh");
        EXPECT_EQ(run.report["firstFrameQualityLevel"], c.level) << (c.stored ? c.stored : "fresh");
    }
}

// The reported peak is the game's own: a parent that holds much more resident memory when it
// starts the game does not raise it.
TEST(Program, PeakResidentMemoryIsTheGamesOwnNotItsParents) {
    constexpr size_t kParentMiB = 384;
    std::vector<char> ballast(kParentMiB << 20);
    std::memset(ballast.data(), 1, ballast.size());  // resident, not only reserved
    TempDir dir;
    const std::string report = dir.str() + "/report.json";
    auto run = RunGame({"--headless", "--frames", "2", "--data-dir", dir.str()}, report);
    EXPECT_EQ(ballast[ballast.size() / 2], 1);
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_TRUE(run.report["peakResidentMiB"].is_number());
    const double peak = run.report["peakResidentMiB"].get<double>();
    EXPECT_GT(peak, 1.0);
    EXPECT_LT(peak, static_cast<double>(kParentMiB));
}
