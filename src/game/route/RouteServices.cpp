/*
 * Supplies the real services and the stored wallet behind the interfaces that route play uses.
 */
#include "game/route/RouteServices.h"

#include "game/PrefManager.h"
#include "game/WalletMath.h"
#include "game/audio/AudioManager.h"
#include "services/ads/AdService.h"

namespace game {

RouteServices RouteServices::Installed() {
    // The lambdas hold no pointer; each call asks for the instance of that moment.
    return {[]() -> services::AdService& { return services::AdService::Get(); },
            [] { return AudioManager::Instance.Get(); }};
}

namespace {
class StoredWallet final : public RouteWallet {
public:
    void AddCash(int amount) override {
        // The balance is read at the moment of payment, so wallets made separately still add to
        // the same stored sum.
        PrefManager::SetPlayerLocalMoney(CreditedWallet(PrefManager::PlayerLocalMoney(), amount));
    }
    void AddPremium(int amount) override {
        PrefManager::SetPlayerPremiumMoney(CreditedWallet(PrefManager::PlayerPremiumMoney(), amount));
    }
};
}  // namespace

std::shared_ptr<RouteWallet> RouteWallet::Stored() {
    return std::make_shared<StoredWallet>();
}

}  // namespace game
