// The pause overlay on a route, played through the binary: the bus stands still behind it in
// the gear it had, and drives on in that gear after Resume.
#include <gtest/gtest.h>

#include <fstream>

#include "support/RunGame.h"
#include "support/TempDir.h"

using testing_support::RunGameCapturing;
using testing_support::TempDir;

TEST(PauseRun, TheBusStaysStillAndKeepsItsGearBehindThePause) {
    struct Case {
        const char* name;
        const char* before;  // what the player does before pausing
        const char* gear;    // the gear shown before, behind and after the pause
    };
    const Case cases[] = {
        {"at rest in drive", "wait 5\n", "D1"},
        // A fresh brake press at rest selects reverse, and the bus rolls back a little.
        {"rolling back in reverse", "wait 3\nhold BrakePedal 0.5\nwait 0.5\n", "R"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string gear = std::string("expect GearText ") + c.gear + "\n";
        const std::string script = dir.str() + "/pause.txt";
        std::ofstream(script) << "scene GamePlay\n"
                              << c.before << gear << "click PauseBtn\nwait 15\nexpect SpeedText 0\n"
                              << gear << "click ResumeBtn\nwait 0.5\n"
                              << gear;
        auto run = RunGameCapturing({"--headless", "--seed", "1", "--data-dir", dir.str() + "/data",
                                     "--scene", "GamePlay", "--script", script},
                                    dir.str());
        EXPECT_EQ(run.exitCode, 0) << run.err;
    }
}
