// From the menu through the customization screens to the route, as a player: the body painted
// from the picker's hex entry, other rims and a spoiler, back up the tree, a route started. The
// looks are stored, and in a window the bus on the route wears the body colour.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>

#include "support/RunGame.h"
#include "support/ShotPixels.h"
#include "support/TempDir.h"

using testing_support::MagentaPixels;
using testing_support::RunGameCapturing;
using testing_support::TempDir;

TEST(ShowroomToRoute, TheBusPaintedAndFittedInTheShowroomDrivesTheRouteInItsLooks) {
    TempDir dir;
    const std::string script = dir.str() + "/customize.txt";
    std::ofstream(script) << R"(scene Garage
click GarageBtn
click CustomizeBtn
click PaintBtn
click BodyBtn
# the hex entry: clear it, type the colour, confirm
click Hex
key Backspace 0.02
key Backspace 0.02
key Backspace 0.02
key Backspace 0.02
key Backspace 0.02
key Backspace 0.02
type Hex FF00FF
key Return 0.02
click BackBtn
click BackBtn
click WheelsBtn
drag RimStyleSlider 600 0 0.2
expect RimStyleValue 04
click BackBtn
click SpoilerBtn
click OptionBtn2
click BackBtn
click BackBtn
expect BusName CITY HOPPER
click GaragePanel/Next
click Pin0
click StartBtn
scene GamePlay
wait 1
)";
    // The player's run, headless so its frames do not depend on the machine's load; then the
    // route again in a window for its picture (a windowed run from the menu may meet the
    // route's interstitial over the view).
    const std::string data = dir.str() + "/data", shot = dir.str() + "/route.png";
    auto run =
        RunGameCapturing({"--headless", "--seed", "1", "--data-dir", data, "--script", script}, dir.str());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto stored = RunGameCapturing({"--data-dir", data, "--get", "SavedColorBody0", "--get", "bodypaint0",
                                    "--get", "CarWheelIndex0", "--get", "Spolier0"},
                                   dir.str());
    ASSERT_EQ(stored.exitCode, 0) << stored.err;
    EXPECT_EQ(stored.out, "FF00FF\n1.0\n3.0\n2.0\n");
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        if (std::getenv("COACHWAY_REQUIRE_DISPLAY")) FAIL() << "no display although one is required";
        GTEST_SKIP() << "no display";
    }
    auto drive = RunGameCapturing({"--scene", "GamePlay", "--frames", "60", "--size", "1280x720", "--seed",
                                   "1", "--data-dir", data, "--screenshot", shot},
                                  dir.str());
    ASSERT_EQ(drive.exitCode, 0) << drive.err;
    // The bus fills a good part of the chase view.
    EXPECT_GT(MagentaPixels(shot), 1280 * 720 / 50);
}
