// Route figures as shown, and the autopilot's driving decisions on a test lane.
#include <gtest/gtest.h>

#include "game/route/AutopilotDriver.h"
#include "game/route/RouteFormat.h"

using game::AutopilotDriver;

// Fractions of a second are dropped, not rounded: 59.9 stays at 00:59, and 125.7 is two minutes
// and 5.7 seconds, shown as 02:05. Minutes never roll over into hours, and a negative time shows
// as zero.
TEST(RouteFormat, ClockShowsWholeMinutesAndSeconds) {
    const std::vector<std::pair<float, std::string>> cases = {{0.f, "00:00"},     {59.9f, "00:59"},
                                                              {125.7f, "02:05"},  {3600.f, "60:00"},
                                                              {6000.f, "100:00"}, {-3.f, "00:00"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(game::FormatRouteTime(seconds), text) << seconds;
}

// Unlike the clock, the figure is rounded to the nearest whole: 980 gives 9.8 and shows 010, while
// 149 gives 1.49 and shows 001. Three digits is a minimum width, so 1234.56 becomes 1235 uncut.
TEST(RouteFormat, DistanceIsTheLengthOverAHundredWithThreeDigits) {
    const std::vector<std::pair<float, std::string>> cases = {
        {980.f, "010 KM"}, {0.f, "000 KM"}, {149.f, "001 KM"}, {37600.f, "376 KM"}, {123456.f, "1235 KM"}};
    for (const auto& [length, text] : cases) EXPECT_EQ(game::FormatDistance(length), text) << length;
}

namespace {
// Points lie 3 apart from z = 0. The end itself is included only when the length is a multiple of
// 3, as 300 and 600 are.
std::vector<engine::Vector3> StraightLane(float length) {
    std::vector<engine::Vector3> line;
    for (float z = 0; z <= length; z += 3) line.push_back({0, 0, z});
    return line;
}
}  // namespace

TEST(AutopilotDriver, SteersBackTowardTheLane) {
    AutopilotDriver driver;
    driver.SetLine(StraightLane(300));
    // Left of the lane (negative x) heading straight: steer right, and the reverse.
    EXPECT_GT(driver.Decide({-1.5f, 0, 20}, {0, 0, 1}, 8).steer, 0.05f);
    EXPECT_LT(driver.Decide({1.5f, 0, 20}, {0, 0, 1}, 8).steer, -0.05f);
    EXPECT_NEAR(driver.Decide({0, 0, 20}, {0, 0, 1}, 8).steer, 0.f, 1e-3f);
}

TEST(AutopilotDriver, CruisesThenSlowsAndHoldsTheBrakeAtTheStop) {
    AutopilotDriver driver;
    driver.SetLine(StraightLane(600));
    // The stop lies halfway along the lane, so there is still line ahead to drive once it is
    // released.
    driver.SetStop(engine::Vector3{0, 0, 300});
    auto far = driver.Decide({0, 0, 20}, {0, 0, 1}, 2);
    EXPECT_GT(far.throttle, 0.3f);
    EXPECT_EQ(far.brake, 0.f);
    auto closing = driver.Decide({0, 0, 290}, {0, 0, 1}, 11);  // too fast 10 m before the stop
    EXPECT_EQ(closing.throttle, 0.f);
    EXPECT_GT(closing.brake, 0.3f);
    auto at = driver.Decide({0, 0, 299.8f}, {0, 0, 1}, 0.3f);
    EXPECT_EQ(at.brake, 1.f);
    EXPECT_EQ(at.throttle, 0.f);
    driver.SetStop(std::nullopt);
    EXPECT_GT(driver.Decide({0, 0, 300}, {0, 0, 1}, 0).throttle, 0.f);  // drives on once released
}

TEST(AutopilotDriver, FollowsTrafficAheadAndStopsBehindOneThatStands) {
    struct Case {
        const char* name;
        float speed, gap, leaderSpeed;
        bool throttles, fullBrake;
    };
    const Case cases[] = {
        {"clear road far ahead", 8, 300, 0, true, false},
        {"a faster car ahead", 8, 40, 14, true, false},
        {"closing fast on a standing car", 11, 25, 0, false, true},
        {"easing up behind a slower car", 11, 45, 8, false, false},
        {"a few metres behind a standing car", 0, 4, 0, false, true},
        {"oncoming in the lane", 8, 30, -10, false, true},
    };
    // A fresh driver per row keeps one row's leader from affecting the next.
    for (const Case& c : cases) {
        AutopilotDriver driver;
        driver.SetLine(StraightLane(600));
        driver.SetLeader(AutopilotDriver::Leader{c.gap, c.leaderSpeed});
        const auto cmd = driver.Decide({0, 0, 100}, {0, 0, 1}, c.speed);
        EXPECT_EQ(cmd.throttle > 0, c.throttles) << c.name;
        // Full brake means exactly 1, so the slower-car row must brake partially: above 0.05 but
        // below 1.
        EXPECT_EQ(cmd.brake == 1.f, c.fullBrake) << c.name;
        if (!c.throttles) {
            EXPECT_GT(cmd.brake, 0.05f) << c.name;
        }
    }
    // Driven as a simple bus (throttle 1.5 m/s^2, brakes 6 m/s^2) up to a car that stands
    // 150 m ahead: it comes to rest behind it and never reaches it.
    AutopilotDriver driver;
    driver.SetLine(StraightLane(600));
    float z = 20, v = 11, closest = 1e9f;
    const float carRear = 170;
    // 2400 steps of 1/60 s, or 40 seconds of driving.
    for (int i = 0; i < 60 * 40; ++i) {
        // The bus's front is 6 m ahead of z, so the first gap is 170 - 26 = 144 m.
        const float front = z + 6;
        driver.SetLeader(AutopilotDriver::Leader{carRear - front, 0});
        const auto cmd = driver.Decide({0, 0, z}, {0, 0, 1}, v);
        // Clamping at zero keeps braking from pushing the bus backwards.
        v = std::max(0.f, v + (cmd.throttle * 1.5f - cmd.brake * 6.f) / 60.f);
        z += v / 60.f;
        // Uses the z just moved, since front still holds the position before this step.
        closest = std::min(closest, carRear - (z + 6));
    }
    EXPECT_GT(closest, 2.f);
    EXPECT_LT(closest, 8.f);
    EXPECT_LT(v, 0.05f);
}

TEST(AutopilotDriver, MeasuresDistanceAlongTheLine) {
    AutopilotDriver driver;
    driver.SetLine({{0, 0, 0}, {0, 0, 100}, {100, 0, 100}});
    EXPECT_NEAR(driver.length(), 200.f, 1e-3f);
    // The point projects onto the second leg at x = 50, giving 100 + 50; its height of 3 and
    // sideways offset of 1 add nothing.
    EXPECT_NEAR(driver.DistanceAlong({50, 3, 101}), 150.f, 1e-3f);
    EXPECT_NEAR(driver.PointAlong(150).x, 50.f, 1e-3f);
}
