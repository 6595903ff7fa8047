// ComfortModel: which drives the passengers remember, what the meter does meanwhile, and the
// stars and words the result panel shows.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/route/ComfortModel.h"

using game::ComfortModel;
using Reason = ComfortModel::Reason;

namespace {
// At 0.02 s a step the model gets 50 steps per simulated second, so a 0.5 s hold is about 25
// steps.
constexpr float kStep = 0.02f;

// Holds an acceleration (along, across) for `seconds` at a forward speed.
void Hold(ComfortModel& m, float seconds, float along, float across, float speed = 10.f) {
    // Only whole steps are fed, until their sum reaches `seconds`. The model keeps its state
    // between calls, so tests chain holds to build a drive.
    for (float t = 0; t < seconds; t += kStep) m.Step(kStep, along, across, speed);
}
}  // namespace

// The sign of `along` only has meaning against the sign of the speed: -5 at speed 10 and 5 at
// speed -2 both slow the bus, while -4 at speed -1 gathers speed in reverse.
TEST(ComfortModel, CountsEachHarshEpisodeOnceByItsKind) {
    struct Case {
        const char* what;
        float along, across, speed;
        Reason counted;  // Count: nothing counted
    };
    // Gentle and harsh rows bracket each limit: braking between 2.5 and 5, pulling away between
    // 2.5 and 4, turning between 2.8 and 4.
    const Case cases[] = {
        {"gentle braking", -2.5f, 0, 10, Reason::Count},
        {"hard braking", -5.f, 0, 10, Reason::HarshStop},
        {"hard braking in reverse", 5.f, 0, -2, Reason::HarshStop},
        {"gentle pull-away", 2.5f, 0, 5, Reason::Count},
        {"hard pull-away", 4.f, 0, 5, Reason::HarshStart},
        {"hard pull-away in reverse", -4.f, 0, -1, Reason::HarshStart},
        {"an easy bend", 0, 2.8f, 12, Reason::Count},
        {"a sharp bend left", 0, -4.f, 12, Reason::SharpTurn},
        {"a sharp bend right", 0, 4.f, 12, Reason::SharpTurn},
    };
    for (const Case& c : cases) {
        ComfortModel m;
        Hold(m, 1.5f, c.along, c.across, c.speed);  // one long episode
        Hold(m, 1.f, 0, 0, c.speed);
        // All reasons are checked, not just the expected one, so a bend that was also counted as a
        // stop would fail.
        for (int r = 0; r < ComfortModel::kReasons; ++r) {
            const int expected = static_cast<Reason>(r) == c.counted ? 1 : 0;
            EXPECT_EQ(m.count(static_cast<Reason>(r)), expected)
                << c.what << ": " << ComfortModel::Key(Reason(r));
        }
        // The meter and the counters must agree: the level falls below full exactly in the rows
        // where something is counted.
        EXPECT_EQ(m.level() < 1.f, c.counted != Reason::Count) << c.what;
    }
}

// Smoothing must hide a single noisy step without hiding a real impact, which also lasts just one
// step here.
TEST(ComfortModel, OneStepSpikeIsSmoothedButAJoltBeyondTheBrakesIsACollision) {
    ComfortModel m;
    m.Step(kStep, -12.f, 0, 10);  // suspension chatter: one noisy step
    Hold(m, 0.5f, 0, 0);
    EXPECT_EQ(m.count(Reason::HarshStop), 0);
    // One step of this size counts at once as a collision, and the same jolt must not be booked as
    // a harsh stop as well.
    m.Step(kStep, -400.f, 30.f, 10);  // the bus stopped dead against something
    EXPECT_EQ(m.count(Reason::Collision), 1);
    EXPECT_EQ(m.count(Reason::HarshStop), 0);
    EXPECT_LT(m.level(), 0.75f);
}

TEST(ComfortModel, AnEpisodeEndsOnlyWhenTheBusHasSettled) {
    ComfortModel m;
    // Braking that wavers above and just under the limit is one harsh stop.
    for (int i = 0; i < 4; ++i) {
        // Four rounds make 3.6 s of braking that crosses the limit four times. Falling to 2.6 is
        // not settling, so the episode stays open and the count stays at 1.
        Hold(m, 0.6f, -4.f, 0);
        Hold(m, 0.3f, -2.6f, 0);
    }
    EXPECT_EQ(m.count(Reason::HarshStop), 1);
    // A calm second closes the episode; without it the next braking would belong to the first one.
    Hold(m, 1.f, 0, 0);
    Hold(m, 1.f, -4.f, 0);
    EXPECT_EQ(m.count(Reason::HarshStop), 2);
}

