// How the passengers feel about the drive. Fed the bus's accelerations every physics step and
// told of kerb hits, collisions and where the bus stopped at each stand; keeps a live comfort
// level (the HUD's meter) that drops on each jolt and recovers slowly on smooth driving, and
// counts the incidents the passengers remember, which give the route's 1-5 star rating.
// Plain class: no scene, no clock of its own.
#pragma once

#include <array>
#include <string>

namespace game {

class ComfortModel {
public:
    enum class Reason { HarshStop, HarshStart, SharpTurn, KerbHit, Collision, FarFromKerb, Count };
    static constexpr int kReasons = static_cast<int>(Reason::Count);

    struct Tuning {
        float harshAccel = 3.f;      // m/s² along the bus, braking or pulling away
        float harshLateral = 3.f;    // m/s² across it, in a bend
        float settled = 2.f;         // below this an incident is over and the next one counts
        float collisionJolt = 25.f;  // m/s² within one step: more than the brakes can give
        float smoothing = 0.5f;      // seconds: a seated passenger feels a push, not one step
        float recoverPerSecond = 0.01f;
        float dropPerIncident = 0.12f;  // of the level, when a harsh episode begins
        float drainPerExcess = 0.04f;   // per second and per m/s² above the limit, while it lasts
        float dropKerb = 0.06f;
        float dropCollision = 0.3f;
        float dropFarFromKerb = 0.1f;
        float farFromKerb = 1.5f;  // metres between the bus's side and the kerb at a stand
    };

    ComfortModel() = default;
    explicit ComfortModel(Tuning tuning) : tuning_(tuning) {}

    // One step of `dt` seconds with the bus's acceleration along its heading (positive
    // forward) and across it, and its forward speed (m/s, negative reversing), which tells
    // braking from pulling away.
    void Step(float dt, float forwardAccel, float lateralAccel, float forwardSpeed);
    void KerbHit();
    void Collision();
    // The door opened with the bus's kerb-side edge `gap` metres from the kerb.
    void StoppedAtStand(float gap);

    // The live level, 0 (miserable) to 1 (perfectly comfortable).
    float level() const { return level_; }
    int count(Reason r) const { return counts_[static_cast<size_t>(r)]; }
    // What the incidents leave: 5 stars for a smooth ride, down to 1.
    int Rating() const;
    // The incidents in words, "2 harsh stops, 1 kerb hit"; empty for a smooth ride.
    std::string Reasons() const;
    // A reason's name for the run report ("harshStops").
    static const char* Key(Reason r);

    // Stars lost per incident of each kind.
    static float Weight(Reason r);

private:
    void Drop(float amount);
    void Count(Reason r) { ++counts_[static_cast<size_t>(r)]; }

    Tuning tuning_;
    float level_ = 1.f;
    float forward_ = 0, lateral_ = 0;  // smoothed accelerations
    bool inStop_ = false, inStart_ = false, inTurn_ = false;
    bool reversing_ = false;
    static constexpr float kRolling = 0.3f;  // m/s: slower than this the direction is kept
    std::array<int, kReasons> counts_{};
};

}  // namespace game
