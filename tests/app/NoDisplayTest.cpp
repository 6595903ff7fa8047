// A windowed start where no display can be reached ends at once with one line that says so
// and names --headless, instead of running on unseen in a window SDL draws off screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/RunGame.h"
#include "support/TempDir.h"

extern char** environ;

namespace {
// This process's environment without a display (nor a forced video driver), plus `extra`.
std::vector<std::string> EnvironmentWithoutDisplay(std::vector<std::string> extra) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        if (name == "DISPLAY" || name == "WAYLAND_DISPLAY" || name == "SDL_VIDEODRIVER" ||
            name == "XDG_RUNTIME_DIR" || name == "ASAN_OPTIONS" || name == "COACHWAY_REQUIRE_DISPLAY")
            continue;
        env.push_back(entry);
    }
    // The leak checker's summary of its suppressions is not the game's output.
    env.push_back("ASAN_OPTIONS=detect_leaks=1:print_suppressions=0");
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}
}  // namespace

TEST(NoDisplay, AWindowedStartExitsAtOnceWithOneLineNamingHeadless) {
    testing_support::TempDir dir;
    // An empty runtime folder: no desktop session of any kind to be found in it.
    std::filesystem::create_directories(dir.path() / "runtime");
    const std::string runtime = "XDG_RUNTIME_DIR=" + dir.str() + "/runtime";
    // Unset, and naming a display that is not there. The frame limit only keeps a run that
    // wrongly goes on from running for ever.
    for (const std::vector<std::string>& display : {std::vector<std::string>{}, {"DISPLAY=:987"}}) {
        SCOPED_TRACE(display.empty() ? "DISPLAY unset" : display[0]);
        std::vector<std::string> env = EnvironmentWithoutDisplay(display);
        env.push_back(runtime);
        const auto run = testing_support::RunGameCapturing(
            {"--frames", "30", "--size", "320x240", "--data-dir", dir.str() + "/data"}, dir.str(), env);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, "");
        ASSERT_FALSE(run.err.empty());
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;  // one line
        EXPECT_EQ(run.err.rfind("[error] no display", 0), 0u) << run.err;
        EXPECT_NE(run.err.find("--headless"), std::string::npos) << run.err;
    }
}
