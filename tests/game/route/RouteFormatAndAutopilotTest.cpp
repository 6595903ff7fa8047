// Route figures as shown, and the autopilot's driving decisions on a test lane.
#include <gtest/gtest.h>

#include "game/route/AutopilotDriver.h"
#include "game/route/RouteFormat.h"

using game::AutopilotDriver;

// Fractions are cut, not rounded: 125.7 is 2 minutes and 5.7 seconds, shown as 02:05. Minutes
// never roll over into hours, and a negative time shows as zero.
TEST(RouteFormat, ClockShowsWholeMinutesAndSeconds) {
    const std::vector<std::pair<float, std::string>> cases = {{0.f, "00:00"},     {59.9f, "00:59"},
                                                              {125.7f, "02:05"},  {3600.f, "60:00"},
                                                              {6000.f, "100:00"}, {-3.f, "00:00"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(game::FormatRouteTime(seconds), text) << seconds;
}

// Here the result is rounded: 980 gives 9.8 and shows 010, while 149 gives 1.49 and shows 001.
// Three digits are a minimum width, so 1234.56 becomes 1235.
TEST(RouteFormat, DistanceIsTheLengthOverAHundredWithThreeDigits) {
    const std::vector<std::pair<float, std::string>> cases = {
        {980.f, "010 KM"}, {0.f, "000 KM"}, {149.f, "001 KM"}, {37600.f, "376 KM"}, {123456.f, "1235 KM"}};
    for (const auto& [length, text] : cases) EXPECT_EQ(game::FormatDistance(length), text) << length;
}

namespace {
// A point every 3 units, the end included when length is a multiple of 3: 300 gives 101 points.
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
    // The lane runs on for 300 units past the stop, so there is road left to drive once the stop
    // is released.
    driver.SetLine(StraightLane(600));
    driver.SetStop(engine::Vector3{0, 0, 300});
    auto far = driver.Decide({0, 0, 20}, {0, 0, 1}, 2);
    EXPECT_GT(far.throttle, 0.3f);
    EXPECT_EQ(far.brake, 0.f);
    // Stopping from 11 within 10 units takes a deceleration of 121 / 20, about 6.
    auto closing = driver.Decide({0, 0, 290}, {0, 0, 1}, 11);  // too fast 10 m before the stop
    EXPECT_EQ(closing.throttle, 0.f);
    EXPECT_GT(closing.brake, 0.3f);
    // Only 0.2 short and almost still counts as arrived, so the brake is held fully.
    auto at = driver.Decide({0, 0, 299.8f}, {0, 0, 1}, 0.3f);
    EXPECT_EQ(at.brake, 1.f);
    EXPECT_EQ(at.throttle, 0.f);
    driver.SetStop(std::nullopt);
    EXPECT_GT(driver.Decide({0, 0, 300}, {0, 0, 1}, 0).throttle, 0.f);  // drives on once released
}

TEST(AutopilotDriver, MeasuresDistanceAlongTheLine) {
    AutopilotDriver driver;
    // Two legs of 100 with a right-angle turn. The probe lies beside the second leg, halfway
    // along, so it measures 100 + 50; its height of 3 and sideways offset of 1 add nothing.
    driver.SetLine({{0, 0, 0}, {0, 0, 100}, {100, 0, 100}});
    EXPECT_NEAR(driver.length(), 200.f, 1e-3f);
    EXPECT_NEAR(driver.DistanceAlong({50, 3, 101}), 150.f, 1e-3f);
    EXPECT_NEAR(driver.PointAlong(150).x, 50.f, 1e-3f);
}
