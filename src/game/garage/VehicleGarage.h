// The garage's showroom: one bus of the catalogue at a time on the stand, its stats, buying
// it for cash or unlocking it with rewarded videos, selecting the owned bus the route will
// spawn, and the three upgrade tracks of the shown bus. Sits on the menu controller's object;
// every widget is a reference filled from the menu's screen file.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/garage/VehicleManager.h"

namespace engine {
class Animator;
class Button;
class Image;
class Text;
class Transform;
class UiFields;
class UiHandlers;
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
    // The garage panel's and the upgrade panel's widgets (Fields names their nodes).
    engine::Ref<engine::Text> SpeedText, HandlingText, BreakText;
    engine::Ref<engine::Image> SpeedFill, HandlingFill, BreakFill;
    engine::Ref<engine::Button> buySelectAction;
    engine::Ref<engine::Text> buySelectText;
    engine::Ref<engine::GameObject> lockObj;
    engine::Ref<engine::GameObject> localMoneyObj;
    engine::Ref<engine::Text> localMoneyText;
    engine::Ref<engine::Text> UnlockWiithAdText;
    engine::Ref<engine::GameObject> carPurchasePanel;
    engine::Ref<engine::GameObject> carPurchasePanelLocalMoney;
    engine::Ref<engine::Text> carPurchasePanelLocalMoenyText;
    engine::Ref<engine::GameObject> carPurchasePanelPremiumMoney;
    engine::Ref<engine::GameObject> moneyLackAlert;
    // Upgrade panel: per track an effect animator, a gauge, a level text and a price text.
    engine::Ref<engine::Animator> EnginEffect, TyreEffect, SuspensionEffect;
    engine::Ref<engine::Image> EnginFillCircle, TyreFillCircle, SuspensionFillCircle;
    engine::Ref<engine::Text> EnginUpgradeLevelText, TyreUpgradeLevelText, SuspensionUpgradeLevelText;
    engine::Ref<engine::Text> EnginPriceText, TyrePriceText, SuspensionPriceText;
    // Each track's card and the glow its effect flashes; Init gives a card without an effect
    // animator one that shows the glow for 0.4 s.
    std::vector<engine::Ref<engine::GameObject>> trackCards, trackGlows;

    engine::Ref<engine::Text> busName;  // the bus card's name

    // The widgets above, by their nodes in the menu's screen file.
    void Fields(engine::UiFields& f);
    // The "garage.*" handlers the screen file binds: stepping through the catalogue (the bus
    // card follows), buying or selecting, the rewarded unlock, the purchase panel and alert,
    // and the upgrade panel's three tracks. They do nothing once `garage` is gone (or when it
    // is null: the table a screen file is checked against).
    static void Handlers(engine::UiHandlers& h, engine::Ref<VehicleGarage> garage);

    void Awake() override;  // Init

    void Init();
    void ChooseVehicle(bool isNext);
    // The buy-or-select button: buys the shown bus while it is locked, else selects it (as
    // the last CheckLockStatus found it).
    void BuySelect();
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
    void MakeUpgradeEffects();
    bool buySelects_ = false;  // the button selects (the shown bus is owned)
};

// A number as the garage shows it: no fixed decimals (180, 72.5).
std::string GeneralNumber(float value);

}  // namespace game
