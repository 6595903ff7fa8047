// The menu's rewarded cash: a rewarded video for 2000 in the wallet, with its confirmation.
// The menu controller's reward operations forward here; the store pages are StorePages'.
#pragma once

#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class UiFields;
}  // namespace engine

namespace game {

class MenuManager;

class MenuRewards {
public:
    engine::Ref<engine::GameObject> _RewardedSuccess;  // the confirmation after the video
    engine::Ref<engine::GameObject> rewardedBtn;       // authored; the logic never touches it

    // The widgets above, by their nodes in the menu's screen file.
    void Fields(engine::UiFields& f);

    // `menu` clicks and shows the wallet.
    explicit MenuRewards(engine::Ref<MenuManager> menu) : menu_(menu) {}

    void NormalCashReward();
    void CompleteMethodNormal(bool completed);

private:
    engine::Ref<MenuManager> menu_;
};

}  // namespace game
