// The menu scene's controller: starts the menu (banner, wallet, sound), switches the menu's
// panels from the buttons, and rebinds the top bar's one shared button, which opens settings
// on the main panel and goes back everywhere else. It also starts the route (the loading panel,
// the interstitial and the background load of the gameplay scene), grants the rewarded cash,
// opens the store pages and holds the front of the multiplayer screen (online play is not
// available: nothing stands behind it). The garage asks it to refresh the wallet and to open
// the store. Below the garage it runs the upgrade panel and the customization screens (paint,
// wheels, suspension, spoiler, vinyls, tyre smoke): each screen change rebinds the shared
// button to its way back, and the sliders and options reach the shown bus's customization.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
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

namespace services {
class ColorPicker;
}

namespace game {

class MouseOrbit;
enum class PaintType;

class MenuManager : public engine::Component, public GarageMenu {
public:
    static inline engine::Ref<MenuManager> Instance;

    engine::GameObject* _Garage = nullptr;
    engine::Canvas* _ColorCanvas = nullptr;
    engine::GameObject* _MoreOptionPanel = nullptr;
    engine::GameObject* _ExitPanel = nullptr;
    engine::GameObject* _RewardedSuccess = nullptr;
    engine::GameObject* _BlackBG = nullptr;
    engine::GameObject* _Loading = nullptr;
    engine::GameObject* _TopBar = nullptr;  // carries the top bar's input group
    engine::GameObject* _MenuPanel = nullptr;
    engine::GameObject* _GaragePanel = nullptr;
    engine::GameObject* _LevelPanel = nullptr;
    engine::GameObject* _SettingPanel = nullptr;
    engine::GameObject* _StorePanel = nullptr;
    engine::GameObject* _UpgradePanel = nullptr;
    engine::GameObject* storeBackBtn = nullptr;
    engine::GameObject* rewardedBtn = nullptr;  // authored; the logic never touches it
    // The online panel: Multiplayer opens it over the hidden main panel, GameRoomBack closes it
    // (the shared button has a single action, so the way back must close it itself).
    engine::GameObject* _RoomPanel = nullptr;
    // The customization screens.
    engine::GameObject* _CustomizePanel = nullptr;
    engine::GameObject* _ChangePaintPanel = nullptr;
    engine::GameObject* _ChangeRimPanel = nullptr;
    engine::GameObject* _ChangeSuspensionPanel = nullptr;
    engine::GameObject* _BodyPaintPanel = nullptr;
    engine::GameObject* _VinylsPaintPanel = nullptr;
    engine::GameObject* _SpoilerPanel = nullptr;
    engine::Slider* _glossinessSlider = nullptr;
    engine::Slider* _matlicSlider = nullptr;
    engine::Slider* _ChangeWheelSlider = nullptr;
    engine::Slider* _CamberSlider = nullptr;
    engine::Slider* _HeightSlider = nullptr;
    engine::Slider* _WheelSizeSlider = nullptr;
    engine::Text* _glossinessPercentage = nullptr;
    engine::Text* _matlicPercentage = nullptr;
    engine::Text* _ChangewheelPercentage = nullptr;
    engine::Text* _camberPercentage = nullptr;
    engine::Text* _SuspensionPercentage = nullptr;
    engine::Text* _ChangeWheelSizePercentage = nullptr;
    engine::Dropdown* _regionSlider = nullptr;  // authored; ChangeRegion receives its index
    engine::Text* _MainCashText = nullptr;
    std::vector<engine::GameObject*> Border;
    static constexpr int kSpoilerOptions = 3;  // the spoiler screen's options, a Border frame each
    MenuSprite _Undo;
    MenuSprite _setting;
    MenuSprite _MoreptionIn;
    MenuSprite _MoreptionOut;
    SpriteImage _Setting_Back;
    SpriteImage _MoreOptionBG;
    engine::Button* backBtn = nullptr;
    engine::Animator* _MoreOptionAniamtior = nullptr;
    engine::Animator* _TopBarAnimator = nullptr;
    MouseOrbit* cameraOrbit = nullptr;
    services::ColorPicker* colorPicker = nullptr;  // the colour picker control of the paint screens

