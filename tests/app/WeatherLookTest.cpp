// Weather that reads at a glance: a rainy frame's sky is greyer and darker than a clear one's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/render/PngFile.h"
#include "support/RunGame.h"
#include "support/TempDir.h"

namespace {
struct Tone {
    float brightness = 0, saturation = 0;  // means over the region, 0..255
};

// The first frames of the route with the weather stored, at 1280x720; the mean tone of the
// band of sky above the horizon.
Tone SkyTone(int weather) {
    testing_support::TempDir dir;
    const std::string shot = dir.str() + "/shot.png";
    auto run = testing_support::RunGame({"--frames", "20", "--size", "1280x720", "--seed", "1", "--scene",
                                         "GamePlay", "--data-dir", dir.str() + "/data", "--set",
                                         "WeatherCycle=" + std::to_string(weather), "--screenshot", shot});
    EXPECT_EQ(run.exitCode, 0);
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!engine::PngFile::Read(shot, rgba, w, h) || w != 1280 || h != 720) {
        ADD_FAILURE() << "no 1280x720 screenshot";
        return {};
    }
    Tone t;
    int n = 0;
    for (int y = 152; y < 210; ++y)
        for (int x = 565; x < 700; ++x) {
            const uint8_t* p = &rgba[(static_cast<size_t>(y) * 1280 + static_cast<size_t>(x)) * 4];
            t.brightness += (p[0] + p[1] + p[2]) / 3.f;
            t.saturation += static_cast<float>(std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}));
            ++n;
        }
    t.brightness /= static_cast<float>(n);
    t.saturation /= static_cast<float>(n);
    return t;
}
}  // namespace

TEST(WeatherLook, TheRainySkyIsGreyerAndDarkerThanTheClearOne) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        if (std::getenv("COACHWAY_REQUIRE_DISPLAY")) FAIL() << "no display although one is required";
        GTEST_SKIP() << "no display";
    }
    const Tone clear = SkyTone(0);
    const Tone rain = SkyTone(1);
    EXPECT_LT(rain.brightness, clear.brightness - 10.f);
    EXPECT_LT(rain.saturation, clear.saturation * 0.6f);
}