TEST(ComfortModel, MeterDropsHarderForHarsherBrakingAndRecoversSlowlyWhenSmooth) {
    ComfortModel firm, violent;
    Hold(firm, 1.f, -3.5f, 0);
    Hold(violent, 1.f, -9.f, 0);
    Hold(firm, 1.f, 0, 0);
    Hold(violent, 1.f, 0, 0);  // the jolt has passed
    EXPECT_LT(violent.level(), firm.level());
    const float low = violent.level();
    // Two smooth seconds may give back less than 0.05 of the meter, though more than nothing.
    Hold(violent, 2.f, 0, 0);
    EXPECT_GT(violent.level(), low);
    EXPECT_LT(violent.level(), low + 0.05f);  // slowly
    Hold(violent, 200.f, 1.f, 1.f);           // a long smooth stretch brings them round
    EXPECT_FLOAT_EQ(violent.level(), 1.f);
}

// Of the three distances just one may count, which puts the limit between 1.5 and 2.1.
TEST(ComfortModel, StandsFarFromTheKerbAndKerbHitsCount) {
    ComfortModel m;
    m.StoppedAtStand(0.6f);
    m.StoppedAtStand(1.5f);
    m.StoppedAtStand(2.1f);
    m.KerbHit();
    EXPECT_EQ(m.count(Reason::FarFromKerb), 1);
    EXPECT_EQ(m.count(Reason::KerbHit), 1);
    EXPECT_LT(m.level(), 1.f);
}

TEST(ComfortModel, RatingAndWordsFollowTheIncidents) {
    struct Case {
        int stops, kerbs, collisions, turns;
        int stars;
        const char* words;
    };
    // A single harsh stop or three kerb hits still leave five stars. The words skip kinds with a
    // zero count and use the singular for one.
    const Case cases[] = {
        {0, 0, 0, 0, 5, ""},
        {1, 0, 0, 0, 5, "1 harsh stop"},
        {0, 3, 0, 0, 5, "3 kerb hits"},
        {2, 1, 0, 0, 4, "2 harsh stops, 1 kerb hit"},
        {4, 0, 0, 1, 3, "4 harsh stops, 1 sharp turn"},
        {2, 0, 2, 0, 2, "2 harsh stops, 2 collisions"},
        {9, 4, 3, 0, 1, "9 harsh stops, 4 kerb hits, 3 collisions"},
    };
    for (const Case& c : cases) {
        ComfortModel m;
        for (int i = 0; i < c.stops; ++i) {
            Hold(m, 0.5f, -6.f, 0);
            // The calm second separates the episodes; without it c.stops brakings could merge into
            // one.
            Hold(m, 1.f, 0, 0);
        }
        for (int i = 0; i < c.turns; ++i) {
            Hold(m, 0.5f, 0, 5.f);
            Hold(m, 1.f, 0, 0);
        }
        // Kerb hits and collisions are reported directly, so repeated calls count one by one with
        // no settling between them.
        for (int i = 0; i < c.kerbs; ++i) m.KerbHit();
        for (int i = 0; i < c.collisions; ++i) m.Collision();
        EXPECT_EQ(m.Rating(), c.stars) << c.words;
        EXPECT_EQ(m.Reasons(), c.words);
    }
}

TEST(ComfortModel, IgnoresStepsItCannotUse) {
    ComfortModel m;
    // The -50 would be violent braking in a usable step, so an unchanged level shows that a zero
    // or negative step length is dropped whole.
    m.Step(0, -50.f, 0, 10);
    m.Step(-1, -50.f, 0, 10);
    // A NaN spreads through any sum it enters and fails ordinary comparisons, so it has to be
    // rejected before it reaches the model's running values.
    m.Step(kStep, std::nanf(""), 0, 10);
    m.StoppedAtStand(std::nanf(""));
    EXPECT_EQ(m.Rating(), 5);
    EXPECT_FLOAT_EQ(m.level(), 1.f);
}