    // The fields above, by their nodes: the menu's screen file (panels, top bar, drawer) and
    // the customization screens' file (panels, sliders, labels, spoiler frames, the picker).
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

    // Navigation.
    void GameMode(int task);
    void GotoLevel();
    void GotoLevelBack();
    void GameModeBack();
    void GameSetting();
    void GameSettingBack();
    void GameStore() override;
    void GameStoreBack();
    void Multiplayer();
    void GameRoomBack();

    void GameMoreOption();
    void ExitClick(bool isExit);
    void QuitGame();
    void RateGame();
    void MoreGame();
    void NormalCashReward();
    void CompleteMethodNormal(bool completed);
    void LoadGameplay();
    void SterGameWithMode(int mode);
    void PlayerNickName(engine::InputField* input);
    void UpdateRoomCreatFeaild(engine::InputField* input);
    void ChangeRegion(int index);

    // The garage's way into the upgrade panel and the customization screens below it.
    void UpgradeVehicle();
    void CustomizeVehicle();
    void ChangePaint();
    void ChangeRim();
    void ChangeSuspension();
    void ChangeSpoiler();
    void ChangeVinyls();
    void ChangeSmoke();
    void PaintBody();
    void PaintRim();
    void PaintCliper();
    void PaintWindowTint();
    // Their ways back, reached through the shared button.
    void UpgradeVehicleBack();
    void CustomizeVehicleBack();
    void PaintBack();
    void RimBack();
    void SuspensionBack();
    void SpoilerBack();
    void PaintVinylsBack();
    void PaintBodyBack();
    void SmokeBack();
    void PaintRimBack();
    // The sliders and option buttons of those screens.
    void MaterialSmoothness(float value);
    void MaterialMatlic(float value);
    void ChangeWheelsBySlider(float value);
    void ChangeWheelSize(float value);
    void SetCambersBySlider(float value);
    void SetSuspensionTargetsBySlider(float value);
    void SetSpoiler(int vid);
    void SetVinyls(int vid);

    // The menu load sequence: loading panel, menu music off, interstitial, background load.
    engine::Sequence LoadScene();

    // Makes `action` the shared button's only click action.
    void SetBackAction(void (MenuManager::*action)());
    // The handler the shared button runs now (null when it has none from the table).
    void (MenuManager::*backAction() const)() { return backAction_; }

    // Escape: closes the exit confirmation when it is up, else opens it from the main panel.
    void Update() override;

private:
    // One customization screen change (see the .cpp for the table it follows).
    struct Screen {
        engine::GameObject* on = nullptr;
        engine::GameObject* off = nullptr;
        void (MenuManager::*back)() = nullptr;
        const char* animation = nullptr;  // null: none played
        void (MouseOrbit::*view)() = nullptr;
        int orbit = -1;  // -1 unchanged, else the new canRotate
    };
    void Enter(const Screen& s);
    // A paint screen: the picker's type first, then the screen, the canvas and the sliders.
    void EnterPaint(PaintType type, const Screen& s);
    void LeavePaint(const Screen& s);
    void EnableColorCanvas(bool on);
    // A screen opening on what is stored: the slider set without its handler and its label.
    void ShowSlider(engine::Slider* slider, engine::Text* label, float value, const char* prefix, float scale,
                    float offset);
    void ShowStoredWheels();
    void ShowStoredSpoiler();
    // The showroom bus's smoke preview (the bus the garage on this object shows).
    void ShowSmokePreview(bool on);
    void PlayShowroom(const std::string& state);
    void Show(engine::GameObject* o, bool on);
    void (MenuManager::*backAction_)() = nullptr;
    bool loadStarted_ = false;
};

// The customization labels' number format "00": rounded (halves away from zero), at least two
// digits, the sign in front (5 -> "05", 100 -> "100", -3 -> "-03").
std::string Format00(float value);

// Length of UTF-8 text in UTF-16 code units (a character beyond U+FFFF counts two).
size_t Utf16Length(const std::string& utf8);

}  // namespace game
