// What a driver expects to see on the HUD beyond the controller's own labels: the speed and
// gear, the indicator lamps in step with the bus's blinkers, and the parking assist that
// lights each wheel corner already inside the active stand's zone.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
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

    void Start() override;
    void LateUpdate() override;

    static constexpr engine::Color kCornerIn{0.25f, 1.f, 0.35f, 1};
    static constexpr engine::Color kCornerOut{1.f, 0.3f, 0.24f, 1};
};

}  // namespace game
