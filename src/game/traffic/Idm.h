// The Intelligent Driver Model: the acceleration a driver chooses from their own speed, the
// gap to whatever is ahead and how fast that closes. It keeps a desired speed on a free road,
// a time gap behind a leader, and brakes comfortably rather than late.
#pragma once

#include <limits>

namespace game {

struct IdmParams {
    float desiredSpeed = 13.9f;  // m/s on a free road (50 km/h)
    float timeGap = 1.5f;        // s kept behind a leader
    float minGap = 2.5f;         // m left to a standing leader
    float maxAccel = 1.2f;       // m/s^2
    float comfortDecel = 2.0f;   // m/s^2
};

namespace Idm {
constexpr float kFreeRoad = std::numeric_limits<float>::infinity();

// Acceleration (m/s^2) at `speed` with `gap` metres (bumper to bumper) to a leader moving
// at `leaderSpeed` along the same direction (negative: coming towards us). A gap of
// kFreeRoad means nobody ahead. Never below the physical limit of -4 comfortDecel.
float Acceleration(const IdmParams& p, float speed, float gap, float leaderSpeed);
// The gap the model settles at behind a leader at a steady `speed`.
float EquilibriumGap(const IdmParams& p, float speed);
}  // namespace Idm

}  // namespace game
