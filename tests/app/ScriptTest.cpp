// The scripted player through the binary: a run that works the quick-start menu like a
// player, and the failures that stop a run naming their line. Also --list-ui.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/ScriptPlayer.h"
#include "support/RunGame.h"
#include "support/TempDir.h"

using testing_support::RunGameCapturing;
using testing_support::TempDir;

namespace {
// Most tests here write a script to a temporary folder, run the game binary on it and judge the
// run by its exit code, its output and the JSON report or picture it leaves. The parser is also
// tested directly, without the binary, by reading lines, writing the actions back and reading them
// again. Each test has its own folder, so settings stored by one run reach another only where a
// test passes the same data folder twice.
std::string Write(const TempDir& dir, const std::string& name, const std::string& text) {
    const std::string path = dir.str() + "/" + name;
    std::ofstream(path) << text;
    return path;
}
}  // namespace

TEST(Script, FromTheSplashThroughTheGarageAndTheMapToTheRoute) {
    TempDir dir;
    const std::string script = Write(
        dir, "drive.txt", R"(# the splash loads the menu; then PLAY, the garage, the map: route 3, rain, night
scene Garage
click PlayBtn
click GaragePanel/Next   # a name path ending works too
click Pin3
click Weather1
click Day2
expect FromText JASDAN
expect DistanceText 191 KM
click StartBtn
scene GamePlay
wait 0.5
)");
    const std::string data = dir.str() + "/data";
    const std::string report = dir.str() + "/report.json";
    auto run = RunGameCapturing(
        {"--headless", "--seed", "1", "--data-dir", data, "--script", script, "--report", report}, dir.str());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // A second process on the same data folder shows that the choices reached the disk, not just
    // the first run's memory. The values print in the order of the --get flags: map 3, weather 1,
    // day 2, then IsSplash 1.
    auto stored = RunGameCapturing({"--data-dir", data, "--get", "MapId", "--get", "WeatherCycle", "--get",
                                    "DayCycle", "--get", "IsSplash"},
                                   dir.str());
    ASSERT_EQ(stored.exitCode, 0) << stored.err;
    EXPECT_EQ(stored.out, "3\n1\n2\n1\n");
    std::ifstream in(report);
    // With exceptions off, a missing or malformed report parses to a discarded value, which the
    // is_object check turns into a plain test failure instead of a throw.
    const auto r = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(r.is_object());
    EXPECT_EQ(r["scene"], "GamePlay");
    EXPECT_EQ(r["mapId"], 3);
    EXPECT_EQ(r["raining"], true);
    EXPECT_LT(r["worstFrameMs"].get<double>(), 5000);  // measured, not left at its start
}

TEST(Script, ABusBoughtAndUpgradedInTheGarageDrivesTheRoute) {
    TempDir dir;
    // The expect lines follow the money: 20000 less 5000 for the bus is 15000, and the two engine
    // levels cost 500 and 1000, which leaves 13500. The cash before PurchaseConfirm is not
    // checked, only the price line.
    const std::string script = Write(dir, "garage.txt", R"(# buy bus 1, two engine levels, then route 0
scene Garage
click PlayBtn
click NextBus
expect BusName COASTAL LINER
expect PriceText 5,000
click BuySelect
expect CashLineText - 5000
click PurchaseConfirm
expect CashText 15000
click UpgradeBtn
click TrackUpgrade0
click TrackUpgrade0
expect TrackLevel0 2
expect CashText 13500
click UpgradeClose
click GaragePanel/Next
click Pin0
click StartBtn
scene GamePlay
)");
    const std::string report = dir.str() + "/report.json";
    // The script's last action only waits for the route scene; --autopilot is there to drive the
    // bus on, so that the report can show a completed route.
    auto run =
        RunGameCapturing({"--headless", "--seed", "1", "--data-dir", dir.str() + "/data", "--set",
                          "PlayerLocalMoney=20000", "--autopilot", "--script", script, "--report", report},
                         dir.str());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::ifstream in(report);
    const auto r = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(r.is_object());
    EXPECT_EQ(r["routeCompleted"], true);
    EXPECT_EQ(r["mapId"], 0);
    EXPECT_EQ(r["vehicle"], 1);
    // The pay is read from the report, so the wallet check holds whatever the route pays: a pay of
    // 3100, for instance, would have to leave 16600.
    const int routeCash = r["routeCash"].get<int>();
    EXPECT_GT(routeCash, 0);
    // The price of bus 1, then 500 and 1,000 for the two engine levels, then the route's pay.
    EXPECT_EQ(r["wallet"].get<int>(), 20000 - 5000 - 1500 + routeCash);
}

TEST(Script, FailuresStopTheRunNamingTheLine) {
    struct Case {
        const char* script;
        const char* line;
        const char* seen;
    };
    const Case cases[] = {
        {"scene Garage\nclick\n", ":2: expected click NAME", ""},
        {"# a comment\nwait soon\n", ":2: expected wait SECONDS", ""},
        {"scene Garage\njump PlayBtn\n", ":2: unknown action jump", ""},
        {"key Hyper 1\n", ":1: no key named Hyper", ""},
        {"scene Garage\n\nclick NoSuchButton\n",
         ":3: click NoSuchButton: no active widget named NoSuchButton after 10 s", ""},
        {"scene Garage\nexpect CashText SOMETHING ELSE\n", ":2: expect CashText: the text is \"", "500"},
        {"scene Garage\nwait 1\nwait 100\n", ":3: wait: the run ended before this action was done", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // A fresh folder for each case keeps what one run stores from changing what the next one
        // shows.
        TempDir dir;
        const std::string script = Write(dir, "s.txt", c.script);
        auto run = RunGameCapturing(
            {"--headless", "--seconds", "20", "--data-dir", dir.str() + "/data", "--script", script},
            dir.str());
        EXPECT_EQ(run.exitCode, 1);
        // The script's path comes directly before the line number, as in path:2: message.
        EXPECT_NE(run.err.find(script + c.line), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.seen), std::string::npos) << run.err;
    }
}

