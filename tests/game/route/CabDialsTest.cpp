// The cab's instruments as numbers: where the speedometer's needle points, what the gear
// window says, how the steering wheel follows the input and how the wipers stroke and park.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/route/CabDials.h"

using game::CabGearLabel;
using game::Speedometer;
using game::SteeringWheelTurn;
using game::WiperSweep;

TEST(CabDials, TheNeedleSweepsTheDialWithTheSpeedAndStopsAtItsEnds) {
    const struct {
        float top, speed, degrees;
    } cases[] = {
        {140, 0, 0},      {140, 70, 120},   {140, 140, 240}, {140, 200, 240},  // past the top: on the stop
        {140, -35, 60},                                                      // reversing reads as forward
        {90, 45, 120},    {90, 30, 80},                                      // the mph dial
        {140, std::numeric_limits<float>::quiet_NaN(), 0}, {0, 50, 0},      // no reading, no dial
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.speed << " on a dial to " << c.top);
        EXPECT_NEAR(Speedometer{c.top}.NeedleDegrees(c.speed), c.degrees, 1e-3f);
    }
}

TEST(CabDials, TheGearWindowShowsDriveNeutralReverseOrTheManualGear) {
    const struct {
        vehicle::GearboxMode mode;
        int gear;
        bool neutral;
        const char* shown;
    } cases[] = {
        {vehicle::GearboxMode::Automatic, 2, false, "D"},     {vehicle::GearboxMode::Automatic, 0, true, "N"},
        {vehicle::GearboxMode::Automatic, -1, false, "R"},    {vehicle::GearboxMode::SemiAutomatic, 0, false, "1"},
        {vehicle::GearboxMode::SemiAutomatic, 3, false, "4"}, {vehicle::GearboxMode::Manual, 5, false, "6"},
        {vehicle::GearboxMode::Manual, -1, false, "R"},       {vehicle::GearboxMode::Manual, 2, true, "N"},
    };
    for (const auto& c : cases) {
        vehicle::Gearbox box;
        box.SetMode(c.mode);
        box.ForceGear(c.gear);
        box.SetNeutral(c.neutral);
        EXPECT_EQ(CabGearLabel(box), c.shown) << "gear " << c.gear;
    }
}

TEST(CabDials, TheWheelFollowsTheSteeringToItsLockAtAHandsPace) {
    SteeringWheelTurn wheel;
    // One frame of full right lock turns it a little, not all the way.
    EXPECT_NEAR(wheel.Update(1, 1.f / 60), SteeringWheelTurn::kRate / 60, 1e-3f);
    for (int i = 0; i < 60; ++i) wheel.Update(1, 1.f / 60);
    EXPECT_FLOAT_EQ(wheel.degrees(), SteeringWheelTurn::kLockDegrees);
    // Past the lock the input is held at it; half left is half the lock the other way.
    wheel.Update(3, 1.f);
    EXPECT_FLOAT_EQ(wheel.degrees(), SteeringWheelTurn::kLockDegrees);
    for (int i = 0; i < 120; ++i) wheel.Update(-0.5f, 1.f / 60);
    EXPECT_FLOAT_EQ(wheel.degrees(), -SteeringWheelTurn::kLockDegrees / 2);
    // No reading lets the wheel come back to the middle.
    for (int i = 0; i < 120; ++i) wheel.Update(std::numeric_limits<float>::quiet_NaN(), 1.f / 60);
    EXPECT_FLOAT_EQ(wheel.degrees(), 0);
}

TEST(CabDials, WipersStrokeWhileOnAndParkAtTheEndOfTheirStrokeWhenSwitchedOff) {
    WiperSweep wiper;
    const float dt = 1.f / 100;
    for (int i = 0; i < 100; ++i) wiper.Update(false, dt);
    EXPECT_TRUE(wiper.parked());
    EXPECT_EQ(wiper.travel(), 0);

    // On: at the far end half a period later, back at the park after a whole one.
    float most = 0;
    for (int i = 0; i < 70; ++i) most = std::max(most, wiper.Update(true, dt));
    EXPECT_NEAR(most, 1.f, 1e-3f);
    EXPECT_GT(wiper.travel(), 0.99f);
    for (int i = 0; i < 70; ++i) wiper.Update(true, dt);
    EXPECT_LT(wiper.travel(), 0.01f);

    // Off a quarter into the next stroke: the blade goes on up and back, then stays parked.
    for (int i = 0; i < 35; ++i) wiper.Update(true, dt);
    const float at = wiper.travel();
    EXPECT_GT(at, 0.3f);
    EXPECT_GT(wiper.Update(false, dt), at);
    int frames = 0;
    while (!wiper.parked() && frames < 1000) {
        wiper.Update(false, dt);
        ++frames;
    }
    EXPECT_NEAR(frames * dt, WiperSweep::kPeriod * 0.75f, 0.03f);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(wiper.Update(false, dt), 0.f);
}
