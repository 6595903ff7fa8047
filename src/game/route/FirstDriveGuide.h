// The first-drive guide on the route: shows GuideSteps' card for the step the new driver is
// on, in the words of the input in use (touch, keyboard or gamepad), with a Skip. It only
// shows cards: the route, its stands and the autopilot never wait for it. Once finished or
// skipped it is stored as done and not shown again.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "game/route/GuideSteps.h"

namespace engine {
class UiFields;
class Text;
}

namespace game {

class FirstDriveGuide : public engine::Component {
public:
    engine::GameObject* card = nullptr;  // the card panel with the texts and Skip
    engine::Text* titleText = nullptr;
    engine::Text* bodyText = nullptr;
    engine::Text* stepText = nullptr;  // "STEP 2 OF 7"

    // The widgets above, by their nodes in the HUD's screen file.
    void Fields(engine::UiFields& f);
    // Panels of the game's own (pause, time over, result, commercial break, loading): the card
    // steps aside while one is up.
    std::vector<engine::GameObject*> giveWayTo;
    bool show = false;                      // the guide has not been finished or skipped yet
    int steeringOption = 1;                 // the stored steering option the touch words follow
    InputKind input = InputKind::Keyboard;  // until the player touches something

    void Awake() override;
    void Update() override;
    // The card's Skip control.
    void Skip();

    const GuideSteps& steps() const { return steps_; }

private:
    void Sense();
    void ShowCard();
    void Record();

    GuideSteps steps_{false};
    bool stored_ = false;
    GuideSteps::Step shownStep_ = GuideSteps::Step::Done;
    InputKind shownInput_ = InputKind::Keyboard;
};

}  // namespace game
