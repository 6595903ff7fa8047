// The bus's gearbox: automatic, manual or semi-automatic; forward gears 0.., reverse -1 and
// a neutral flag that keeps the selected gear but passes no drive. A gear change takes the
// shift delay, during which no drive passes either; a change started while one runs
// retargets it. In automatic the box shifts by engine speed itself.
#pragma once

namespace vehicle {

enum class GearboxMode { Automatic, Manual, SemiAutomatic };

class Gearbox {
public:
    explicit Gearbox(int forwardGears = 6, float shiftDelay = 0.5f);

    GearboxMode mode() const { return mode_; }
    void SetMode(GearboxMode m) { mode_ = m; }
    int forwardGears() const { return forwardGears_; }
    float shiftDelay() const { return shiftDelay_; }
    void SetShiftDelay(float seconds) { shiftDelay_ = seconds > 0 ? seconds : 0; }

    // The engaged gear: -1 reverse, 0 first, ... forwardGears-1.
    int currentGear() const { return gear_; }
    bool changingGear() const { return changing_; }
    int targetGear() const { return changing_ ? target_ : gear_; }
    bool neutral() const { return neutral_; }
    void SetNeutral(bool on) { neutral_ = on; }
    // True while the box passes drive to the wheels.
    bool Engaged() const { return !neutral_ && !changing_; }

    // Starts the timed change to `gear` (clamped to -1..top); completes after the delay.
    void StartGearChange(int gear);
    void ShiftUp();
    void ShiftDown();
    // Puts the gear in at once (a respawn, a test).
    void ForceGear(int gear);

    // Advances a running change; in automatic, picks the gear from engine speed.
    void Update(float dt, float engineRpm, float shiftUpRpm, float shiftDownRpm, float forwardSpeedKmh,
                float throttle);

private:
    int Clamp(int gear) const;
    GearboxMode mode_ = GearboxMode::Automatic;
    int forwardGears_;
    float shiftDelay_;
    int gear_ = 0;
    int target_ = 0;
    bool changing_ = false;
    bool neutral_ = false;
    float timer_ = 0;
};

}  // namespace vehicle
