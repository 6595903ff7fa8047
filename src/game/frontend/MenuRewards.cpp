/*
 * Plays a rewarded video and, once it reports completion, credits the wallet, refreshes its
 * display and shows the confirmation.
 */
#include "game/frontend/MenuRewards.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UiFields.h"
#include "game/PrefManager.h"
#include "game/WalletMath.h"
#include "game/frontend/MenuManager.h"
#include "services/ads/AdService.h"

namespace game {

void MenuRewards::Fields(engine::UiFields& f) {
    f.Add("_RewardedSuccess", "RewardedSuccess", _RewardedSuccess);
    f.Add("rewardedBtn", "RewardBtn", rewardedBtn);
}

void MenuRewards::NormalCashReward() {
    if (services::AdService* ads = services::AdService::Instance()) {
        // The callback captures this reference instead of `this`, since it may run after the menu
        // is destroyed.
        engine::Ref<MenuManager> menu = menu_;
        ads->ShowRewardedVideo([menu](bool completed) {
            // The menu may have gone while the video played.
            if (MenuManager* m = menu.Get()) m->CompleteMethodNormal(completed);
        });
    }
    if (MenuManager* m = menu_.Get()) m->Click();
}

void MenuRewards::CompleteMethodNormal(bool completed) {
    // A video that was not completed leaves the wallet and the confirmation untouched.
    if (!completed) return;
    // Stored before the display is refreshed.
    PrefManager::SetPlayerLocalMoney(CreditedWallet(PrefManager::PlayerLocalMoney(), 2000));
    if (MenuManager* m = menu_.Get()) m->UpdateDisplayCash();
    if (_RewardedSuccess) _RewardedSuccess->SetActive(true);
}

}  // namespace game
