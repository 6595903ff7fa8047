// The frame-rate option over windowed runs of the menu: option 0 ("30") keeps the loop to 30
// frames a second, option 1 leaves it to the display's vertical sync. What is checked is the
// rate the loop was held to (the pacing itself is tested with a made-up clock in the engine).
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/RunGame.h"
#include "support/TempDir.h"

TEST(FrameRateCap, OptionZeroKeepsThirtyFramesASecondAndOptionOneLeavesItToTheDisplay) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        if (std::getenv("COACHWAY_REQUIRE_DISPLAY")) FAIL() << "no display although one is required";
        GTEST_SKIP() << "no display";
    }
    // The menu's settings screen applies the stored option at its start; quality level 3's
    // preset brings option 1 with it, as the player would choose it.
    const struct {
        std::vector<std::string> sets;
        double cap;
    } cases[] = {
        {{}, 30.0},
        {{"--set", "SettingFPS=1", "--set", "SettingGraphicQuality=7"}, 0.0},  // no preset: the option alone
        {{"--set", "SettingGraphicQuality=3"}, 0.0},
        {{"--set", "SettingGraphicQuality=1"}, 30.0},
    };
    for (const auto& c : cases) {
        testing_support::TempDir dir;
        std::vector<std::string> args = {"--scene", "Garage",  "--frames",   "5",
                                         "--size",  "320x240", "--data-dir", dir.str() + "/data"};
        args.insert(args.end(), c.sets.begin(), c.sets.end());
        SCOPED_TRACE(c.sets.empty() ? "fresh install" : c.sets.back());
        const auto run = testing_support::RunGame(args, dir.str() + "/report.json");
        ASSERT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.report["scene"], "Garage");
        ASSERT_TRUE(run.report.contains("frameRateCap"));
        EXPECT_EQ(run.report["frameRateCap"], c.cap);
    }
}

TEST(FrameRateCap, HeadlessRunsKeepToNone) {
    testing_support::TempDir dir;
    const auto run = testing_support::RunGame(
        {"--headless", "--frames", "3", "--data-dir", dir.str() + "/data"}, dir.str() + "/report.json");
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_TRUE(run.report.contains("frameRateCap"));
    EXPECT_TRUE(run.report["frameRateCap"].is_null());
}
