// The gameplay HUD's references, on the route controller's object, and the route table.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/route/BusLevel.h"

namespace engine {
class UiFields;
class Canvas;
class Text;
class Image;
}  // namespace engine
namespace vehicle {
class PedalButton;
}

namespace game {

class UIManager : public engine::Component {
public:
    engine::Canvas* ControlsCanvas = nullptr;  // on-screen driving controls
    engine::GameObject* loadingPanel = nullptr;
    engine::GameObject* gameSettingCanvas = nullptr;  // the pause overlay
    engine::GameObject* settingWindow = nullptr;
    engine::GameObject* TimeOverPanel = nullptr;
    engine::GameObject* TaxiFadePanel = nullptr;
    engine::GameObject* CommercialBreak = nullptr;
    engine::GameObject* rightMirror = nullptr;
    engine::GameObject* GameCompletePanel = nullptr;
    engine::GameObject* GameFinishPanel = nullptr;
    engine::GameObject* ResultPanel = nullptr;
    engine::GameObject* DoubleCashBtn = nullptr;
    engine::GameObject* ContinueBtn = nullptr;
    engine::GameObject* NoThanksBtn = nullptr;
    engine::Text* timeText = nullptr;
    engine::Text* routText = nullptr;
    engine::Text* earningText = nullptr;
    engine::Text* penalityText = nullptr;
    engine::Text* speedText = nullptr;
    engine::GameObject* speedChange = nullptr;
    engine::Text* distanceTrackerText = nullptr;
    engine::GameObject* RightIndicator = nullptr;
    engine::GameObject* LeftIndicator = nullptr;
    engine::Image* wiper = nullptr;
    vehicle::PedalButton* breakBtn = nullptr;
    engine::GameObject* VehicleCamera = nullptr;
    std::vector<BusLevel> LevelTaxi;  // indexed by the stored MapId
    engine::GameObject* gateOpenBtn = nullptr;

    // The widgets above, by their nodes in the HUD's screen file.
    void Fields(engine::UiFields& f);

    // The names of the references route play needs that are not filled: a wiring fault.
    std::vector<std::string> MissingReferences() const;
};

}  // namespace game
