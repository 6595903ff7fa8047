// The route-selection panel: nine map pins, the weather and time-of-day buttons, and the chosen
// route's origin, destination and distance. Every choice is stored the moment it is made; at
// start the panel shows the stored choices again without a click sound.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/frontend/MenuSprite.h"

namespace engine {
class UiFields;
class Text;
}

namespace game {

class Levels : public engine::Component {
public:
    struct Route {
        std::string from, to, distance;  // as written; the towns are shown upper-cased
    };
    // The route table, by route index: the content layer fills it from the route catalogue.
    std::vector<Route> routes;

    engine::Text* fromText = nullptr;
    engine::Text* toText = nullptr;
    engine::Text* distance = nullptr;
    MenuSprite grayPinSprite;
    MenuSprite orangePinSprite;
    MenuSprite blackWeatherSprite;
    MenuSprite orangeWeatherSprite;
    std::vector<SpriteImage> dayCycle;
    std::vector<SpriteImage> weatherCycle;
    std::vector<SpriteImage> pins;
    // The chosen route's best passenger-comfort rating, one star icon each (lit up to it).
    std::vector<engine::Text*> bestStars;

    // The texts, stars and weather and time-of-day choices, by their nodes in the menu's
    // screen file (the map's pins are built from the catalogue and set by the scene).
    void Fields(engine::UiFields& f);
    bool isLoad = false;
    static constexpr engine::Color kStarLit{0.95f, 0.72f, 0.02f, 1};
    static constexpr engine::Color kStarDim{1, 1, 1, 0.25f};

    void Awake() override;

    void SelectMap(int mp);
    void WeatherCycle(int wc);
    void DayCycle(int dc);
    void UpdateRout(int mp);
    void Click();

private:
    static void Highlight(std::vector<SpriteImage>& images, int chosen, const MenuSprite& off,
                          const MenuSprite& on);
};

}  // namespace game
