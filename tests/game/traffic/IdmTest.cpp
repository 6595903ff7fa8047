// The car-following model: what it chooses in the situations a driver meets, and that a
// follower behind a leader that brakes to a stop never closes the gap.
#include <gtest/gtest.h>

#include "game/traffic/Idm.h"

namespace {
using game::IdmParams;
using game::Idm::Acceleration;
using game::Idm::kFreeRoad;

// A negative leaderSpeed means the vehicle ahead is coming towards the follower. Both bounds are
// inclusive, so equal ones demand an exact value.
struct IdmCase {
    const char* name;
    float speed, gap, leaderSpeed;
    float atLeast, atMost;
};

TEST(Idm, ChoosesTheAccelerationADriverWould) {
    const IdmParams p;  // 13.9 m/s, 1.5 s, 2.5 m, 1.2 up, 2.0 down
    // The floor of -8 in several rows is four times the comfortable braking of 2.0, the hardest
    // the model may brake.
    const IdmCase cases[] = {
        {"pulls away at full acceleration", 0, kFreeRoad, 0, 1.19f, 1.2f},
        {"holds its desired speed", 13.9f, kFreeRoad, 0, -0.01f, 0.01f},
        {"eases off above its desired speed", 16, kFreeRoad, 0, -1.2f, -0.5f},
        {"holds the equilibrium gap", 10, game::Idm::EquilibriumGap(p, 10), 10, -0.02f, 0.02f},
        {"brakes hard for a standing car close ahead", 13.9f, 20, 0, -8.f, -4.f},
        {"brakes comfortably for a standing car far ahead", 13.9f, 90, 0, -2.5f, 0.f},
        {"brakes hardest for oncoming traffic in its lane", 10, 30, -10, -8.f, -7.9f},
        {"creeps up to a standing car", 0, 10, 0, 0.f, 1.2f},
        {"stays put right behind a standing car", 0, 2.4f, 0, -8.f, 0.f},
        {"never brakes past four times comfortable", 20, 0.5f, 0, -8.f, -8.f},
    };
    for (const IdmCase& c : cases) {
        const float a = Acceleration(p, c.speed, c.gap, c.leaderSpeed);
        EXPECT_GE(a, c.atLeast) << c.name;
        EXPECT_LE(a, c.atMost) << c.name;
    }
    EXPECT_GT(Acceleration(p, 10, 30, 8), Acceleration(p, 10, 30, 0)) << "a slower closing rate brakes less";
}

TEST(Idm, AFollowerNeverClosesOnALeaderBrakingToAStop) {
    const IdmParams p;
    struct Start {
        float speed, gap, leaderDecel;
    };
    for (const Start start : {Start{13.9f, 25.f, 2.f}, Start{13.9f, 12.f, 3.f}, Start{8.f, 6.f, 4.f}}) {
        // Positions are compared with 4.4 m taken off for the leader's length, so the run begins
        // at exactly the wanted gap: for 25 m the leader starts at 29.4 and the follower at 0.
        float leader = start.gap + 4.4f, leaderSpeed = start.speed, follower = 0, speed = start.speed;
        float smallest = 1e9f;
        const float dt = 1.f / 60.f;
        // Thirty seconds leave ample time to settle, as the slowest stop, 13.9 m/s at 2 m/s²,
        // takes the leader about 7 s.
        for (int i = 0; i < 60 * 30; ++i) {
            // The leader moves first and the follower reacts to its new place. Both speeds are
            // held at zero or above, otherwise braking would turn into reversing.
            leaderSpeed = std::max(0.f, leaderSpeed - start.leaderDecel * dt);
            leader += leaderSpeed * dt;
            const float gap = leader - 4.4f - follower;
            speed = std::max(0.f, speed + Acceleration(p, speed, gap, leaderSpeed) * dt);
            follower += speed * dt;
            // Measured again after the follower has moved, since the gap used for its acceleration
            // is already out of date.
            smallest = std::min(smallest, leader - 4.4f - follower);
        }
        EXPECT_GT(smallest, 0.5f) << "from " << start.speed << " m/s, " << start.gap << " m";
        // With a minimum gap of 2.5 m this accepts 1.9 to 3.1 m.
        EXPECT_NEAR(leader - 4.4f - follower, p.minGap, 0.6f) << "comes to rest at its minimum gap";
        EXPECT_LT(speed, 0.05f);
    }
}
}  // namespace
