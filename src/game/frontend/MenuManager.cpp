#include "game/frontend/MenuManager.h"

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
#include "engine/ui/InputField.h"
#include "engine/ui/InputGroup.h"
#include "engine/ui/Text.h"
#include "game/PrefManager.h"
#include "game/audio/AudioManager.h"
#include "game/garage/MouseOrbit.h"
#include "services/ads/AdService.h"

namespace game {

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
    PrefManager::SetPlayerLocalMoney(PrefManager::PlayerLocalMoney() + 2000);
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

}  // namespace game
