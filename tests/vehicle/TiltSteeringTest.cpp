// Tilt steering from a neutral: the lean the player holds at the route's start (or at a tap
// of the recentre control) is straight ahead, a dead zone of about 2.9 degrees around it
// steers nothing, and the lean past it steers by the sideways pull it gives. Device angles
// are the lean about the device's long axis, positive to the right.
#include "vehicle/TiltSteering.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
// Gravity as a device leaning `degrees` to the right feels it.
engine::Vector3 Leaning(float degrees) {
    const float r = degrees / 57.29578f;
    return {std::sin(r), 0, -std::cos(r)};
}
// What the steering should be: the sideways pull of the lean past the neutral, less the dead
// zone, times the sensitivity, clamped.
float Expected(float leanPast, float sensitivity) {
    const float pull = std::sin(std::abs(leanPast) / 57.29578f);
    if (pull <= vehicle::TiltSteering::kNeutralZone) return 0;
    return std::copysign(std::min(1.f, (pull - vehicle::TiltSteering::kNeutralZone) * sensitivity), leanPast);
}
}  // namespace

TEST(TiltSteeringTest, SteersFromTheCalibratedNeutralWithADeadZoneAroundIt) {
    struct Case {
        float neutral, device, steer;  // degrees, degrees, -1..1
    };
    // At the default sensitivity 2.5 (the stored 5.0 halved).
    const Case cases[] = {
        // Held level at the start.
        {0, 0, 0},
        {0, 2.5f, 0},        // inside the dead zone
        {0, -2.8f, 0},       // inside, the other way
        {0, 3.5f, 0.0276f},  // just past it
        {0, 10, 0.309f},
        {0, -10, -0.309f},
        {0, 30, 1},          // full lock
        {0, -60, -1},
        // Held leaning 20 degrees right (a phone propped against something): that is straight.
        {20, 20, 0},
        {20, 22.5f, 0},
        {20, 17.5f, 0},
        {20, 30, 0.309f},
        {20, 10, -0.309f},
        {20, 0, -0.73f},  // level is now a left turn
        // Held leaning left.
        {-15, -15, 0},
        {-15, -5, 0.309f},
        {-15, -25, -0.309f},
    };
    for (const Case& c : cases) {
        vehicle::TiltSteering tilt;
        ASSERT_TRUE(tilt.Calibrate(Leaning(c.neutral)));
        EXPECT_NEAR(tilt.neutralDegrees(), c.neutral, 1e-3f);
        EXPECT_NEAR(tilt.LeanFromNeutral(Leaning(c.device)), c.device - c.neutral, 1e-3f);
        const float steer = tilt.SteerFromNeutral(Leaning(c.device), 2.5f);
        EXPECT_NEAR(steer, c.steer, 2e-3f) << "neutral " << c.neutral << ", device " << c.device;
        EXPECT_NEAR(steer, Expected(c.device - c.neutral, 2.5f), 1e-4f) << c.device;
    }
}

TEST(TiltSteeringTest, TheDeadZoneIsTheSameEitherSideOfAnyNeutral) {
    for (const float neutral : {-30.f, -10.f, 0.f, 12.f, 35.f}) {
        vehicle::TiltSteering tilt;
        tilt.Calibrate(Leaning(neutral));
        for (const float past : {0.5f, 1.5f, 2.8f}) {
            EXPECT_EQ(tilt.SteerFromNeutral(Leaning(neutral + past), 5), 0) << neutral << " +" << past;
            EXPECT_EQ(tilt.SteerFromNeutral(Leaning(neutral - past), 5), 0) << neutral << " -" << past;
        }
        EXPECT_GT(tilt.SteerFromNeutral(Leaning(neutral + 3.2f), 5), 0) << neutral;
        EXPECT_LT(tilt.SteerFromNeutral(Leaning(neutral - 3.2f), 5), 0) << neutral;
    }
}

TEST(TiltSteeringTest, AReadingThatIsNoGravityKeepsTheNeutralAndSteersNothing) {
    vehicle::TiltSteering tilt;
    ASSERT_TRUE(tilt.Calibrate(Leaning(12)));
    const float nan = std::nanf("");
    const float inf = INFINITY;
    const engine::Vector3 readings[] = {{0, 0, 0}, {0.05f, 0, -0.05f}, {nan, 0, -1}, {0.3f, inf, -1}};
    for (const engine::Vector3& g : readings) {
        EXPECT_FALSE(tilt.Calibrate(g)) << g.x << " " << g.y << " " << g.z;
        EXPECT_NEAR(tilt.neutralDegrees(), 12, 1e-3f);
        EXPECT_EQ(tilt.SteerFromNeutral(g, 2.5f), 0);
        EXPECT_EQ(tilt.LeanFromNeutral(g), 0);
    }
    // Pitching the device toward or away from the player is no lean: only the long axis counts.
    const float r = 12 / 57.29578f;
    EXPECT_NEAR(tilt.LeanFromNeutral({std::sin(r), 0.6f * std::cos(r), -0.8f * std::cos(r)}), 0, 1e-3f);
}
