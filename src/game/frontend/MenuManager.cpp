#include "game/frontend/MenuManager.h"

#include <algorithm>
#include <cmath>

#include "game/frontend/StorePages.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/InputGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFields.h"
#include "game/PrefManager.h"
#include "game/WalletMath.h"
#include "game/audio/AudioManager.h"
#include "game/garage/MouseOrbit.h"
#include "game/garage/VehicleCustomization.h"
#include "game/garage/VehicleGarage.h"
#include "services/ads/AdService.h"
#include "services/colorpicker/ColorPicker.h"
#include "vehicle/PlayerVehicles.h"
#include "vehicle/VehicleController.h"
#include "vehicle/VehicleSettings.h"

namespace game {

std::string Format00(float value) {
    if (!std::isfinite(value)) return "00";
    const long long n = std::llround(std::clamp(value, -1e15f, 1e15f));
    std::string digits = std::to_string(n < 0 ? -n : n);
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return (n < 0 ? "-" : "") + digits;
}

size_t Utf16Length(const std::string& utf8) {
    size_t units = 0;
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        const size_t len = c < 0x80           ? 1
                           : (c >> 5) == 0x6  ? 2
                           : (c >> 4) == 0xE  ? 3
                           : (c >> 3) == 0x1E ? 4
                                              : 1;
        units += len == 4 ? 2 : 1;  // a code point beyond the basic plane is a surrogate pair
        i += len;
    }
    return units;
}

namespace {
// The icon label of a button (its "Icon" child), for the sprite the button shows.
engine::UiFields::Filler IconOf(SpriteImage& slot) {
    return [&slot](engine::GameObject& button, std::string* why) {
        engine::Transform* icon = button.transform().Find("Icon");
        slot.glyph = icon ? icon->gameObject().GetComponent<engine::Text>() : nullptr;
        if (!slot.glyph) *why = "no icon label (\"Icon\") on the button";
        return slot.glyph != nullptr;
    };
}
}  // namespace

void MenuManager::MenuFields(engine::UiFields& f) {
    f.Add("_TopBar", "TopBar", _TopBar);
    f.Add("_MenuPanel", "MenuPanel", _MenuPanel);
    f.Add("_GaragePanel", "GaragePanel", _GaragePanel);
    f.Add("_LevelPanel", "LevelPanel", _LevelPanel);
    f.Add("_SettingPanel", "SettingPanel", _SettingPanel);
    f.Add("_StorePanel", "StorePanel", _StorePanel);
    f.Add("_RoomPanel", "RoomPanel", _RoomPanel);
    f.Add("_MoreOptionPanel", "MoreOptionPanel", _MoreOptionPanel);
    f.Add("_BlackBG", "BlackBG", _BlackBG);
    f.Add("_ExitPanel", "ExitPanel", _ExitPanel);
    f.Add("_RewardedSuccess", "RewardedSuccess", _RewardedSuccess);
    f.Add("_Loading", "Loading", _Loading);
    f.Add("_UpgradePanel", "UpgradePanel", _UpgradePanel);
    f.Add("storeBackBtn", "StoreBackBtn", storeBackBtn);
    f.Add("rewardedBtn", "RewardBtn", rewardedBtn);
    f.Add("_MainCashText", "CashText", _MainCashText);
    f.Add("backBtn", "BackBtn", backBtn);
    f.Declare("_Setting_Back", "BackBtn", IconOf(_Setting_Back));
    f.Declare("_MoreOptionBG", "MoreBtn", IconOf(_MoreOptionBG));
}

