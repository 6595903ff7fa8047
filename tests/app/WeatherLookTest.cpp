// Weather and time of day that read at a glance: a rainy frame's sky is greyer and darker
// than a clear one's; at night the headlights light the road ahead of the bus.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/PngFile.h"
#include "support/RunGame.h"
#include "support/TempDir.h"

namespace {
struct Tone {
    float brightness = 0, saturation = 0;  // means over the region, 0..255
};

struct Shot {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    // The mean tone of a rectangle of pixels.
    Tone ToneOf(int x0, int y0, int x1, int y1) const {
        Tone t;
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const uint8_t* p =
                    &rgba[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
                t.brightness += (p[0] + p[1] + p[2]) / 3.f;
                t.saturation +=
                    static_cast<float>(std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}));
                ++n;
            }
        t.brightness /= static_cast<float>(n);
        t.saturation /= static_cast<float>(n);
        return t;
    }
};

// The first frames of the route with the weather and time of day stored, at 1280x720.
Shot RouteShot(int weather, int day, const std::vector<std::string>& extra = {}) {
    testing_support::TempDir dir;
    const std::string shot = dir.str() + "/shot.png";
    std::vector<std::string> args{"--frames",     "20",
                                  "--size",       "1280x720",
                                  "--seed",       "1",
                                  "--scene",      "GamePlay",
                                  "--data-dir",   dir.str() + "/data",
                                  "--set",        "WeatherCycle=" + std::to_string(weather),
                                  "--set",        "DayCycle=" + std::to_string(day),
                                  "--screenshot", shot};
    args.insert(args.end(), extra.begin(), extra.end());
    auto run = testing_support::RunGame(args);
    EXPECT_EQ(run.exitCode, 0);
    Shot s;
    if (!engine::PngFile::Read(shot, s.rgba, s.w, s.h) || s.w != 1280 || s.h != 720) {
        ADD_FAILURE() << "no 1280x720 screenshot";
        s = {std::vector<uint8_t>(1280 * 720 * 4, 0), 1280, 720};
    }
    return s;
}

// The band of sky above the horizon.
Tone SkyTone(int weather) {
    return RouteShot(weather, 0).ToneOf(565, 152, 700, 210);
}

bool HaveDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}
}  // namespace

TEST(WeatherLook, TheRainySkyIsGreyerAndDarkerThanTheClearOne) {
    if (!HaveDisplay()) {
        if (std::getenv("COACHWAY_REQUIRE_DISPLAY")) FAIL() << "no display although one is required";
        GTEST_SKIP() << "no display";
    }
    const Tone clear = SkyTone(0);
    const Tone rain = SkyTone(1);
    EXPECT_LT(rain.brightness, clear.brightness - 10.f);
    EXPECT_LT(rain.saturation, clear.saturation * 0.6f);
}

TEST(WeatherLook, AtNightTheHeadlightsLightTheRoadAheadOfTheBus) {
    if (!HaveDisplay()) {
        if (std::getenv("COACHWAY_REQUIRE_DISPLAY")) FAIL() << "no display although one is required";
        GTEST_SKIP() << "no display";
    }
    // The driving camera behind the bus: the road ahead shows over its roof, the lane beside
    // it below to the left; the sky over the horizon's glow.
    const Shot night = RouteShot(0, 2);
    const Tone ahead = night.ToneOf(590, 242, 650, 258);
    const Tone beside = night.ToneOf(380, 470, 500, 540);
    const Tone zenith = night.ToneOf(560, 150, 720, 170);
    const Tone horizon = night.ToneOf(560, 190, 600, 200);
    std::printf("night: road ahead %.1f, road beside %.1f, sky %.1f, horizon %.1f\n", ahead.brightness,
                beside.brightness, zenith.brightness, horizon.brightness);
    EXPECT_GT(ahead.brightness, beside.brightness * 2 + 5);
    EXPECT_GT(horizon.brightness, zenith.brightness + 5);  // the towns' glow low in the sky
    // Night is dark: the road beside the bus and the sky are far darker than by day.
    const Shot day = RouteShot(0, 0);
    EXPECT_LT(beside.brightness * 3, day.ToneOf(380, 470, 500, 540).brightness);
    EXPECT_LT(zenith.brightness * 4, day.ToneOf(560, 150, 720, 170).brightness);
}
