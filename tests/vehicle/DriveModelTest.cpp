// The driving rules one by one, each against a table of cases on the authored 12-tonne bus
// tuning: the signs in reverse, the aids' thresholds, what happens with nothing on the road,
// neutral, zero and out-of-range input.
#include "vehicle/DriveModel.h"

#include <gtest/gtest.h>

#include <cmath>

#include "vehicle/VehicleController.h"

namespace drive = vehicle::drive;
using vehicle::VehicleTuning;

namespace {
// The expected numbers in the tables are worked from this default tuning, so a change to the
// authored bus moves them. They also rest on values not named here, among them idle at 600 rpm,
// the rev limit at 2300 rpm, the 4.1 final drive and 40 degrees of steering lock.
const VehicleTuning kBus;  // the authored tuning: 12 t, grip 0.85 (slide 0.6), top 100 km/h

// One wheel of four carrying a quarter of the bus.
constexpr float kLoad = 30000, kTotal = 120000;
// In numbers, 25500 N before the tyre lets go and 18000 N once it slides. The aids hold a wheel at
// 95 % of the first, 24225 N, which is more than a sliding tyre gives.
constexpr float kGrip = 0.85f * kLoad, kSlideGrip = 0.6f * kLoad;
}  // namespace

// A negative throttle is a request to slow down, not reverse drive: ReadPedals returns no throttle
// and turns it into a brake of at most 0.25. That brake and the pedal are not added; the larger
// one wins. So -1 with a 0.1 pedal gives 0.25, while -0.4 with a 0.8 pedal gives 0.8.
TEST(DriveModelTest, PedalsAreHeldToTheirRangesAndCruiseEasesOffWithAGentleBrake) {
    struct Case {
        const char* name;
        vehicle::DriveInput in;
        drive::Pedals want;
    };
    // The two brace lists have different orders. The input reads throttle, brake, steer,
    // handbrake; the result reads steer, throttle, brake, handbrake. Full throttle with left lock
    // is therefore {1, 0, -1, 0} going in and {-1, 1, 0, 0} coming out.
    const Case cases[] = {
        {"nothing pressed", {0, 0, 0, 0}, {0, 0, 0, 0}},
        {"full throttle and lock", {1, 0, -1, 0}, {-1, 1, 0, 0}},
        {"out of range is held", {2, 3, 5, 4}, {1, 1, 1, 1}},
        {"negative brake and handbrake are none", {0, -1, -2, -1}, {-1, 0, 0, 0}},
        {"cruise above its target brakes a quarter", {-1, 0, 0, 0}, {0, 0, 0.25f, 0}},
        {"far below -1 still only a quarter", {-7, 0, 0, 0}, {0, 0, 0.25f, 0}},
        {"the pedal brake wins over cruise's", {-0.4f, 0.8f, 0, 0}, {0, 0, 0.8f, 0}},
        {"cruise's brake wins over a light pedal", {-1, 0.1f, 0, 0}, {0, 0, 0.25f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const drive::Pedals p = drive::ReadPedals(c.in);
        EXPECT_FLOAT_EQ(p.steer, c.want.steer);
        EXPECT_FLOAT_EQ(p.throttle, c.want.throttle);
        EXPECT_FLOAT_EQ(p.brake, c.want.brake);
        EXPECT_FLOAT_EQ(p.handbrake, c.want.handbrake);
    }
}

// The throttle moves toward the pedal by a limited step and stops there. Going up the step is
// response x dt, here 1.2 x 0.02 = 0.024; going down it is 3 x dt = 0.06, whatever the response.
// From 0.99 a full step would reach 1.014, and from 0.03 it would reach -0.03, so both cases end
// exactly on the pedal.
TEST(DriveModelTest, ThrottleRisesSlowlyFallsFastAndNeverOvershoots) {
    struct Case {
        const char* name;
        float throttle, pedal, response, dt, want;
    };
    const Case cases[] = {
        {"rises at the response rate", 0, 1, 1.2f, 0.02f, 0.024f},
        {"falls at 3 per second", 1, 0, 1.2f, 0.02f, 0.94f},
        {"falls fast even with a slow response", 0.5f, 0.2f, 0.1f, 0.1f, 0.2f},
        {"stops at the pedal going up", 0.99f, 1, 1.2f, 0.02f, 1},
        {"stops at the pedal going down", 0.03f, 0, 1.2f, 0.02f, 0},
        {"holds when at the pedal", 0.4f, 0.4f, 1.2f, 0.02f, 0.4f},
        {"no time, no change", 0.3f, 1, 1.2f, 0, 0.3f},
        {"a zero response never rises", 0.3f, 1, 0, 0.02f, 0.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The steps are sums of floats that have no exact binary form, so a tiny tolerance stands
        // in for equality.
        EXPECT_NEAR(drive::FollowThrottle(c.throttle, c.pedal, c.response, c.dt), c.want, 1e-6f);
    }
}

// The wheelbase is the distance between the foremost and rearmost wheel along z, held to at least
// 1 m because later yaw sums divide by it: 3.6 - (-2.6) = 6.2, but 0.2 - (-0.2) = 0.4 reads as 1.
// The drive radius comes from the driven wheels, so the first bus gives its rear 0.55 and not the
// front 0.5. With nothing driven it falls back to 0.5.
TEST(DriveModelTest, LayoutCountsDrivenAndHandbrakeWheelsAndTheWheelbase) {
    // Only the distance along the bus, the two flags and the radius matter to the layout, so the
    // sideways position stays zero and both wheels of an axle are the same.
    auto wheel = [](float z, bool drive, bool hand, float radius = 0.5f) {
        vehicle::WheelSetup w;
        w.position = {0, 0.5f, z};
        w.drive = drive;
        w.handbrake = hand;
        w.radius = radius;
        return w;
    };
    struct Case {
        const char* name;
        std::vector<vehicle::WheelSetup> wheels;
        drive::AxleLayout want;
    };
    // The expected braces read driven wheels, drive radius, handbrake wheels, wheelbase.
    const Case cases[] = {
        {"rear drive, rear handbrake",
         {wheel(3.6f, false, false), wheel(3.6f, false, false), wheel(-2.6f, true, true, 0.55f),
          wheel(-2.6f, true, true, 0.55f)},
         {2, 0.55f, 2, 6.2f}},
        {"all-wheel drive, no handbrake",
         {wheel(2, true, false), wheel(2, true, false), wheel(-2, true, false), wheel(-2, true, false)},
         {4, 0.5f, 0, 4}},
        {"no wheels: nothing driven, a unit wheelbase", {}, {0, 0.5f, 0, 1}},
        {"a short wheelbase is at least a metre",
         {wheel(0.2f, true, true), wheel(-0.2f, true, true)},
         {2, 0.5f, 2, 1}},
        {"one axle", {wheel(1, true, false), wheel(1, true, false)}, {2, 0.5f, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const drive::AxleLayout a = drive::LayoutOf(c.wheels);
        EXPECT_EQ(a.driven, c.want.driven);
        EXPECT_FLOAT_EQ(a.driveRadius, c.want.driveRadius);
        EXPECT_EQ(a.handbrakes, c.want.handbrakes);
        EXPECT_FLOAT_EQ(a.wheelbase, c.want.wheelbase);
    }
}

// Gears count from 0 for first, and -1 is reverse. Reverse must be picked out before the table is
// indexed, and a gear past the end takes the last entry: with three ratios, gear 7 reads 1.6.
TEST(DriveModelTest, GearRatioTakesReverseFromItsOwnRatioAndHoldsPastTheTable) {
    VehicleTuning t;
    t.gearRatios = {4.0f, 2.4f, 1.6f};
    t.reverseRatio = 3.5f;  // unlike first, so a reverse read from the table shows
    // With an empty table there is no last entry to hold to, so forward gears fall back to a ratio
    // of 1. Reverse does not depend on the table and keeps its 3.5.
    VehicleTuning direct;
    direct.gearRatios.clear();
    direct.reverseRatio = 3.5f;
    struct Case {
        const char* name;
        // A reference, so both tunings must be declared before the table and outlive it.
        const VehicleTuning& tuning;
        int gear;
        float want;
    };
    const Case cases[] = {
        {"first", t, 0, 4.0f},
        {"top", t, 2, 1.6f},
        {"past the top is the top", t, 7, 1.6f},
        {"reverse", t, -1, 3.5f},
        {"no table: direct drive", direct, 0, 1},
        {"no table: reverse keeps its ratio", direct, -1, 3.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(drive::GearRatio(c.tuning, c.gear), c.want);
    }
}

// The share climbs from 0.7 at idle to 1 over 500 rpm, stays full up to 1700, then loses 0.2 over
// the last 600 rpm. At 850 that is 0.7 + 0.3 x 250 / 500 = 0.85, and at 2299 it is 1 - 0.2 x 599 /
// 600 = 0.8003. At the limit it drops straight to zero instead of fading, hence the neighbouring
// cases at 2299 and 2300. Below idle it stays at 0.7.
TEST(DriveModelTest, TorqueIsFullInTheMiddleBandAndNoneAtTheLimit) {
    struct Case {
        float rpm, want;
    };
    const Case cases[] = {
        {0, 0.7f}, {600, 0.7f},  {850, 0.85f},    {1100, 1}, {1400, 1},
        {1700, 1}, {2000, 0.9f}, {2299, 0.8003f}, {2300, 0}, {4000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rpm);
        EXPECT_NEAR(drive::TorqueShare(c.rpm, 600, 2300), c.want, 1e-3f);
    }
}

// In gear the road speed sets the engine speed, with idle as the floor; at 1 m/s in 5th the wheels
// would ask for about 67 rpm, so 600 is returned. Out of gear the previous rpm matters instead: it
// moves by at most 3000 x 0.02 = 60 rpm a step toward a target set by the throttle. Full throttle
// aims at 600 + 0.7 x (2300 - 600) = 1790, so 1780 gains just 10. A stopped engine reads zero
// before either rule applies.
TEST(DriveModelTest, EngineSpeedFollowsTheWheelsInGearAndRevsFreelyOutOfIt) {
    // 10 m/s on 0.5 m wheels: 191 wheel rpm; in 5th (0.85) with the 4.1 final drive, 666 rpm.
    struct Case {
        const char* name;
        drive::Drivetrain e;
        float want;
    };
    const drive::AxleLayout rear{.driven = 2, .driveRadius = 0.5f};
    const drive::AxleLayout big{.driven = 2, .driveRadius = 1};
    // The radius is a divisor, so it is held to at least 0.05 m. At 1 m/s that makes 191 wheel
    // rpm, and times 4.1 it gives the 783 expected below.
    const drive::AxleLayout none{.driven = 2, .driveRadius = 0};
    const Case cases[] = {
        {"off reads zero even at speed",
         {.running = false, .engaged = true, .ratio = 4, .rpm = 1500, .speed = 20},
         0},
        {"in gear at a standstill: idle", {.running = true, .engaged = true, .ratio = 4, .axles = rear}, 600},
        {"clutch slips below idle",
         {.running = true, .engaged = true, .ratio = 0.85f, .speed = 1, .axles = rear},
         600},
        {"5th at 10 m/s",
         {.running = true, .engaged = true, .ratio = 0.85f, .speed = 10, .axles = rear},
         665.6f},
        {"reversing at 10 m/s reads the same",
         {.running = true, .engaged = true, .ratio = 0.85f, .speed = -10, .axles = rear},
         665.6f},
        {"bigger wheels turn slower",
         {.running = true, .engaged = true, .ratio = 2.4f, .speed = 10, .axles = big},
         939.65f},
        {"a zero radius reads as 5 cm, not infinity",
         {.running = true, .engaged = true, .ratio = 1, .speed = 1, .axles = none},
         783.04f},
        {"neutral revs up at 3000 rpm/s",
         {.running = true, .engaged = false, .rpm = 600, .throttle = 1, .speed = 10},
         660},
        {"neutral settles at 70 % of the range",
         {.running = true, .engaged = false, .rpm = 1780, .throttle = 1},
         1790},
        {"neutral with no throttle falls to idle", {.running = true, .engaged = false, .rpm = 1500}, 1440},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The 0.02 s step matters just for the neutral cases; in gear the result follows the speed
        // at once.
        EXPECT_NEAR(drive::EngineRpm(kBus, c.e, 0.02f), c.want, 0.1f);
    }
}

// The force is the engine's torque share times throttle, geared down and divided by the wheel
// radius, with its sign taken from the gear. Near the top speed a governor fades it over the last
// 3 km/h: at 98.5 of 100 km/h, 1.5 / 3 leaves half. Past the top it is held at zero, since a
// negative factor would turn the engine into a brake.
TEST(DriveModelTest, TractiveForcePullsForwardPushesBackInReverseAndFadesAtTheGovernor) {
    // 1250 N m in first (4.0) through the 4.1 final drive at 85 % on 0.5 m wheels.
    constexpr float kFirst = 1250 * 4.0f * 4.1f * 0.85f / 0.5f;  // 34850 N
    constexpr float kKmh = 1 / 3.6f;                             // m/s
    const drive::AxleLayout rear{.driven = 2, .driveRadius = 0.5f};
    // The 1400 rpm lies in the full-torque band, so the torque share is 1 and each case shows the
    // effect of its own change alone.
    const drive::Drivetrain pulling{.running = true,
                                    .engaged = true,
                                    .gear = 0,
                                    .ratio = 4,
                                    .rpm = 1400,
                                    .throttle = 1,
                                    .speed = 0,
                                    .axles = rear};
    // Changes a copy, so no case inherits what another one altered.
    auto with = [&](auto change) {
        drive::Drivetrain d = pulling;
        change(d);
        return d;
    };
    struct Case {
        const char* name;
        drive::Drivetrain d;
        float want;
    };
    // Zero radius uses the same 5 cm floor as the engine speed: 0.5 / 0.05 makes the force ten
    // times that of the normal wheel. A negative throttle must give zero, because its sign would
    // otherwise push the bus against the selected gear.
    const Case cases[] = {
        {"first, full throttle", pulling, kFirst},
        {"half throttle, half the force", with([](auto& d) { d.throttle = 0.5f; }), kFirst / 2},
        {"engine off", with([](auto& d) { d.running = false; }), 0},
        {"neutral or mid-shift", with([](auto& d) { d.engaged = false; }), 0},
        {"no throttle", with([](auto& d) { d.throttle = 0; }), 0},
        {"negative throttle is no drive", with([](auto& d) { d.throttle = -1; }), 0},
        {"no driven wheels", with([](auto& d) { d.axles.driven = 0; }), 0},
        {"at the rev limit", with([](auto& d) { d.rpm = 2300; }), 0},
        {"half a governor's fade below the top", with([](auto& d) { d.speed = 98.5f * kKmh; }), kFirst / 2},
        {"just past the top speed", with([](auto& d) { d.speed = 100.2f * kKmh; }), 0},
        {"above the top never brakes", with([](auto& d) { d.speed = 120 * kKmh; }), 0},
        {"rolling back in a forward gear pulls fully", with([](auto& d) { d.speed = -10 * kKmh; }), kFirst},
        {"reverse pushes backwards", with([](auto& d) { d.gear = -1; }), -kFirst},
        {"reverse fades near its own top", with([](auto& d) {
             // Reverse has its own top of 15 km/h with the same 3 km/h fade, so 13.5 leaves half
             // the force.
             d.gear = -1;
             d.speed = -13.5f * kKmh;
         }),
         -kFirst / 2},
        {"reverse just past its top", with([](auto& d) {
             d.gear = -1;
             d.speed = -15.2f * kKmh;
         }),
         0},
        {"reverse while rolling forward pushes fully", with([](auto& d) {
             // The governor looks at speed in the direction of the gear. Rolling forward at 30
             // km/h counts as -30 for reverse, well under its top, so nothing is cut. Using the
             // plain size of the speed would leave reverse without force here.
             d.gear = -1;
             d.speed = 30 * kKmh;
         }),
         -kFirst},
        {"a zero wheel radius gives a finite force", with([](auto& d) { d.axles.driveRadius = 0; }),
         kFirst * 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float f = drive::TractiveForce(kBus, c.d);
        EXPECT_NEAR(f, c.want, 1.f);
        // The tolerance of 1 N would let a small leftover force through, so the zero cases are
        // compared a second time without it.
        if (c.want == 0) {
            EXPECT_EQ(f, 0.f);  // exactly none, so the bus can be held at rest
        }
    }
}

// The yaw asked for is speed x tan(steer) / wheelbase, here 15 x 0.0875 / 6.2, and positive means
// turning right. The brake share is twice the error and the drive scale is one minus the error. A
// yaw of 0.5 is 0.288 too much, giving 0.577 and 0.712; a yaw of 0.05 is 0.162 too little, giving
// 0.323 and 0.838.
TEST(DriveModelTest, StabilityControlBrakesTheOuterFrontOnOversteerAndTheInnerRearOnUndersteer) {
    // 15 m/s with 5 degrees of right steer on a 6.2 m wheelbase asks for 0.212 rad/s of yaw.
    constexpr float kAsked = 0.2117f;
    const drive::YawReading rightTurn{.enabled = true,
                                      .speed = 15,
                                      .yawRate = kAsked,
                                      .steerAngle = 5,
                                      .wheelbase = 6.2f,
                                      .onGround = true};
    auto with = [&](auto change) {
        drive::YawReading r = rightTurn;
        change(r);
        return r;
    };
    struct Case {
        const char* name;
        drive::YawReading r;
        // The corner matters just when a correction is active. In the inactive cases both flags
        // are false as filler and are not compared.
        bool active, front, right;
        float share, driveScale;
    };
    const Case cases[] = {
        {"yawing as asked", rightTurn, false, false, false, 0, 1},
        {"oversteer turning right: front left", with([](auto& r) { r.yawRate = 0.5f; }), true, true, false,
         0.577f, 0.712f},
        {"understeer turning right: rear right", with([](auto& r) { r.yawRate = 0.05f; }), true, false, true,
         0.323f, 0.838f},
        {"oversteer turning left: front right", with([](auto& r) {
             // In a left turn both the asked and the measured yaw are negative, so too much yaw
             // has to be judged by size and not by sign. The strengths match the right turn and
             // the braked side is mirrored.
             r.steerAngle = -5;
             r.yawRate = -0.5f;
         }),
         true, true, true, 0.577f, 0.712f},
        {"understeer turning left: rear left", with([](auto& r) {
             r.steerAngle = -5;
             r.yawRate = -0.05f;
         }),
         true, false, false, 0.323f, 0.838f},
        {"a spin against straight steering: front left", with([](auto& r) {
             // Straight steering asks for zero yaw, so there is no turn to take the outer side
             // from; the direction of the spin decides. An error of 0.3 gives a share of 0.6, just
             // at the cap, and a drive scale of 0.7.
             r.steerAngle = 0;
             r.yawRate = 0.3f;
         }),
         true, true, false, 0.6f, 0.7f},
        {"reversing with right steer yaws left: as asked", with([](auto& r) {
             // Speed keeps its sign in the asked yaw, so the same steering angle asks for -0.212
             // when reversing. Without the sign a normal reverse turn would read as an error of
             // 0.42 and set the brakes off.
             r.speed = -15;
             r.yawRate = -kAsked;
         }),
         false, false, false, 0, 1},
        {"reversing, yawing the wrong way", with([](auto& r) {
             r.speed = -15;
             r.yawRate = 0.2f;
         }),
         true, false, false, 0.6f, 0.588f},
        {"within the dead band", with([](auto& r) { r.yawRate = kAsked + 0.04f; }), false, false, false, 0,
         1},
        {"full lock asks only what the grip allows", with([](auto& r) {
             // At 20 m/s the geometry alone would ask for 20 x tan(40) / 6.2 = 2.7 rad/s, which no
             // tyre could deliver. The request is held to grip x g / speed = 0.417 rad/s, so a bus
             // already turning at the limit is not treated as understeering.
             r.steerAngle = 40;
             r.speed = 20;
             r.yawRate = 0.85f * 9.81f / 20;
         }),
         false, false, false, 0, 1},
        {"hard spin: brake share and drive cut are capped", with([](auto& r) { r.yawRate = 3; }), true, true,
         false, 0.6f, 0.5f},
        {"switched off", with([](auto& r) {
             // A yaw of 3 rad/s would reach both caps if the control acted, so in this and the
             // following cases it is the switch, the low speed or the missing ground contact that
             // keeps it out. An inactive result must still carry a drive scale of 1, or the engine
             // would be cut.
             r.enabled = false;
             r.yawRate = 3;
         }),
         false, false, false, 0, 1},
        {"at 5 m/s it does not act", with([](auto& r) {
             r.speed = 5;
             r.yawRate = 3;
         }),
         false, false, false, 0, 1},
        {"nor reversing at 5 m/s", with([](auto& r) {
             r.speed = -5;
             r.yawRate = 3;
         }),
         false, false, false, 0, 1},
        {"nor with no wheel on the road", with([](auto& r) {
             r.onGround = false;
             r.yawRate = 3;
         }),
         false, false, false, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const drive::StabilityCorrection e = drive::StabilityControl(kBus, c.r);
        EXPECT_EQ(e.active, c.active);
        EXPECT_NEAR(e.brakeShare, c.share, 1e-3f);
        EXPECT_NEAR(e.driveScale, c.driveScale, 1e-3f);
        int braked = 0;
        // Asks about all four corners. Checking just the expected one would miss a second wheel
        // being braked at the same time.
        for (bool front : {false, true})
            for (bool right : {false, true})
                if (e.Brakes(front, right)) {
                    ++braked;
                    EXPECT_EQ(front, c.front);
                    EXPECT_EQ(right, c.right);
                }
        EXPECT_EQ(braked, c.active ? 1 : 0);  // one wheel, or none
    }
}

// The lock shrinks in a straight line from 40 degrees at rest to 12 at the top speed, by the size
// of the speed: half way gives 40 - 28 / 2 = 26. The helper then adds 0.6 of the slide angle. At
// 10 m/s forward and 2 sideways the angle is atan(0.2) = 11.31 degrees, so it adds 6.79 toward the
// slide.
TEST(DriveModelTest, SteeringNarrowsWithSpeedAndTheHelperCounterSteersASlide) {
    constexpr float kTop = 100 / 3.6f;  // m/s
    struct Case {
        const char* name;
        drive::SteerReading r;
        float want;
    };
    // The order of the limits shows in the last case. At 3.5 m/s the steering alone allows about
    // 36.5 degrees and the helper's part is held to 10; the sum of 46.5 is then held to the full
    // lock of 40. At 10 m/s sideways 0.6 x 45 = 27 is likewise held to 10.
    const Case cases[] = {
        {"full right at a standstill", {.steer = 1}, 40},
        {"full left at a standstill", {.steer = -1}, -40},
        {"centred", {.steer = 0, .speed = 10}, 0},
        {"half way to the top speed", {.steer = 1, .speed = kTop / 2}, 26},
        {"at the top speed", {.steer = 1, .speed = kTop}, 12},
        {"beyond the top speed stays at the high-speed angle", {.steer = -1, .speed = 2 * kTop}, -12},
        {"reversing narrows the same way", {.steer = 1, .speed = -kTop / 2}, 26},
        {"helper off: a slide is left alone", {.steer = 0, .speed = 10, .lateralSpeed = 2}, 0},
        {"helper counter-steers a slide to the right",
         {.speed = 10, .lateralSpeed = 2, .helper = true},
         6.79f},
        {"and to the left", {.speed = 10, .lateralSpeed = -2, .helper = true}, -6.79f},
        {"the helper adds at most 10 degrees", {.speed = 10, .lateralSpeed = 10, .helper = true}, 10},
        {"the helper rests at 3 m/s", {.speed = 3, .lateralSpeed = 3, .helper = true}, 0},
        {"helper and steering never pass full lock",
         {.steer = 1, .speed = 3.5f, .lateralSpeed = 3, .helper = true},
         40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(drive::SteerTarget(kBus, c.r), c.want, 0.01f);
    }
    VehicleTuning noTop;
    noTop.maxSpeedKmh = 0;  // a broken tuning reads as the high-speed angle, not a division by zero
    EXPECT_FLOAT_EQ(drive::SteerTarget(noTop, {.steer = 1, .speed = 10}), noTop.highSpeedSteerAngle);
}

// The full pedal asks for about 120074 N over the whole bus, 20 % more than its tyres can hold.
// That margin lets a full pedal reach the anti-lock brakes, or lock the wheels without them. The
// handbrake is a fixed 40000 N divided among its wheels, so fewer wheels get more each.
TEST(DriveModelTest, PedalAndHandbrakeForces) {
    struct Case {
        const char* name;
        // The forces are computed while the table is being built, before the loop and its trace
        // begin.
        float got, want;
    };
    const Case cases[] = {
        {"full pedal: 1.2 x grip x weight", drive::PedalBrakeForce(kBus, 1), 1.2f * 0.85f * 12000 * 9.81f},
        {"half pedal", drive::PedalBrakeForce(kBus, 0.5f), 0.6f * 0.85f * 12000 * 9.81f},
        {"no pedal", drive::PedalBrakeForce(kBus, 0), 0},
        {"handbrake shared by two wheels", drive::HandbrakeForce(kBus, 1, 2), 20000},
        {"half a handbrake on one wheel", drive::HandbrakeForce(kBus, 0.5f, 1), 20000},
        {"no handbrake wheels: none, not a division by zero", drive::HandbrakeForce(kBus, 1, 0), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.got, c.want, 0.5f);
    }
}

TEST(DriveModelTest, AntiLockBrakesReleaseBelowTheGripAndALockedWheelHoldsUntilReleased) {
    // A quarter of the whole bus's pedal brake lands on this wheel (a quarter of the load).
    auto pedalFor = [](float onThisWheel) { return onThisWheel * kTotal / kLoad; };
    // The load is a quarter of the total, so the wheel gets a quarter of the pedal force; pedalFor
    // multiplies by four to cancel that, and the cases can name the force at the wheel itself.
    const drive::WheelReading rolling{.load = kLoad, .totalLoad = kTotal, .speed = 10};
    auto at = [&](float speed, bool locked = false) {
        drive::WheelReading w = rolling;
        w.speed = speed;
        w.locked = locked;
        return w;
    };
    // The brake applied and the force the road returns are checked apart because they differ once
    // a wheel locks: 50000 N applied then yields 18000 N of sliding grip.
    struct Case {
        const char* name;
        bool abs;
        drive::BrakeRequest r;
        drive::WheelReading w;
        float applied, force;
        bool locked;
    };
    // A rolling wheel locks when its brake passes the grip of 25500 N. A locked one frees itself
    // below 90 % of sliding grip, 16200 N, or once the bus has almost stopped. Between those
    // forces the previous state decides: 20000 N leaves a rolling wheel rolling and a locked one
    // locked, which keeps the wheel from flickering between the two. ABS limits pedal and
    // stability brake together; the handbrake is outside that limit and can still lock the wheel.
    const Case cases[] = {
        {"no brake", true, {}, rolling, 0, 0, false},
        {"a light brake is shared by load", true, {.pedal = pedalFor(10000)}, rolling, 10000, 10000, false},
        {"stability control adds its brake",
         true,
         {.pedal = pedalFor(10000), .esp = 5000},
         rolling,
         15000,
         15000,
         false},
        {"ABS holds a hard brake just below the grip",
         true,
         {.pedal = pedalFor(50000)},
         rolling,
         0.95f * kGrip,
         0.95f * kGrip,
         false},
        {"ABS releases right at the grip",
         true,
         {.pedal = pedalFor(kGrip)},
         rolling,
         0.95f * kGrip,
         0.95f * kGrip,
         false},
        {"ABS works reversing too",
         true,
         {.pedal = pedalFor(50000)},
         at(-10),
         0.95f * kGrip,
         0.95f * kGrip,
         false},
        {"ABS caps pedal and stability brake together",
         true,
         {.pedal = pedalFor(20000), .esp = 20000},
         rolling,
         0.95f * kGrip,
         0.95f * kGrip,
         false},
        {"without ABS a hard brake locks and slides",
         false,
         {.pedal = pedalFor(50000)},
         rolling,
         50000,
         kSlideGrip,
         true},
        {"ABS rests at a crawl: the wheel locks",
         true,
         {.pedal = pedalFor(50000)},
         at(0.8f),
         50000,
         kSlideGrip,
         true},
        {"the handbrake passes ABS and locks", true, {.hand = 40000}, rolling, 40000, kSlideGrip, true},
        {"just past the grip locks",
         false,
         {.pedal = pedalFor(kGrip + 1)},
         rolling,
         kGrip + 1,
         kSlideGrip,
         true},
        {"just at the grip does not", false, {.pedal = pedalFor(kGrip)}, rolling, kGrip, kGrip, false},
        {"a locked wheel stays locked above 90 % of sliding grip",
         false,
         {.pedal = pedalFor(20000)},
         at(10, true),
         20000,
         kSlideGrip,
         true},
        {"the same brake does not lock a rolling wheel",
         false,
         {.pedal = pedalFor(20000)},
         rolling,
         20000,
         20000,
         false},
        {"released below 90 % of sliding grip",
         false,
         {.pedal = pedalFor(16000)},
         at(10, true),
         16000,
         16000,
         false},
        {"released once the bus stops",
         false,
         {.pedal = pedalFor(50000)},
         at(0.2f, true),
         50000,
         50000,
         false},
        {"no lock below 0.5 m/s", false, {.pedal = pedalFor(50000)}, at(0.4f), 50000, 50000, false},
        {"a wheel in the air takes no pedal share",
         true,
         {.pedal = pedalFor(10000)},
         {.load = 0, .totalLoad = kTotal, .speed = 10},
         0,
         0,
         false},
        {"no wheel on the road: no pedal share",
         false,
         {.pedal = pedalFor(10000)},
         {.load = 0, .totalLoad = 0, .speed = 10},
         0,
         0,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The lock state goes in with the reading and comes back in the result, so a caller has to
        // carry it from one step to the next for the release rule to work.
        const drive::WheelBrake b = drive::BrakeWheel(kBus, c.abs, c.r, c.w);
        EXPECT_NEAR(b.applied, c.applied, 0.5f);
        EXPECT_NEAR(b.force, c.force, 0.5f);
        EXPECT_EQ(b.locked, c.locked);
    }
}

// The tractive force is split evenly over the driven wheels, and so is the rolling resistance of
// the whole bus: 0.012 x 120000 / 2 = 720 N on each of two. It is subtracted against the direction
// of motion, not of the pull, so reversing at 3 m/s gives -15000 + 720 while reverse gear against
// a forward roll gives -15000 - 720.
TEST(DriveModelTest, TractionControlCutsOnlyADrivingWheelsExcessAndRollingResistanceOpposesMotion) {
    constexpr float kRolling = 0.012f * kTotal / 2;  // the bus's rolling resistance on two driven wheels
    // Skid is left at its default here, which the slipping cases lower: 1 is a tyre that grips
    // fully, and smaller values mean more sliding.
    const drive::WheelReading standing{.load = kLoad, .totalLoad = kTotal, .speed = 0};
    auto at = [&](float speed, float skid = 1) {
        drive::WheelReading w = standing;
        w.speed = speed;
        w.skid = skid;
        return w;
    };
    struct Case {
        const char* name;
        bool tcs;
        float tractive, brake;
        drive::WheelReading w;
        float force;
        bool spinning;
    };
    // 80000 N puts 40000 on the wheel, above its 25500 N of grip: TCS returns 24225 and without it
    // the wheel spins on 18000. TCS also scales the pull by a low skid reading, so 15000 x 0.5 =
    // 7500, but leaves 0.9 alone. A lifted wheel has zero grip, so any pull exceeds it. Even a 100
    // N brake stops the pull entirely, which keeps engine and brake from working against each
    // other on one wheel.
    const Case cases[] = {
        {"half the pull on each of two wheels", true, 30000, 0, standing, 15000, false},
        {"moving, less the rolling resistance", true, 30000, 0, at(10), 15000 - kRolling, false},
        {"reverse pushes back", true, -30000, 0, standing, -15000, false},
        {"reversing, rolling resistance still opposes the motion", true, -30000, 0, at(-3), -15000 + kRolling,
         false},
        {"reverse against forward roll", true, -30000, 0, at(2), -15000 - kRolling, false},
        {"rolling resistance waits above 0.5 m/s", true, 30000, 0, at(0.5f), 15000, false},
        {"TCS cuts an excess just below the grip", true, 80000, 0, standing, 0.95f * kGrip, false},
        {"TCS cuts in reverse with the sign kept", true, -80000, 0, standing, -0.95f * kGrip, false},
        {"without TCS an excess spins the wheel", false, 80000, 0, standing, kSlideGrip, true},
        {"spinning in reverse", false, -80000, 0, standing, -kSlideGrip, true},
        {"within the grip nothing spins without TCS", false, 50000, 0, standing, 25000, false},
        {"TCS follows a slipping tyre", true, 30000, 0, at(0, 0.5f), 7500, false},
        {"TCS leaves a tyre at 90 % grip alone", true, 30000, 0, at(0, 0.9f), 15000, false},
        {"no TCS, no cut for a slipping tyre", false, 30000, 0, at(0, 0.5f), 15000, false},
        {"a braked wheel does not pull", true, 80000, 100, standing, 0, false},
        {"nor spin", false, 80000, 100, at(10), 0, false},
        {"no tractive force, no pull and no cut", true, 0, 0, at(10, 0.2f), 0, false},
        {"a lifted wheel spins without TCS", false, 30000, 0, {.load = 0, .totalLoad = kTotal}, 0, true},
        {"and gets no force with it", true, 30000, 0, {.load = 0, .totalLoad = kTotal}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const drive::WheelPull p = drive::PullWheel(kBus, c.tcs, c.tractive, 2, c.brake, c.w);
        EXPECT_NEAR(p.force, c.force, 0.5f);
        EXPECT_EQ(p.spinning, c.spinning);
    }
    // The share per wheel divides by this count, so zero has to be caught before the division.
    EXPECT_EQ(drive::PullWheel(kBus, true, 30000, 0, 0, standing).force, 0.f);  // no driven wheels
}

// Rolling resistance of 0.012 x 30000 = 360 N is added to the brake. Holding sets a floor of 0.3 x
// load and is not added on top: a free wheel gets 9000 and not 9360, and a 20000 N brake stays at
// 20360. Both parts scale with the load, so a lifted wheel keeps just its own brake.
TEST(DriveModelTest, RestingBrakeAddsRollingResistanceAndHoldsTheBusStill) {
    struct Case {
        const char* name;
        float brake, load;
        bool hold;
        float want;
    };
    const Case cases[] = {
        {"rolling resistance on a free wheel", 0, kLoad, false, 360},
        {"on top of the brake", 10000, kLoad, false, 10360},
        {"held still: 30 % of the load", 0, kLoad, true, 9000},
        {"a stronger brake is kept when held", 20000, kLoad, true, 20360},
        {"a wheel in the air", 500, 0, true, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(drive::RestingBrake(kBus, c.brake, c.load, c.hold), c.want, 0.01f);
    }
}

// Contact with the road is tested first: without load the result is zero even for a wheel marked
// locked and spinning. Either of those states then counts as full slip at any speed, and otherwise
// the result is 1 - skid, so 0.7 reads as 0.3. That last reading is ignored at a crawl.
TEST(DriveModelTest, SlipReadsLockedSpinningAndSkiddingWheelsOnTheRoadOnly) {
    struct Case {
        const char* name;
        float load;
        bool locked, spinning;
        float speed, skid, want;
    };
    const Case cases[] = {
        {"gripping", kLoad, false, false, 10, 1, 0},
        {"locked", kLoad, true, false, 10, 1, 1},
        {"spinning at a standstill", kLoad, false, true, 0, 1, 1},
        {"skidding", kLoad, false, false, 10, 0.7f, 0.3f},
        {"skidding in reverse", kLoad, false, false, -10, 0.7f, 0.3f},
        {"a skid reading at a crawl is noise", kLoad, false, false, 0.8f, 0.2f, 0},
        {"a wheel in the air never slides", 0, true, true, 10, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(drive::WheelSlip(c.load, c.locked, c.spinning, c.speed, c.skid), c.want, 1e-6f);
    }
}

// StepWheel joins the rules tested one at a time above, so the expected values are their results
// combined. What is new is the exchange between engine and brake: a pulling wheel has its rolling
// resistance taken off the engine force and carries no brake, while any other wheel gets it as a
// brake.
TEST(DriveModelTest, AWheelThatPullsCarriesNoBrakeAndAStandingBusIsHeld) {
    // This is 360 N, the share of one wheel in four. A pulling wheel is charged 720 N because the
    // two driven wheels then carry the resistance of the whole bus.
    constexpr float kRolling = 0.012f * kLoad;  // this wheel's rolling resistance as a brake
    const drive::WheelReading moving{.load = kLoad, .totalLoad = kTotal, .speed = 10};
    const drive::WheelReading standing{.load = kLoad, .totalLoad = kTotal, .speed = 0};
    const drive::WheelOrders pull{.driven = true, .tractive = 30000, .drivenWheels = 2};
    auto with = [&](auto change) {
        drive::WheelOrders o = pull;
        change(o);
        return o;
    };
    struct Case {
        const char* name;
        bool abs, tcs;
        drive::WheelOrders o;
        drive::WheelReading w;
        float engineForce, brake;
        bool locked, spinning;
        float slip;
    };
    // A locked wheel brakes with 18000 + 360 = 18360 N, the sliding force and not the 50000 N
    // applied. The lifted wheel gets no pull from TCS, but its share of the resistance comes from
    // the total load and not its own, so -720 remains.
    const Case cases[] = {
        {"a driven wheel pulls with no brake", true, true, pull, moving, 15000 - 720, 0, false, false, 0},
        {"an undriven wheel only rolls", true, true, with([](auto& o) { o.driven = false; }), moving, 0,
         kRolling, false, false, 0},
        {"braking, a driven wheel stops pulling", true, true,
         with([](auto& o) { o.brake.pedal = 10000 * kTotal / kLoad; }), moving, 0, 10000 + kRolling, false,
         false, 0},
        {"a standing bus with no drive is held", true, true, with([](auto& o) {
             // Both changes are needed: a wheel that still has tractive force would pull and carry
             // no brake, so the hold could not act.
             o.tractive = 0;
             o.holdStill = true;
         }),
         standing, 0, 0.3f * kLoad, false, false, 0},
        {"a locked wheel brakes with sliding grip and reads sliding", false, true,
         with([](auto& o) { o.brake.pedal = 50000 * kTotal / kLoad; }), moving, 0, kSlideGrip + kRolling,
         true, false, 1},
        {"the handbrake locks a driven wheel and stops its pull", true, true,
         with([](auto& o) { o.brake.hand = 40000; }), moving, 0, kSlideGrip + kRolling, true, false, 1},
        {"a spinning wheel pulls on sliding grip and reads sliding", true, false,
         with([](auto& o) { o.tractive = 80000; }), standing, kSlideGrip, 0, false, true, 1},
        {"a wheel in the air reads no slip",
         true,
         true,
         pull,
         {.load = 0, .totalLoad = kTotal, .speed = 10, .skid = 0},
         -720,
         0,
         false,
         false,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const drive::WheelStep s = drive::StepWheel(kBus, c.abs, c.tcs, c.o, c.w);
        EXPECT_NEAR(s.engineForce, c.engineForce, 0.5f);
        EXPECT_NEAR(s.brake, c.brake, 0.5f);
        EXPECT_EQ(s.locked, c.locked);
        EXPECT_EQ(s.spinning, c.spinning);
        EXPECT_FLOAT_EQ(s.slip, c.slip);
    }
}

// AirDrag takes the speed already squared, which spares the caller a square root when it has a
// velocity vector. For this bus the drag is 3.12 x speed squared: 312 N at 10 m/s, 1248 N at 20.
TEST(DriveModelTest, AirDragGrowsWithTheSquareOfSpeed) {
    struct Case {
        const char* name;
        float speed, want;
    };
    const Case cases[] = {
        {"standing", 0, 0},
        {"a crawl is left to rolling resistance", 0.09f, 0},
        {"10 m/s", 10, 312},
        {"twice as fast, four times the drag", 20, 4 * 312},
        {"the top speed", 100 / 3.6f, 2407.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(drive::AirDrag(kBus, c.speed * c.speed), c.want, 0.1f);
    }
    VehicleTuning sleek;
    sleek.dragArea = 0;
    // The 400 is 20 m/s squared. Without any drag area the force must be exactly zero, so no
    // tolerance is used.
    EXPECT_EQ(drive::AirDrag(sleek, 400), 0.f);
}