void MenuManager::CustomizeFields(engine::UiFields& f) {
    f.Add("_CustomizePanel", "CustomizePanel", _CustomizePanel);
    f.Add("_ChangePaintPanel", "ChangePaintPanel", _ChangePaintPanel);
    f.Add("_BodyPaintPanel", "BodyPaintPanel", _BodyPaintPanel);
    f.Add("_ChangeRimPanel", "ChangeRimPanel", _ChangeRimPanel);
    f.Add("_ChangeSuspensionPanel", "ChangeSuspensionPanel", _ChangeSuspensionPanel);
    f.Add("_SpoilerPanel", "SpoilerPanel", _SpoilerPanel);
    f.Add("_VinylsPaintPanel", "VinylsPaintPanel", _VinylsPaintPanel);
    f.Add("_ColorCanvas", "ColorCanvas", _ColorCanvas);
    f.Add("colorPicker", "ColorPicker", colorPicker);
    f.Add("_glossinessSlider", "GlossSlider", _glossinessSlider);
    f.Add("_matlicSlider", "MetallicSlider", _matlicSlider);
    f.Add("_ChangeWheelSlider", "RimStyleSlider", _ChangeWheelSlider);
    f.Add("_WheelSizeSlider", "WheelSizeSlider", _WheelSizeSlider);
    f.Add("_CamberSlider", "CamberSlider", _CamberSlider);
    f.Add("_HeightSlider", "HeightSlider", _HeightSlider);
    f.Add("_glossinessPercentage", "GlossValue", _glossinessPercentage);
    f.Add("_matlicPercentage", "MetallicValue", _matlicPercentage);
    f.Add("_ChangewheelPercentage", "RimStyleValue", _ChangewheelPercentage);
    f.Add("_ChangeWheelSizePercentage", "WheelSizeValue", _ChangeWheelSizePercentage);
    f.Add("_camberPercentage", "CamberValue", _camberPercentage);
    f.Add("_SuspensionPercentage", "HeightValue", _SuspensionPercentage);
    // One selection frame a spoiler option.
    f.AddEach("Border", "Border", kSpoilerOptions, Border);
}

void MenuManager::Awake() {
    Instance = this;
    Init();
    if (_Garage) _Garage->SetActive(true);
    if (services::AdService* ads = services::AdService::Instance()) {
        if (ads->IsBannerOnScreen()) ads->HideBanner();
        ads->ShowBanner();
    }
}

void MenuManager::OnDestroy() {
    if (Instance.Get() == this) Instance = nullptr;
}

void MenuManager::Init() {
    engine::Application::SetSleepTimeout(-1);  // never sleep while the menu is up
    SetBackAction(&MenuManager::GameSetting);
    if (cameraOrbit) cameraOrbit->canRotate = false;
    UpdateDisplayCash();
    InitSFX();
}

void MenuManager::InitSFX() {
    if (!AudioManager::Instance && engine::Resources::Has(AudioManager::kTemplateName))
        engine::GameObject::Instantiate(AudioManager::kTemplateName, {}, {});
    if (AudioManager* audio = AudioManager::Instance.Get()) audio->AudioOneShot("Main Menu");
}

void MenuManager::Click() {
    if (AudioManager* audio = AudioManager::Instance.Get()) audio->AudioOneShot("Button Click");
}

void MenuManager::UpdateDisplayCash() {
    if (_MainCashText) _MainCashText->SetText(std::to_string(PrefManager::PlayerLocalMoney()));
}

void MenuManager::ShowInterstitialCheck() {
    services::AdService* ads = services::AdService::Instance();
    if (ads && PrefManager::IsShowAd()) ads->ShowInterstitial();
}

void MenuManager::ShowInterstitial() {
    if (services::AdService* ads = services::AdService::Instance()) ads->ShowInterstitial();
}

