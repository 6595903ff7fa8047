// The commercial-break panel: counts down from 3 (its animation calls ChnageTime once a
// second and ShowAd at the end), fills for a second, then shows an interstitial.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class UiFields;
class Text;
}

namespace game {

class AdBreak : public engine::Component {
public:
    engine::GameObject* BGFill = nullptr;
    engine::GameObject* commercialAdObj = nullptr;
    engine::Text* timeText = nullptr;

    // The widgets above, by their nodes in the HUD's screen file.
    void Fields(engine::UiFields& f);

    void OnEnable() override;
    void ChnageTime();
    void ShowAd();
    engine::Sequence DisplayAds();
    int time() const { return time_; }

private:
    int time_ = 3;
};

}  // namespace game
