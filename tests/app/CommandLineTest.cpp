// The program's command line: accepted options, refusals with exit code 2, defaults.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/CommandLine.h"

namespace {
// Builds an argument list the way a C program receives it, with the program name at index 0, so
// the tests below list only the options. The vector is taken by value, which makes the insertion
// local to the call. No null pointer ends the array, so the count passed with it is what bounds
// the parse.
app::ParseResult Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "coachway");
    return app::ParseCommandLine(static_cast<int>(args.size()), args.data());
}
}  // namespace

TEST(CommandLine, ReadsTheRunOptions) {
    // "800x600" has to split into width 800 and height 600. --seconds is left out on purpose, so
    // the last check can show that its optional stays empty.
    auto r = Parse({"--headless", "--frames", "120", "--seed", "9", "--scene", "GamePlay", "--data-dir",
                    "/tmp/x", "--report", "/tmp/r.json", "--size", "800x600"});
    ASSERT_FALSE(r.exitNow) << r.output;
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.frames, 120u);
    EXPECT_EQ(r.options.seed, 9u);
    EXPECT_EQ(r.options.scene, "GamePlay");
    EXPECT_EQ(r.options.dataDir, "/tmp/x");
    EXPECT_EQ(r.options.reportPath, "/tmp/r.json");
    EXPECT_EQ(r.options.width, 800);
    EXPECT_EQ(r.options.height, 600);
    EXPECT_FALSE(r.options.seconds.has_value());
}

TEST(CommandLine, RefusesWhatItDoesNotKnowWithExitCodeTwo) {
    // Rows with one bad value test its edge: 2^64 is one above UINT64_MAX and must not wrap to 0,
    // "nan" and "inf" are text that standard floating-point conversion accepts, and "12abc" or
    // "800x600junk" begin with a valid number. The repeat count of 0 comes with --autopilot, so
    // that the count alone is wrong. The last two rows pair --monkey with another source of input.
    for (auto args : std::vector<std::vector<const char*>>{{"--bogus"},
                                                           {"--frames", "many"},
                                                           {"--frames", "-3"},
                                                           {"--frames", "0"},
                                                           {"--frames", "18446744073709551616"},  // 2^64
                                                           {"--seconds", "nan"},
                                                           {"--seconds", "inf"},
                                                           {"--seconds", "-1"},
                                                           {"--seed", "-1"},
                                                           {"--seed", "18446744073709551616"},
                                                           {"--seed", "12abc"},
                                                           {"--size", "800"},
                                                           {"--size", "10x10"},
                                                           {"--size", "800x600junk"},
                                                           {"--size", "800x 600"},
                                                           {"--data-dir", ""},
                                                           {"--repeat", "3"},  // needs the autopilot
                                                           {"--headless", "--autopilot", "--repeat", "0"},
                                                           {"--monkey", "0"},
                                                           {"--monkey", "inf"},
                                                           {"--monkey", "60", "--script", "a.txt"},
                                                           {"--monkey", "60", "--autopilot"}}) {
        auto r = Parse(args);
        // These are EXPECTs, so one accepted row does not hide the rest; the first and last
        // arguments in the message tell which row failed.
        EXPECT_TRUE(r.exitNow) << args[0] << " " << args.back();
        EXPECT_EQ(r.exitCode, 2) << args[0] << " " << args.back();
        EXPECT_FALSE(r.output.empty());
    }
}

TEST(CommandLine, TheLargestFrameCountAndSeedAreAccepted) {
    // 18446744073709551615 is 2^64 - 1, the last value below the refused one. Seed 0 is valid
    // although a frame count of 0 is not.
    auto r = Parse({"--frames", "18446744073709551615", "--seed", "0", "--headless", "--autopilot",
                    "--repeat", "10", "--seconds", "0.5"});
    ASSERT_FALSE(r.exitNow) << r.output;
    EXPECT_EQ(r.options.frames, UINT64_MAX);
    EXPECT_EQ(r.options.seed, 0u);
    EXPECT_EQ(r.options.repeat, 10u);
    // An empty optional compares unequal here instead of throwing, and 0.5 is exact in binary, so
    // plain equality holds.
    EXPECT_EQ(r.options.seconds, 0.5);
}

TEST(CommandLine, HelpAndVersionExitCleanly) {
    auto help = Parse({"--help"});
    EXPECT_TRUE(help.exitNow);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("--headless"), std::string::npos);
    auto version = Parse({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_NE(version.output.find(COACHWAY_VERSION), std::string::npos);
}

TEST(CommandLine, DataFolderDefaultsToTheDesktopDataHome) {
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied before the first setenv, which may invalidate the text getenv returned. Afterwards
    // the old pointer is only tested for null.
    const std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", "/tmp/xdg", 1);
    EXPECT_EQ(Parse({}).options.dataDir, "/tmp/xdg/coachway");
    unsetenv("XDG_DATA_HOME");
    // The fallback path is built from HOME, so it must have a value: its own if set, otherwise
    // /root.
    setenv("HOME", getenv("HOME") ? getenv("HOME") : "/root", 1);
    EXPECT_EQ(Parse({}).options.dataDir, std::string(getenv("HOME")) + "/.local/share/coachway");
    // If the variable was not set at the start, the unsetenv above has already left it that way.
    if (old) setenv("XDG_DATA_HOME", saved.c_str(), 1);
}
