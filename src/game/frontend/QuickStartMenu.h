// The menu scene's stand-in until the full garage and route map arrive: it shows the wallet,
// lets the player step through the nine routes, the buses, the weather and the time of day
// (each stored at once, as the map does), and starts the route behind a loading panel.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneManager.h"

namespace engine {
class Text;
}

namespace game {

class QuickStartMenu : public engine::Component {
public:
    engine::Text* walletText = nullptr;
    engine::Text* routeText = nullptr;
    engine::Text* busText = nullptr;
    engine::Text* weatherText = nullptr;
    engine::Text* dayText = nullptr;
    engine::GameObject* loadingPanel = nullptr;
    std::vector<std::string> routeNames;  // "FROM - TO" by route index
    std::vector<std::string> busNames;    // by vehicle index

    void Start() override;
    void StepRoute(int delta);
    void StepBus(int delta);
    void ToggleWeather();
    void StepDay();
    // Starts the stored route: loading panel, menu music off, then the background load.
    void Drive();
    void Refresh();

private:
    engine::Sequence LoadGamePlay();
    bool loading_ = false;
};

}  // namespace game
