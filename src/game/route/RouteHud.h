// What a driver expects to see on the HUD beyond the controller's own labels: the speed and
// gear, the indicator lamps in step with the bus's blinkers, and the parking assist that
// lights each wheel corner already inside the active stand's zone. Two assists of the
// gameplay settings come with it: a sound the moment all four corners are inside (the zone
// cue), and a shape on each corner beside its colour, a tick inside and a cross outside,
// for players who cannot tell the two colours apart.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class UiFields;
class Image;
class Text;
}  // namespace engine

namespace game {

class RouteHud : public engine::Component {
public:
    engine::Text* speedText = nullptr;
    engine::Text* speedUnitText = nullptr;
    engine::Text* gearText = nullptr;
    engine::Text* routeLabel = nullptr;
    engine::Image* cornerFL = nullptr;
    engine::Image* cornerFR = nullptr;
    engine::Image* cornerBL = nullptr;
    engine::Image* cornerBR = nullptr;
    engine::GameObject* parkAssist = nullptr;  // hidden when no stand is waiting
    // Per corner FL, FR, BL, BR: the shape shown inside the zone and the one outside.
    engine::GameObject* shapeIn[4] = {};
    engine::GameObject* shapeOut[4] = {};

    // The widgets above, by their nodes in the HUD's screen file.
    void Fields(engine::UiFields& f);
    bool zoneCue = false;
    bool cornerShapes = false;

    // Whether the cue sounds as the corners come in: once each time all four are inside
    // after one was not, and never while the switch is off.
    static bool CueSounds(bool allInNow, bool allInBefore, bool on) { return on && allInNow && !allInBefore; }

    void Start() override;
    void LateUpdate() override;

    static constexpr engine::Color kCornerIn{0.25f, 1.f, 0.35f, 1};
    static constexpr engine::Color kCornerOut{1.f, 0.3f, 0.24f, 1};
    static constexpr const char* kZoneCueClip = "In Zone";

private:
    bool allIn_ = false;
};

}  // namespace game
