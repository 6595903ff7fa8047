// Passenger comfort on the route: feeds the comfort model with the player bus's accelerations
// every physics step, its kerb hits and where it stopped at each stand; shows the HUD's small
// meter while driving and the stars and reasons on the result panel; when the route is
// complete it keeps the best rating of the route in the store and the figures for the run
// report. The judging itself is ComfortModel's.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/route/ComfortModel.h"

namespace engine {
class UiFields;
class Image;
class Text;
}  // namespace engine

namespace game {

class CharacterSpawner;

class PassengerComfort : public engine::Component {
public:
    // The meter: a filled bar, its label, the panel holding both (hidden when not driving).
    engine::Image* meterFill = nullptr;
    engine::GameObject* meter = nullptr;
    // The result panel's row: five star icons and the reasons in words.
    std::vector<engine::Text*> stars;
    engine::Text* reasonsText = nullptr;
    engine::GameObject* resultPanel = nullptr;

    // The widgets above, by their nodes in the HUD's screen file.
    void Fields(engine::UiFields& f);
    int route = 0;  // index of the route driven, for its best rating

    void FixedUpdate() override;
    void LateUpdate() override;

    const ComfortModel& model() const { return model_; }

    static constexpr engine::Color kStarOn{0.95f, 0.72f, 0.02f, 1};
    static constexpr engine::Color kStarOff{1, 1, 1, 0.25f};
    // The body's edge is this far outside the wheel corners the zone knows.
    static constexpr float kBodyOverhang = 0.2f;

private:
    void Finish();
    void Record();
    void ShowResult();

    ComfortModel model_;
    engine::Vector3 lastVelocity_{0, 0, 0};
    bool haveVelocity_ = false;
    int kerbHits_ = -1;
    const CharacterSpawner* parkedAt_ = nullptr;
    bool finished_ = false;
    bool resultShown_ = false;
};

}  // namespace game
