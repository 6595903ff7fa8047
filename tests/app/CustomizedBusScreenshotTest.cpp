// A windowed route start with stored looks: the bus on the route wears the stored body colour
// (a colour nothing else on the route has), and without it none of that colour shows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "support/RunGame.h"
#include "support/ShotPixels.h"
#include "support/TempDir.h"

using testing_support::MagentaPixels;

namespace {

int RunRoute(const std::string& dir, std::vector<std::string> stored) {
    std::vector<std::string> args{"--scene",    "GamePlay",    "--frames",     "60",
                                  "--size",     "480x270",     "--seed",       "1",
                                  "--data-dir", dir + "/data", "--screenshot", dir + "/shot.png"};
    for (const std::string& s : stored) {
        args.push_back("--set");
        args.push_back(s);
    }
    auto run = testing_support::RunGame(args);
    EXPECT_EQ(run.exitCode, 0);
    return MagentaPixels(dir + "/shot.png");
}

TEST(CustomizedBusScreenshot, TheRouteBusWearsTheStoredBodyColour) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        if (std::getenv("COACHWAY_REQUIRE_DISPLAY")) FAIL() << "no display although one is required";
        GTEST_SKIP() << "no display";
    }
    testing_support::TempDir painted, plain;
    const int withPaint =
        RunRoute(painted.str(), {"PlayerSelectedCar=0", "SavedColorBody0=FF00FF", "bodypaint0=1",
                                 "Spolier0=1", "CarWheelIndex0=3", "CarWheelSizeIndex0=2"});
    const int without = RunRoute(plain.str(), {"PlayerSelectedCar=0"});
    // The bus fills a good part of the chase view.
    EXPECT_GT(withPaint, 480 * 270 / 50);
    EXPECT_LT(without, 50);
}

}  // namespace
