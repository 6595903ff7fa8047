// The menu scene's controller: starts the menu (banner, wallet, sound), starts the route (the
// loading panel, the interstitial and the background load of the gameplay scene), grants the
// rewarded cash, opens the store pages and holds the front of the multiplayer screen (online
// play is not available: nothing stands behind it). The garage asks it to refresh the wallet
// and to open the store. Its navigation operations forward to MenuNavigation (the panels and
// the top bar's one shared button), its upgrade and customization operations to
// CustomizeScreens, its rewarded cash to MenuRewards; they hold their widgets as references
// filled from the screen files.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "game/frontend/CustomizeScreens.h"
#include "game/frontend/MenuNavigation.h"
#include "game/frontend/MenuRewards.h"
#include "game/frontend/MenuSprite.h"
#include "game/garage/GarageMenu.h"

namespace engine {
class Animator;
class Button;
class Canvas;
class Dropdown;
class InputField;
class Slider;
class Text;
class UiFields;
}  // namespace engine

namespace game {

class MouseOrbit;

class MenuManager : public engine::Component, public GarageMenu {
public:
    static inline engine::Ref<MenuManager> Instance;

    engine::Ref<engine::GameObject> _Garage;  // the showroom
    engine::Ref<engine::GameObject> _Loading;
    engine::Ref<engine::Dropdown> _regionSlider;  // authored; ChangeRegion receives its index
    engine::Ref<engine::Text> _MainCashText;
    engine::Ref<MouseOrbit> cameraOrbit;
    // The plain classes the operations forward to, with the widgets they work on.
    MenuNavigation navigation{this};  // the top bar, its shared button and the panels
    CustomizeScreens screens{this};   // the upgrade panel and the customization screens
    MenuRewards rewards{this};        // the rewarded cash and its confirmation

    // The fields of the menu's screen file (these, the navigation's and the upgrade panel)
    // and of the customization screens' file, by their nodes.
    void MenuFields(engine::UiFields& f);
    void CustomizeFields(engine::UiFields& f);

    void Awake() override;
    void OnDestroy() override;

    void Init();
    void InitSFX();
    void Click();
    void UpdateDisplayCash() override;
    void ShowInterstitialCheck();
    void ShowInterstitial();
    // Plays `state` on the showroom rig (the orbit camera's target).
    void PlayShowroom(const std::string& state);

    // Navigation (MenuNavigation).
    void GameMode(int task) { navigation.GameMode(task); }
    void GotoLevel() { navigation.GotoLevel(); }
    void GotoLevelBack() { navigation.GotoLevelBack(); }
    void GameModeBack() { navigation.GameModeBack(); }
    void GameSetting() { navigation.GameSetting(); }
    void GameSettingBack() { navigation.GameSettingBack(); }
    void GameStore() override { navigation.GameStore(); }
    void GameStoreBack() { navigation.GameStoreBack(); }
    void Multiplayer() { navigation.Multiplayer(); }
    void GameRoomBack() { navigation.GameRoomBack(); }
    void GameMoreOption() { navigation.GameMoreOption(); }
    void ExitClick(bool isExit) { navigation.ExitClick(isExit); }

    // The store pages, the rewarded cash and the online front.
    void QuitGame();
    void RateGame();
    void MoreGame();
    void NormalCashReward() { rewards.NormalCashReward(); }
    void CompleteMethodNormal(bool completed) { rewards.CompleteMethodNormal(completed); }
    void LoadGameplay();
    void SterGameWithMode(int mode);
    void PlayerNickName(engine::InputField* input);
    void UpdateRoomCreatFeaild(engine::InputField* input);
    void ChangeRegion(int index);

    // The garage's way into the upgrade panel and the customization screens below it, their
    // ways back (reached through the shared button), and their sliders and options
    // (CustomizeScreens).
    void UpgradeVehicle() { screens.UpgradeVehicle(); }
    void CustomizeVehicle() { screens.CustomizeVehicle(); }
    void ChangePaint() { screens.ChangePaint(); }
    void ChangeRim() { screens.ChangeRim(); }
    void ChangeSuspension() { screens.ChangeSuspension(); }
    void ChangeSpoiler() { screens.ChangeSpoiler(); }
    void ChangeVinyls() { screens.ChangeVinyls(); }
    void ChangeSmoke() { screens.ChangeSmoke(); }
    void PaintBody() { screens.PaintBody(); }
    void PaintRim() { screens.PaintRim(); }
    void PaintCliper() { screens.PaintCliper(); }
    void PaintWindowTint() { screens.PaintWindowTint(); }
    void UpgradeVehicleBack() { screens.UpgradeVehicleBack(); }
    void CustomizeVehicleBack() { screens.CustomizeVehicleBack(); }
    void PaintBack() { screens.PaintBack(); }
    void RimBack() { screens.RimBack(); }
    void SuspensionBack() { screens.SuspensionBack(); }
    void SpoilerBack() { screens.SpoilerBack(); }
    void PaintVinylsBack() { screens.PaintVinylsBack(); }
    void PaintBodyBack() { screens.PaintBodyBack(); }
    void SmokeBack() { screens.SmokeBack(); }
    void PaintRimBack() { screens.PaintRimBack(); }
    void MaterialSmoothness(float value) { screens.MaterialSmoothness(value); }
    void MaterialMatlic(float value) { screens.MaterialMatlic(value); }
    void ChangeWheelsBySlider(float value) { screens.ChangeWheelsBySlider(value); }
    void ChangeWheelSize(float value) { screens.ChangeWheelSize(value); }
    void SetCambersBySlider(float value) { screens.SetCambersBySlider(value); }
    void SetSuspensionTargetsBySlider(float value) { screens.SetSuspensionTargetsBySlider(value); }
    void SetSpoiler(int vid) { screens.SetSpoiler(vid); }
    void SetVinyls(int vid) { screens.SetVinyls(vid); }

    // The menu load sequence: loading panel, menu music off, interstitial, background load.
    engine::Sequence LoadScene();

    // Makes `action` the shared button's only click action.
    void SetBackAction(void (MenuManager::*action)()) { navigation.SetBackAction(action); }
    // The handler the shared button runs now (null when it has none from the table).
    void (MenuManager::*backAction() const)() { return navigation.backAction(); }

    // Escape: closes the exit confirmation when it is up, else opens it from the main panel.
    void Update() override;

private:
    bool loadStarted_ = false;
};

// The customization labels' number format "00": rounded (halves away from zero), at least two
// digits, the sign in front (5 -> "05", 100 -> "100", -3 -> "-03").
std::string Format00(float value);

// Length of UTF-8 text in UTF-16 code units (a character beyond U+FFFF counts two).
size_t Utf16Length(const std::string& utf8);

}  // namespace game
