// A bus's rear and side lamps and its saloon lights, following the bus: the brake lamps light
// while the driver brakes, the indicator lamps blink with the indicator stalk (hazards light
// both sides), and after dark (when the headlights are on) the tail lamps glow and the saloon
// is lit. Faces are switched only when their state changes.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Material;
class MeshRenderer;
}  // namespace engine

namespace vehicle {
class VehicleController;
}

namespace game {

class BusHeadlights;

class BusLamps : public engine::Component {
public:
    struct Looks {
        std::shared_ptr<engine::Material> tailDark, tailLit, brakeLit, indicatorDark, indicatorLit, cabinDark,
            cabinLit;
    };
    Looks looks;
    std::vector<engine::MeshRenderer*> tailLamps, leftIndicators, rightIndicators, cabinLights;
    // The saloon's lining, a slot of the body's renderer: lit from within after dark, so the
    // windows glow.
    engine::MeshRenderer* saloon = nullptr;
    int saloonSlot = 0;
    std::shared_ptr<engine::Material> liningDay, liningNight;
    // Whose brake pedal and stalk drive the lamps, and whose headlights tell the dark; the
    // object's own when left unset.
    vehicle::VehicleController* vehicle = nullptr;
    BusHeadlights* headlights = nullptr;

    // Whether the driver's input counts as braking (the pedal, or the cruise control easing off
    // hard).
    static bool Braking(float brake, float throttle);

    bool braking() const { return braking_; }
    bool leftLit() const { return left_; }
    bool rightLit() const { return right_; }
    bool dark() const { return dark_; }

    void Start() override;
    void LateUpdate() override;

private:
    void Show(bool force);
    bool braking_ = false, left_ = false, right_ = false, dark_ = false;
};

}  // namespace game
