// The wipers as the driver sees them: two blades on the windscreen that sweep while the wipers
// are switched on (the bus's "wipe" parameter) and park at the foot of the glass when switched
// off. In the cab view they stand in for the bus's outside wipers, which are hidden there so
// the glass does not show two pairs (and from outside only the bus's own are seen); the rain
// on the glass asks them what they swept.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/route/CabDials.h"

namespace engine {
class Animator;
class GameObject;
class MeshRenderer;
}  // namespace engine
namespace vehicle {
class DrivingCamera;
}

namespace game {

class CabWipers : public engine::Component {
public:
    // Each blade's arm turns about its local z axis, which points along the bus; at 0 the
    // blade points along its local +y.
    std::vector<engine::GameObject*> arms;
    float bladeLength = 0.9f;
    float parkDegrees = 82.f;   // lying along the foot of the glass, to the left
    float sweepDegrees = 100.f;  // from the park up and over to the right
    engine::Animator* wipe = nullptr;         // the bus's wiper animator, bool "wipe"
    engine::GameObject* outsideWipers = nullptr;
    engine::Vector3 glassFoot{0, 0, 0};       // bus-local: the middle of the glass's lower edge

    void Start() override;
    void LateUpdate() override;

    // A blade's stroke over the last frame, in world space: from its pivot, the tip swept from
    // `tipBefore` to `tipNow`.
    struct Stroke {
        engine::Vector3 pivot, tipBefore, tipNow;
    };
    const std::vector<Stroke>& strokes() const { return strokes_; }
    engine::Vector3 glassFootWorld() const;
    bool inCab() const { return inCab_; }
    float travel() const { return sweep_.travel(); }

private:
    engine::Vector3 TipOf(size_t arm, float travel) const;
    void ShowOutside(bool on);
    WiperSweep sweep_;
    std::vector<Stroke> strokes_;
    std::vector<engine::MeshRenderer*> outside_, own_;
    engine::Ref<vehicle::DrivingCamera> camera_;
    bool inCab_ = false;
    bool outsideShown_ = true;
};

}  // namespace game