TEST(Script, ParsesEveryActionOfTheSet) {
    std::string error;
    auto p = app::ScriptPlayer::Parse(R"(wait 1.5
scene GamePlay
click GaragePanel/Next
hold HornBtn 0.5   # a comment after an action
drag Joystick 40 -20 0.3
key Up 2
type NickName Ana Maria # kept: the text runs to the end of the line
expect WalletText 1 500
shot /tmp/x.png
tap 640 360
swipe 100.5 200 -40 30 0.25
)",
                                      "t", &error);
    ASSERT_TRUE(p) << error;
    ASSERT_EQ(p->actions().size(), 11u);
    EXPECT_EQ(p->actions()[9].at, engine::Vector2(640, 360));
    EXPECT_EQ(p->actions()[10].at, engine::Vector2(100.5f, 200));
    EXPECT_EQ(p->actions()[10].delta, engine::Vector2(-40, 30));
    EXPECT_DOUBLE_EQ(p->actions()[10].seconds, 0.25);
    // Each action written back as a line reads as the same action (the random player's
    // actions are kept that way).
    for (const auto& a : p->actions()) {
        SCOPED_TRACE(a.ToLine());
        // ToLine's result gets its newline here, and "t" is only the name used in errors, since
        // Parse takes the text itself.
        auto again = app::ScriptPlayer::Parse(a.ToLine() + "\n", "t", &error);
        ASSERT_TRUE(again && again->actions().size() == 1u) << error;
        const auto& b = again->actions()[0];
        EXPECT_EQ(b.verb, a.verb);
        EXPECT_EQ(b.name, a.name);
        // The condition covers both verbs, as ?: binds looser than ||. Only type and expect are
        // held to the first parse's text; the other verbs must come back without one.
        EXPECT_EQ(b.text, a.verb == "type" || a.verb == "expect" ? a.text : "");
        EXPECT_DOUBLE_EQ(b.seconds, a.seconds);
        EXPECT_EQ(b.delta, a.delta);
        EXPECT_EQ(b.at, a.at);
    }
    // In turn: a coordinate missing, a word in place of a number, the seconds missing, and seconds
    // below zero. All must be answered with the usage of their own verb, which the first three
    // letters select below.
    for (const char* bad : {"tap 10\n", "tap x 10\n", "swipe 1 2 3 4\n", "swipe 1 2 3 4 -1\n"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(app::ScriptPlayer::Parse(bad, "t", &error));
        EXPECT_NE(error.find(std::string(bad).substr(0, 3) == "tap" ? "expected tap X Y"
                                                                    : "expected swipe X Y DX DY SECONDS"),
                  std::string::npos)
            << error;
    }
    EXPECT_EQ(p->actions()[2].name, "GaragePanel/Next");
    EXPECT_DOUBLE_EQ(p->actions()[3].seconds, 0.5);
    EXPECT_EQ(p->actions()[4].delta, engine::Vector2(40, -20));
    EXPECT_EQ(p->actions()[6].text, "Ana Maria # kept: the text runs to the end of the line");
    EXPECT_EQ(p->actions()[7].text, "1 500");
    // Lines count from 1 while actions count from 0, so the eighth line is action 7.
    EXPECT_EQ(p->actions()[7].line, 8);
}

TEST(Script, ListUiPrintsTheWidgetPathsOfTheScene) {
    TempDir dir;
    auto run = RunGameCapturing(
        {"--headless", "--data-dir", dir.str() + "/data", "--list-ui", "--scene", "Garage"}, dir.str());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The newline in the searched text pins the end of the path, so a longer path that merely
    // begins the same way does not match.
    EXPECT_NE(run.out.find("Menu/MenuPanel/PlayBtn/Text\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Menu/LevelPanel/MapFrame/MapArea/Pin8\n"), std::string::npos);
}

TEST(Script, WindowedShotWritesThePictureOfTheFrame) {
    const char* display = std::getenv("DISPLAY");
    // An empty DISPLAY counts as none. The test is then skipped, unless COACHWAY_REQUIRE_DISPLAY
    // is set, which makes a machine that should have a display fail instead of passing over the
    // test unnoticed.
    if (!display || !*display) {
        if (std::getenv("COACHWAY_REQUIRE_DISPLAY")) FAIL() << "no display although one is required";
        GTEST_SKIP() << "no display";
    }
    TempDir dir;
    const std::string shot = dir.str() + "/menu.png";
    const std::string script =
        Write(dir, "shot.txt", "scene Garage\nclick PlayBtn\nclick Next\nclick Day1\nshot " + shot + "\n");
    auto run = RunGameCapturing({"--size", "320x240", "--data-dir", dir.str() + "/data", "--script", script},
                                dir.str());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::ifstream png(shot, std::ios::binary);
    char head[4] = {};
    ASSERT_TRUE(png.read(head, 4));
    // A PNG file begins with a byte that is not text, followed by the letters PNG, so the
    // comparison starts at the second byte. The length is given because head has no terminating
    // zero.
    EXPECT_EQ(std::string(head + 1, 3), "PNG");
}
