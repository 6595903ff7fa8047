/*
 * Feeds Gearbox objects made-up engine figures through Update in 0.02 s steps, with no vehicle or
 * scene around them. A change shows in the target gear first, and the current gear follows once
 * the constructor's delay has run out. With a delay of 0 the shift takes effect without an Update
 * call. Gear -1 is reverse and 0 the lowest forward gear.
 */
#include "vehicle/Gearbox.h"

#include <gtest/gtest.h>

using vehicle::Gearbox;
using vehicle::GearboxMode;

TEST(GearboxTest, TimedGearChangeCompletesAfterItsDelay) {
    Gearbox box(6, 0.5f);
    box.SetMode(GearboxMode::SemiAutomatic);
    box.StartGearChange(2);
    EXPECT_TRUE(box.changingGear());
    EXPECT_FALSE(box.Engaged());
    EXPECT_EQ(box.currentGear(), 0);
    for (int i = 0; i < 24; ++i) box.Update(0.02f, 1000, 1900, 950, 20, 0);
    EXPECT_EQ(box.currentGear(), 0);  // 0.48 s: not yet
    box.Update(0.02f, 1000, 1900, 950, 20, 0);
    EXPECT_EQ(box.currentGear(), 2);
    EXPECT_TRUE(box.Engaged());
}

TEST(GearboxTest, ShiftsAndReverseAreClamped) {
    Gearbox box(3, 0);
    box.SetMode(GearboxMode::Manual);
    box.ShiftDown();
    EXPECT_EQ(box.currentGear(), -1);
    box.ShiftDown();
    EXPECT_EQ(box.currentGear(), -1);
    for (int i = 0; i < 5; ++i) box.ShiftUp();
    // Three gears are numbered 0 to 2, so five shifts up from -1 end at 2.
    EXPECT_EQ(box.currentGear(), 2);
    box.StartGearChange(99);
    EXPECT_EQ(box.currentGear(), 2);
}

TEST(GearboxTest, NeutralKeepsTheGear) {
    Gearbox box(6, 0.5f);
    box.SetMode(GearboxMode::SemiAutomatic);
    box.ForceGear(3);
    box.SetNeutral(true);
    for (int i = 0; i < 100; ++i) box.Update(0.02f, 2200, 1900, 950, 60, 1);
    EXPECT_EQ(box.currentGear(), 3);
    EXPECT_FALSE(box.Engaged());
    box.SetNeutral(false);
    EXPECT_TRUE(box.Engaged());
}

TEST(GearboxTest, AutomaticShiftsByEngineSpeed) {
    Gearbox box(6, 0.5f);
    box.Update(0.02f, 2000, 1900, 950, 25, 1);
    EXPECT_EQ(box.targetGear(), 1);
    // 30 steps make 0.6 s, past the 0.5 s delay, and 1500 lies between 950 and 1900, so no further
    // shift is due.
    for (int i = 0; i < 30; ++i) box.Update(0.02f, 1500, 1900, 950, 25, 1);
    EXPECT_EQ(box.currentGear(), 1);
    box.Update(0.02f, 800, 1900, 950, 25, 0);
    EXPECT_EQ(box.targetGear(), 0);
    // Manual boxes never shift themselves.
    Gearbox manual(6, 0);
    manual.SetMode(GearboxMode::Manual);
    manual.Update(0.02f, 2200, 1900, 950, 40, 1);
    EXPECT_EQ(manual.currentGear(), 0);
}
