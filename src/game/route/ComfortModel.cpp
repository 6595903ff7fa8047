/*
 * Turns a stream of accelerations into two separate results: a live level that falls and recovers,
 * and incident counts that only grow. Step smooths the input, splits it into braking, pulling away
 * and turning, and opens an episode for each that crosses its limit. Collisions, kerb hits and bad
 * stops go straight to Count and Drop. Rating and Reasons read only the counts, so a recovered
 * level wins back no stars.
 */
#include "game/route/ComfortModel.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
// Singular and plural of each incident, in the order of the reasons.
struct Words {
    const char* one;
    const char* many;
    const char* key;
};
// Indexed by the value of Reason, so a new reason needs its row at the same position; a missing
// last row would compile and leave null words.
constexpr Words kWords[ComfortModel::kReasons] = {
    {"harsh stop", "harsh stops", "harshStops"},
    {"harsh start", "harsh starts", "harshStarts"},
    {"sharp turn", "sharp turns", "sharpTurns"},
    {"kerb hit", "kerb hits", "kerbHits"},
    {"collision", "collisions", "collisions"},
    {"stop far from the kerb", "stops far from the kerb", "farFromKerb"},
};
}  // namespace

float ComfortModel::Weight(Reason r) {
    switch (r) {
        case Reason::HarshStop:
        case Reason::HarshStart:
        case Reason::SharpTurn:
        case Reason::FarFromKerb:
            return 0.5f;
        case Reason::KerbHit:
            return 0.25f;
        case Reason::Collision:
            return 1.f;
        case Reason::Count:
            break;
    }
    return 0.f;
}

void ComfortModel::Drop(float amount) {
    level_ = std::clamp(level_ - amount, 0.f, 1.f);
}

void ComfortModel::Step(float dt, float forwardAccel, float lateralAccel, float forwardSpeed) {
    if (!(dt > 0) || !std::isfinite(forwardAccel) || !std::isfinite(lateralAccel)) return;
    // A jolt within one step is a collision, whatever the smoothing makes of it.
    if (std::hypot(forwardAccel, lateralAccel) > tuning_.collisionJolt) {
        // Returning here keeps the jolt out of the smoothed values, where it could count again as
        // a harsh stop.
        Collision();
        return;
    }
    // With a step of 0.02 s and smoothing of 0.5 s, k is 0.04, so a steady 5 m/s² passes the limit
    // of 3 after 23 steps. The divisor is at least dt, so zero smoothing gives k = 1 and no
    // division by zero.
    const float k = std::min(1.f, dt / std::max(tuning_.smoothing, dt));
    forward_ += (forwardAccel - forward_) * k;
    lateral_ += (lateralAccel - lateral_) * k;

    // Slowing down is acceleration against the direction of travel; at a standstill the bus
    // rocks on its springs, which changes nothing about which way it was going.
    if (std::abs(forwardSpeed) > kRolling) reversing_ = forwardSpeed < 0;
    const float along = reversing_ ? -forward_ : forward_;
    const float braking = std::max(0.f, -along);
    const float pulling = std::max(0.f, along);
    const float turning = std::abs(lateral_);

    // Two thresholds keep one push from counting twice: 3.2 opens an episode, a dip to 2.5 and a
    // return to 3.1 stay in it, and only a value under 2 closes it.
    auto episode = [&](bool& in, float value, float limit, Reason r) {
        if (!in && value > limit) {
            in = true;
            Count(r);
            Drop(tuning_.dropPerIncident);
        } else if (in && value < tuning_.settled) {
            in = false;
        }
        if (value > limit) Drop(tuning_.drainPerExcess * (value - limit) * dt);
    };
    episode(inStop_, braking, tuning_.harshAccel, Reason::HarshStop);
    episode(inStart_, pulling, tuning_.harshAccel, Reason::HarshStart);
    episode(inTurn_, turning, tuning_.harshLateral, Reason::SharpTurn);

    // Values between settled and the limit block recovery even when no episode is open.
    if (!inStop_ && !inStart_ && !inTurn_ && braking < tuning_.settled && pulling < tuning_.settled &&
        turning < tuning_.settled)
        level_ = std::min(1.f, level_ + tuning_.recoverPerSecond * dt);
}

void ComfortModel::KerbHit() {
    Count(Reason::KerbHit);
    Drop(tuning_.dropKerb);
}

void ComfortModel::Collision() {
    Count(Reason::Collision);
    Drop(tuning_.dropCollision);
}

void ComfortModel::StoppedAtStand(float gap) {
    if (!std::isfinite(gap) || gap <= tuning_.farFromKerb) return;
    Count(Reason::FarFromKerb);
    Drop(tuning_.dropFarFromKerb);
}

int ComfortModel::Rating() const {
    // Two harsh stops and a kerb hit lose 1.25, floored to 1, so 4 stars remain. The weights are
    // exact binary fractions, so the floor sees no rounding error.
    float lost = 0;
    for (int i = 0; i < kReasons; ++i)
        lost += Weight(static_cast<Reason>(i)) * static_cast<float>(counts_[i]);
    // Small slips are forgiven: a whole star goes for each full star's worth of incidents.
    return std::clamp(5 - static_cast<int>(std::floor(lost)), 1, 5);
}

std::string ComfortModel::Reasons() const {
    std::string out;
    for (int i = 0; i < kReasons; ++i) {
        const int n = counts_[static_cast<size_t>(i)];
        if (n == 0) continue;
        if (!out.empty()) out += ", ";
        out += std::to_string(n) + " " + (n == 1 ? kWords[i].one : kWords[i].many);
    }
    return out;
}

const char* ComfortModel::Key(Reason r) {
    const int i = static_cast<int>(r);
    return i >= 0 && i < kReasons ? kWords[i].key : "";
}

}  // namespace game
