// --screenshot: the option, its refusal in headless runs, and a windowed run that writes the PNG.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "app/CommandLine.h"
#include "engine/render/PngFile.h"
#include "support/RunGame.h"
#include "support/TempDir.h"

namespace {

// The vector is taken by value so the program name can go in front as argv[0]; argc then counts it
// too, so {"--frames", "2"} reaches the parser as three arguments.
app::ParseResult Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "coachway");
    return app::ParseCommandLine(static_cast<int>(args.size()), args.data());
}

// Width and height from a PNG's header chunk; zero when the file is no PNG.
std::pair<uint32_t, uint32_t> PngSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A PNG starts with an 8-byte signature, then the header chunk's 4-byte length and 4-byte
    // type. Width is therefore at byte 16 and height at byte 20, and 24 bytes reach just past
    // both.
    unsigned char head[24] = {};
    // A missing file fails here just as one shorter than 24 bytes does, so callers get {0, 0} for
    // either.
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return {0, 0};
    if (head[0] != 0x89 || head[1] != 'P' || head[2] != 'N' || head[3] != 'G') return {0, 0};
    // PNG numbers are big-endian. The bytes 0, 0, 1, 64 give 256 + 64 = 320. The cast comes before
    // the shift so that a high top byte cannot run into the sign bit of an int.
    const auto be = [&](int at) {
        return uint32_t(head[at]) << 24 | uint32_t(head[at + 1]) << 16 | uint32_t(head[at + 2]) << 8 |
               head[at + 3];
    };
    return {be(16), be(20)};
}

TEST(Screenshot, OptionTakesAFile) {
    auto r = Parse({"--screenshot", "/tmp/shot.png", "--frames", "2"});
    ASSERT_FALSE(r.exitNow) << r.output;
    EXPECT_EQ(r.options.screenshotPath, "/tmp/shot.png");
    EXPECT_TRUE(Parse({"--frames", "2"}).options.screenshotPath.empty());
}

TEST(Screenshot, HeadlessRunsRefuseItBeforeStarting) {
    auto r = Parse({"--headless", "--screenshot", "/tmp/shot.png"});
    EXPECT_TRUE(r.exitNow);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("--headless"), std::string::npos);
}

TEST(Screenshot, WindowedRunWritesTheLastFrameAtItsSize) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        // FAIL leaves the test, so where a display is required its absence counts as a failure and
        // cannot pass as a skip.
        if (std::getenv("COACHWAY_REQUIRE_DISPLAY")) FAIL() << "no display although one is required";
        GTEST_SKIP() << "no display";
    }
    testing_support::TempDir dir;
    const std::string shot = dir.str() + "/last.png";
    auto run = testing_support::RunGame({"--frames", "3", "--size", "320x240", "--seed", "1", "--data-dir",
                                         dir.str() + "/data", "--screenshot", shot});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(PngSize(shot), std::make_pair(320u, 240u));
}

TEST(Screenshot, TheSplashIsDrawnInTheFirstFrame) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        if (std::getenv("COACHWAY_REQUIRE_DISPLAY")) FAIL() << "no display although one is required";
        GTEST_SKIP() << "no display";
    }
    testing_support::TempDir dir;
    const std::string shot = dir.str() + "/first.png";
    const std::string report = dir.str() + "/report.json";
    auto run = testing_support::RunGame(
        {"--frames", "1", "--size", "640x360", "--data-dir", dir.str() + "/data", "--screenshot", shot}, report);
    ASSERT_EQ(run.exitCode, 0);
    // One frame must still be the splash; otherwise the pixel counts below would be judging
    // another scene.
    EXPECT_EQ(run.report["scene"], "Splash");
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(engine::PngFile::Read(shot, rgba, w, h));
    // The title's amber letters and the white percentage are on it, not just the background.
    int amber = 0, white = 0;
    // Four bytes a pixel: a 640x360 picture has 230,400 of them to look at.
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const int r = rgba[i], g = rgba[i + 1], b = rgba[i + 2];
        // Each comparison adds 0 or 1. The ranges cannot overlap, since amber needs blue under 80
        // and white needs it over 230: (255, 180, 40) counts as amber only.
        amber += r > 200 && g > 140 && g < 220 && b < 80;
        white += r > 230 && g > 230 && b > 230;
    }
    EXPECT_GT(amber, 500);
    EXPECT_GT(white, 50);
}

TEST(Screenshot, UnwritablePathFailsTheRun) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        if (std::getenv("COACHWAY_REQUIRE_DISPLAY")) FAIL() << "no display although one is required";
        GTEST_SKIP() << "no display";
    }
    testing_support::TempDir dir;
    auto run =
        testing_support::RunGame({"--frames", "2", "--size", "320x240", "--data-dir", dir.str() + "/data",
                                  "--screenshot", dir.str() + "/no/such/folder/shot.png"});
    // The folders on the path do not exist, so the picture cannot be written. The code is 1,
    // unlike the 2 of an option refused while parsing.
    EXPECT_EQ(run.exitCode, 1);
}

}  // namespace