void MenuManager::Show(engine::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

void MenuManager::PlayShowroom(const std::string& state) {
    if (!cameraOrbit || !cameraOrbit->target) return;
    if (auto* rig = cameraOrbit->target->gameObject().GetComponent<engine::Animator>()) rig->Play(state);
}

void MenuManager::SetBackAction(void (MenuManager::*action)()) {
    backAction_ = action;
    if (!backBtn) return;
    backBtn->onClick.RemoveAllListeners();
    engine::Ref<MenuManager> self(this);
    backBtn->onClick.AddListener([self, action] {
        if (MenuManager* m = self.Get()) (m->*action)();
    });
}

void MenuManager::GameMode(int task) {
    const int stored = task == 0 ? 0 : task == 1 ? 1 : task == 2 ? 2 : task == 4 ? -1 : 99;
    if (stored != 99) {
        PrefManager::SetGameMode(stored);
        Show(_GaragePanel, true);
    }
    Show(_MenuPanel, false);
    _Setting_Back.SetSprite(_Undo);
    SetBackAction(&MenuManager::GameModeBack);
    if (cameraOrbit) cameraOrbit->canRotate = true;
    PlayShowroom("Start Back");
    Click();
    ShowInterstitialCheck();
}

void MenuManager::GotoLevel() {
    Show(_LevelPanel, true);
    Show(_GaragePanel, false);
    SetBackAction(&MenuManager::GotoLevelBack);
    if (cameraOrbit) cameraOrbit->canRotate = false;
    Click();
}

void MenuManager::GotoLevelBack() {
    Show(_GaragePanel, true);
    Show(_LevelPanel, false);
    SetBackAction(&MenuManager::GameModeBack);
    if (cameraOrbit) {
        cameraOrbit->canRotate = true;
        cameraOrbit->FrontView();
    }
    Click();
}

void MenuManager::GameModeBack() {
    Show(_MenuPanel, true);
    Show(_GaragePanel, false);
    _Setting_Back.SetSprite(_setting);
    SetBackAction(&MenuManager::GameSetting);
    if (cameraOrbit) {
        cameraOrbit->FrontView();
        cameraOrbit->canRotate = false;
    }
    PlayShowroom("Start");
    Click();
}

void MenuManager::GameSetting() {
    Show(_SettingPanel, true);
    _Setting_Back.SetSprite(_Undo);
    SetBackAction(&MenuManager::GameSettingBack);
    Click();
}

void MenuManager::GameSettingBack() {
    Show(_SettingPanel, false);
    _Setting_Back.SetSprite(_setting);
    SetBackAction(&MenuManager::GameSetting);
    Click();
}

void MenuManager::GameStore() {
    Show(_StorePanel, true);
    Show(storeBackBtn, true);
    if (backBtn) backBtn->gameObject().SetActive(false);
    Click();
}

void MenuManager::GameStoreBack() {
    Show(_StorePanel, false);
    _Setting_Back.SetSprite(_setting);
    SetBackAction(&MenuManager::GameSetting);
    Click();
}

void MenuManager::Multiplayer() {
    Show(_RoomPanel, true);
    Show(_MenuPanel, false);
    _Setting_Back.SetSprite(_Undo);
    SetBackAction(&MenuManager::GameRoomBack);
}

void MenuManager::GameRoomBack() {
    Show(_RoomPanel, false);
    Show(_MenuPanel, true);
    _Setting_Back.SetSprite(_setting);
    SetBackAction(&MenuManager::GameSetting);
    if (cameraOrbit) cameraOrbit->canRotate = true;
    Click();
}

void MenuManager::GameMoreOption() {
    auto* group = _TopBar ? _TopBar->GetComponent<engine::InputGroup>() : nullptr;
    if (_MoreOptionPanel && _MoreOptionPanel->activeSelf()) {
        Show(_BlackBG, false);
        if (_MoreOptionAniamtior) _MoreOptionAniamtior->Play("MoreOptionOut");
        if (_TopBarAnimator) _TopBarAnimator->Play("TopBarShow");
        if (group) {
            group->interactable = true;
            group->blocksRaycasts = true;
        }
        _MoreOptionBG.SetSprite(_MoreptionIn);
    } else {
        Show(_MoreOptionPanel, true);
        Show(_BlackBG, true);
        if (_MoreOptionAniamtior) _MoreOptionAniamtior->Play("MoreOptionIn");
        if (_TopBarAnimator) _TopBarAnimator->Play("TopBarHide");
        if (group) {
            group->interactable = false;
            group->blocksRaycasts = false;
        }
        _MoreOptionBG.SetSprite(_MoreptionOut);
    }
    Click();
}

void MenuManager::ExitClick(bool isExit) {
    Show(_ExitPanel, isExit);
    Click();
}

void MenuManager::QuitGame() {
    // Everything kept reaches the disk before the process goes.
    engine::PlayerPrefs::Save();
    engine::Application::Quit();
}

void MenuManager::RateGame() {
    StorePages::Open(StorePages::AppPage());
}

void MenuManager::MoreGame() {
    StorePages::Open(StorePages::DeveloperPage());
}

void MenuManager::NormalCashReward() {
    if (services::AdService* ads = services::AdService::Instance()) {
        engine::Ref<MenuManager> self(this);
        ads->ShowRewardedVideo([self](bool completed) {
            // The menu may have gone while the video played.
            if (MenuManager* m = self.Get()) m->CompleteMethodNormal(completed);
        });
    }
    Click();
}

void MenuManager::CompleteMethodNormal(bool completed) {
    if (!completed) return;
    PrefManager::SetPlayerLocalMoney(CreditedWallet(PrefManager::PlayerLocalMoney(), 2000));
    UpdateDisplayCash();
    Show(_RewardedSuccess, true);
}

void MenuManager::LoadGameplay() {
    // One load per menu: a second press while the first runs changes nothing.
    if (loadStarted_) return;
    loadStarted_ = true;
    StartSequence(LoadScene());
}

engine::Sequence MenuManager::LoadScene() {
    co_await engine::NextFrame();
    Show(_Loading, true);
    if (AudioManager* audio = AudioManager::Instance.Get()) audio->BGSound(0, false);
    ShowInterstitial();
    auto op = engine::SceneManager::LoadSceneAsync("GamePlay");
    if (!op) co_return;
    op->allowSceneActivation = false;
    for (;;) {
        if (op->isDone) co_return;
        if (op->progress >= 0.9f) op->allowSceneActivation = true;
        co_await engine::NextFrame();
    }
}

void MenuManager::SterGameWithMode(int) {
    Click();
}

void MenuManager::PlayerNickName(engine::InputField* input) {
    if (!input) return;
    const size_t n = Utf16Length(input->text());
    if (n >= 3 && n <= 20) Click();
}

void MenuManager::UpdateRoomCreatFeaild(engine::InputField* input) {
    if (!input) return;
    input->SetText(PrefManager::PlayerName() + " Room" + std::to_string(engine::Random::Range(0, 100)));
}

void MenuManager::ChangeRegion(int index) {
    PrefManager::SetRegion(index);
}

void MenuManager::Update() {
    if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
    if (_ExitPanel && _ExitPanel->activeInHierarchy()) {
        ExitClick(false);
    } else if (_MenuPanel && _MenuPanel->activeInHierarchy() &&
               !(_SettingPanel && _SettingPanel->activeSelf()) &&
               !(_StorePanel && _StorePanel->activeSelf()) && !(_Loading && _Loading->activeSelf())) {
        ExitClick(true);
    } else if (backBtn && backBtn->gameObject().activeInHierarchy() &&
               !(_Loading && _Loading->activeSelf())) {
        backBtn->onClick.Invoke();  // the phone's back key does what the shared button does
    }
}

// The customization screens. Each change shows and hides its panels, makes its way back the
// shared button's only action, plays the showroom rig's state, turns the camera to its preset
// and allows or stops free orbiting, then clicks.
void MenuManager::Enter(const Screen& s) {
    Show(s.on, true);
    Show(s.off, false);
    if (s.back) SetBackAction(s.back);
    if (s.animation) PlayShowroom(s.animation);
    if (cameraOrbit) {
        if (s.view) (cameraOrbit->*s.view)();
        if (s.orbit >= 0) cameraOrbit->canRotate = s.orbit == 1;
    }
    Click();
}

void MenuManager::EnableColorCanvas(bool on) {
    if (!_ColorCanvas) return;
    _ColorCanvas->SetEnabled(on);
    // Built inactive, so the picker starts (and sends its first colour) only once it has a part.
    if (on) _ColorCanvas->gameObject().SetActive(true);
}

void MenuManager::ShowSmokePreview(bool on) {
    auto* garage = GetComponent<VehicleGarage>();
    engine::GameObject* shown = garage ? garage->carObj.Get() : nullptr;
    auto* custom = shown ? shown->GetComponent<VehicleCustomization>() : nullptr;
    if (engine::GameObject* smoke = custom ? custom->wheelSmokes.Get() : nullptr) smoke->SetActive(on);
}

void MenuManager::EnterPaint(PaintType type, const Screen& s) {
    VehicleCustomization* live = VehicleCustomization::Instance.Get();
    if (colorPicker) {
        colorPicker->paintType = static_cast<int>(type);
        // The picker opens on the part's own colour, so nothing changes until the player picks.
        if (live) colorPicker->ShowColorWithoutNotify(live->CurrentColor(type));
    }
    Enter(s);
    EnableColorCanvas(true);
    // The finish sliders open on the part's own finish too: opening a screen stores nothing.
    if (type != PaintType::smoke && live) {
        ShowSlider(_glossinessSlider, _glossinessPercentage, live->CurrentGloss(type), "% ", 100, 0);
        ShowSlider(_matlicSlider, _matlicPercentage, live->CurrentMetallic(type), "% ", 100, 0);
    }
}

void MenuManager::ShowSlider(engine::Slider* slider, engine::Text* label, float value, const char* prefix,
                             float scale, float offset) {
    if (slider) {
        slider->SetValueWithoutNotify(value);
        value = slider->value();  // as the slider holds it: inside its range, whole where it steps
    }
    if (label) label->SetText(prefix + Format00(value * scale + offset));
}

void MenuManager::ShowStoredWheels() {
    VehicleCustomization* live = VehicleCustomization::Instance.Get();
    if (!live) return;
    using P = PrefManager::Prefix;
    ShowSlider(_ChangeWheelSlider, _ChangewheelPercentage,
               PrefManager::GetSavedCustomization(P::CarWheelIndex, live->VehicleId), "", 1, 1);
    ShowSlider(_WheelSizeSlider, _ChangeWheelSizePercentage,
               PrefManager::GetSavedCustomization(P::CarWheelSizeIndex, live->VehicleId), "", 1, 1);
}

void MenuManager::ShowStoredSpoiler() {
    VehicleCustomization* live = VehicleCustomization::Instance.Get();
    if (!live || live->Spoiler.empty()) return;
    // A stored index that names no variant shows the first, as the bus does.
    const int shown = std::max(0, live->StoredSpoiler());
    for (engine::GameObject* b : Border) Show(b, false);
    if (shown < static_cast<int>(Border.size())) Show(Border[static_cast<size_t>(shown)], true);
}

void MenuManager::LeavePaint(const Screen& s) {
    Enter(s);
    EnableColorCanvas(false);
    ShowSmokePreview(false);
}

void MenuManager::UpgradeVehicle() {
    Enter({_UpgradePanel, _GaragePanel, &MenuManager::UpgradeVehicleBack, "Customise",
           &MouseOrbit::UpgradeView});
    _Setting_Back.SetSprite(_Undo);
    ShowInterstitialCheck();
}

void MenuManager::UpgradeVehicleBack() {
    Enter({_GaragePanel, _UpgradePanel, &MenuManager::GameModeBack, "Orginal"});
}

void MenuManager::CustomizeVehicle() {
    Enter({_CustomizePanel, _GaragePanel, &MenuManager::CustomizeVehicleBack, "Customise",
           &MouseOrbit::CustomizeView});
    _Setting_Back.SetSprite(_Undo);
    ShowInterstitialCheck();
}

void MenuManager::CustomizeVehicleBack() {
    Enter({_GaragePanel, _CustomizePanel, &MenuManager::GameModeBack, "Orginal"});
}

void MenuManager::ChangePaint() {
    Enter({_ChangePaintPanel, _CustomizePanel, &MenuManager::PaintBack, nullptr, &MouseOrbit::CustomizeView});
}

void MenuManager::PaintBack() {
    Enter({_CustomizePanel, _ChangePaintPanel, &MenuManager::CustomizeVehicleBack, nullptr,
           &MouseOrbit::CustomizeView});
}

void MenuManager::ChangeRim() {
    Enter({_ChangeRimPanel, _CustomizePanel, &MenuManager::RimBack, "changewheel",
           &MouseOrbit::ChangeWheelView, 0});
    ShowStoredWheels();
}

void MenuManager::RimBack() {
    Enter({_CustomizePanel, _ChangeRimPanel, &MenuManager::CustomizeVehicleBack, "changewheelback",
           &MouseOrbit::CustomizeView, 1});
}

void MenuManager::ChangeSuspension() {
    Enter({_ChangeSuspensionPanel, _CustomizePanel, &MenuManager::SuspensionBack, "changewheel",
           &MouseOrbit::ChangeWheelView, 0});
    // Camber and height are not stored: the sliders open on what the shown bus has now (a bus
    // stepped to in the garage comes with its own).
    if (vehicle::VehicleController* bus = vehicle::PlayerVehicles::Active()) {
        if (bus->WheelCount() > 0) ShowSlider(_CamberSlider, _camberPercentage, bus->camber(0), "% ", 50, 0);
        ShowSlider(_HeightSlider, _SuspensionPercentage, bus->suspensionTarget(), "% ", 100, 0);
    }
}

void MenuManager::SuspensionBack() {
    Enter({_CustomizePanel, _ChangeSuspensionPanel, &MenuManager::CustomizeVehicleBack, "changewheelback",
           &MouseOrbit::CustomizeView, 1});
}

void MenuManager::ChangeSpoiler() {
    Enter(
        {_SpoilerPanel, _CustomizePanel, &MenuManager::SpoilerBack, "spoiler", &MouseOrbit::SpolierView, 0});
    ShowStoredSpoiler();
}

void MenuManager::SpoilerBack() {
    Enter({_CustomizePanel, _SpoilerPanel, &MenuManager::CustomizeVehicleBack, "spoilerback",
           &MouseOrbit::CustomizeView, 1});
}

void MenuManager::ChangeVinyls() {
    Enter({_VinylsPaintPanel, _CustomizePanel, &MenuManager::PaintVinylsBack, nullptr, &MouseOrbit::SmokeView,
           0});
}

void MenuManager::PaintVinylsBack() {
    Enter({_CustomizePanel, _VinylsPaintPanel, &MenuManager::CustomizeVehicleBack, nullptr,
           &MouseOrbit::FrontView, 1});
}

void MenuManager::ChangeSmoke() {
    EnterPaint(PaintType::smoke,
               {nullptr, _CustomizePanel, &MenuManager::SmokeBack, "smoke", &MouseOrbit::SmokeView, 0});
    // The showroom bus puffs its smoke in the tyre-smoke colour while the player picks it.
    ShowSmokePreview(true);
}

void MenuManager::SmokeBack() {
    LeavePaint({_CustomizePanel, nullptr, &MenuManager::CustomizeVehicleBack, "paint back",
                &MouseOrbit::CustomizeView, 1});
}

void MenuManager::PaintBody() {
    EnterPaint(PaintType::Body,
               {_BodyPaintPanel, nullptr, &MenuManager::PaintBodyBack, "paint", &MouseOrbit::PaintBody, 0});
}

void MenuManager::PaintRim() {
    EnterPaint(PaintType::Rim, {_BodyPaintPanel, nullptr, &MenuManager::PaintRimBack, "changewheel",
                                &MouseOrbit::RimPaintView, 0});
}

void MenuManager::PaintCliper() {
    EnterPaint(PaintType::Cliper, {_BodyPaintPanel, nullptr, &MenuManager::PaintBodyBack, "cliperpaint",
                                   &MouseOrbit::CliperView, 0});
}

void MenuManager::PaintWindowTint() {
    EnterPaint(PaintType::WindowTint, {_BodyPaintPanel, nullptr, &MenuManager::PaintBodyBack, "paint",
                                       &MouseOrbit::WindowTintView, 0});
}

void MenuManager::PaintBodyBack() {
    LeavePaint({_ChangePaintPanel, _BodyPaintPanel, &MenuManager::PaintBack, "paint back",
                &MouseOrbit::CustomizeView, 1});
}

void MenuManager::PaintRimBack() {
    LeavePaint({_ChangePaintPanel, _BodyPaintPanel, &MenuManager::PaintBack, "changewheelback",
                &MouseOrbit::CustomizeView, 1});
}

namespace {
void SetLabel(engine::Text* label, const std::string& text) {
    if (label) label->SetText(text);
}
PaintType PickerType(const services::ColorPicker* picker) {
    const int t = picker ? picker->paintType : 0;
    return t >= 0 && t <= 4 ? static_cast<PaintType>(t) : PaintType::Body;
}
}  // namespace

void MenuManager::MaterialSmoothness(float value) {
    if (VehicleCustomization* live = VehicleCustomization::Instance.Get())
        live->SetSmoothness(value, PickerType(colorPicker));
    SetLabel(_glossinessPercentage, "% " + Format00(value * 100));
}

void MenuManager::MaterialMatlic(float value) {
    if (VehicleCustomization* live = VehicleCustomization::Instance.Get())
        live->SetMatlic(value, PickerType(colorPicker));
    SetLabel(_matlicPercentage, "% " + Format00(value * 100));
}

void MenuManager::ChangeWheelsBySlider(float value) {
    const auto& wheels = vehicle::VehicleSettings::Instance().changableWheels;
    const long index = std::isfinite(value) ? std::lround(std::trunc(value)) : -1;
    vehicle::VehicleController* bus = vehicle::PlayerVehicles::Active();
    if (bus && index >= 0 && index < static_cast<long>(wheels.size()) &&
        bus->ChangeWheels(wheels[static_cast<size_t>(index)], true))
        if (auto* own = bus->GetComponent<VehicleCustomization>()) {
            // The new wheels come in the size their model was made with; the bus keeps the
            // stored size, as it will on the route.
            const float size =
                PrefManager::GetSavedCustomization(PrefManager::Prefix::CarWheelSizeIndex, own->VehicleId);
            if (std::isfinite(size) && std::abs(size) < 1e6f)
                own->WheelSize(static_cast<int>(std::trunc(size)));
        }
    if (VehicleCustomization* live = VehicleCustomization::Instance.Get())
        PrefManager::SaveCustomization(PrefManager::Prefix::CarWheelIndex, live->VehicleId, value);
    SetLabel(_ChangewheelPercentage, Format00(value + 1));
}

void MenuManager::ChangeWheelSize(float value) {
    if (VehicleCustomization* live = VehicleCustomization::Instance.Get()) {
        if (std::isfinite(value)) live->WheelSize(static_cast<int>(std::trunc(value)));
        PrefManager::SaveCustomization(PrefManager::Prefix::CarWheelSizeIndex, live->VehicleId, value);
    }
    SetLabel(_ChangeWheelSizePercentage, Format00(value + 1));
}

// Camber and height change the bus on display only; nothing is stored.
void MenuManager::SetCambersBySlider(float value) {
    if (vehicle::VehicleController* bus = vehicle::PlayerVehicles::Active()) {
        bus->SetFrontCambers(value);
        bus->SetRearCambers(value);
    }
    SetLabel(_camberPercentage, "% " + Format00(value * 50));
}

void MenuManager::SetSuspensionTargetsBySlider(float value) {
    if (vehicle::VehicleController* bus = vehicle::PlayerVehicles::Active())
        bus->SetAllSuspensionsTargetPos(value);
    SetLabel(_SuspensionPercentage, "% " + Format00(value * 100));
}

void MenuManager::SetSpoiler(int vid) {
    for (engine::GameObject* b : Border) Show(b, false);
    if (vid >= 0 && vid < static_cast<int>(Border.size())) Show(Border[static_cast<size_t>(vid)], true);
    if (VehicleCustomization* live = VehicleCustomization::Instance.Get()) live->SetSpoiler(vid);
    Click();
}

void MenuManager::SetVinyls(int) {
    Click();
}

}  // namespace game
