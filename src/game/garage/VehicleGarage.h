// The garage's showroom: one bus of the catalogue at a time on the stand, its stats, buying
// it for cash or unlocking it with rewarded videos, selecting the owned bus the route will
// spawn, and the three upgrade tracks of the shown bus. Sits on the menu controller's object;
// every widget is a reference filled in by the scene.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/garage/VehicleManager.h"

namespace engine {
class Animator;
class Button;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

class GarageMenu;

class VehicleGarage : public engine::Component {
public:
    int index = 0;                           // the shown bus's vehicle index
    engine::Ref<engine::GameObject> carObj;  // its showroom instance

    // Authored references.
    VehicleManager vehicleManager;
    engine::Transform* SpawnPoint = nullptr;
    GarageMenu* menuManager = nullptr;  // the menu controller on the same object
    engine::Text *SpeedText = nullptr, *HandlingText = nullptr, *BreakText = nullptr;
    engine::Image *SpeedFill = nullptr, *HandlingFill = nullptr, *BreakFill = nullptr;
    engine::Button* buySelectAction = nullptr;
    engine::Text* buySelectText = nullptr;
    engine::GameObject* lockObj = nullptr;
    engine::GameObject* localMoneyObj = nullptr;
    engine::Text* localMoneyText = nullptr;
    engine::Text* UnlockWiithAdText = nullptr;
    engine::GameObject* carPurchasePanel = nullptr;
    engine::GameObject* carPurchasePanelLocalMoney = nullptr;
    engine::Text* carPurchasePanelLocalMoenyText = nullptr;
    engine::GameObject* carPurchasePanelPremiumMoney = nullptr;
    engine::GameObject* moneyLackAlert = nullptr;
    // Upgrade panel: per track an effect animator, a gauge, a level text and a price text.
    engine::Animator *EnginEffect = nullptr, *TyreEffect = nullptr, *SuspensionEffect = nullptr;
    engine::Image *EnginFillCircle = nullptr, *TyreFillCircle = nullptr, *SuspensionFillCircle = nullptr;
    engine::Text *EnginUpgradeLevelText = nullptr, *TyreUpgradeLevelText = nullptr,
                 *SuspensionUpgradeLevelText = nullptr;
    engine::Text *EnginPriceText = nullptr, *TyrePriceText = nullptr, *SuspensionPriceText = nullptr;

    void Awake() override;  // Init

    void Init();
    void ChooseVehicle(bool isNext);
    void UpdateStats();
    void CheckLockStatus();
    void BuyVehicleConfirm();
    void BuyVehicle();
    void SelectVehicle();
    // Asks the advertising service for a rewarded video for the shown bus; its end goes to
    // CompleteMethod while that bus is still shown.
    void UnlockWithRewardedAd();
    void CompleteMethod(bool completed);
    void SFX(const std::string& str);
    // The close control of the money-lack alert and the cancel control of the purchase panel.
    void CloseMoneyLackAlert();
    void CancelPurchase();

    // Upgrades of the shown bus.
    void UpgradeEngin();
    void UpgradeTireGrip();
    void UpgradeSuspension();
    void UpGradeStats();

    // The shown bus's catalogue entry; null when the catalogue is empty.
    const CarManagers* Shown() const;

private:
    void Upgrade(int track);  // 0 engine, 1 tyre grip, 2 suspension
    void PlaceShownVehicle();
};

// A number as the garage shows it: no fixed decimals (180, 72.5).
std::string GeneralNumber(float value);

}  // namespace game
