// The end of a completed level and its rewards: the finish banner and the result tally, the
// route's pay (into the wallet once, whichever comes first: the tally's earnings step or leaving
// the scene), the double-cash, skip and in-game rewards. The route controller's result
// operations forward here.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "game/route/RouteServices.h"

namespace engine {
class AudioSource;
class Component;
class GameObject;
}  // namespace engine

namespace game {

class ControlsVisibility;
class UIManager;

class LevelResult {
public:
    static constexpr int kInGameReward = 2000;  // premium currency for a watched video

    struct Parts {
        UIManager* ui = nullptr;                 // the result panels and labels
        ControlsVisibility* controls = nullptr;  // the driving controls, hidden for good
        engine::Ref<engine::GameObject> bus;     // its engine stops at the finish
        std::optional<std::string> routeLabel;   // the played route's label, shown upper-cased
        RouteServices services;
        std::shared_ptr<RouteWallet> wallet;
        std::function<void()> goHome;  // leaves for the menu (a skipped level)
    };
    // The controller's fields the result reads (the clock, the tick) and writes.
    struct Fields {
        const float& timeValue;
        bool& isShowTime;
        bool& isLevelComplete;
        int& playerCash;
        engine::AudioSource* const& audioSource;
        const engine::AudioClipPtr& countClip;
    };

    // `host` runs the tally and the double-cash count.
    LevelResult(Parts parts, Fields fields, engine::Component& host);

    void LevelComplete(int cash);
    engine::Sequence ResultTally(int cash);
    // Pays the completed level's cash into the wallet, once; nothing before LevelComplete.
    void PayRouteCash();

    void X2Cash();
    void X2Cash(bool completed);
    engine::Sequence DoubleCashCount();
    void SkipLevel();
    void SkipLevel(bool completed);
    void InGameReward();
    static void GrantInGameReward(RouteWallet& wallet, bool completed);

private:
    // A reward handler, called later by the advertising service, for as long as the host lives.
    std::function<void(bool)> WhileHosted(void (LevelResult::*handler)(bool));
    void Tick();

    Parts parts_;
    Fields fields_;
    engine::Component& host_;
    bool cashOwed_ = false;
    int cashDue_ = 0;
};

}  // namespace game
