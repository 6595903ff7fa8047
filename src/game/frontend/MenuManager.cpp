/*
 * Runs the main menu: it sets up the shared button, cash text, sound and banner on waking, starts
 * the gameplay load and answers the back key. Instance makes the menu reachable from elsewhere
 * while it lives. Panel changes belong to navigation and screens, which use the click, showroom
 * and advertisement helpers here. The two text helpers at the top stand alone.
 */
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

// Rounds to a whole number with at least two digits and puts the sign in front: 7.4 gives "07" and
// -3 gives "-03". Values that are not finite give "00", and the clamp keeps huge ones within what
// llround can return.
std::string Format00(float value) {
    if (!std::isfinite(value)) return "00";
    const long long n = std::llround(std::clamp(value, -1e15f, 1e15f));
    std::string digits = std::to_string(n < 0 ? -n : n);
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return (n < 0 ? "-" : "") + digits;
}

// Counts by lead byte without checking the bytes that follow. The letter a (one byte) plus an
// emoji of four bytes gives 1 + 2 = 3 units. A byte that is no valid lead counts as one unit and
// moves on by one, so the loop always ends.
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

void MenuManager::MenuFields(engine::UiFields& f) {
    navigation.Fields(f);
    screens.UpgradeFields(f);
    rewards.Fields(f);
    f.Add("_Loading", "Loading", _Loading);
    f.Add("_MainCashText", "CashText", _MainCashText);
}

void MenuManager::CustomizeFields(engine::UiFields& f) {
    screens.Fields(f);
}

void MenuManager::Awake() {
    Instance = this;
    Init();
    if (_Garage) _Garage->SetActive(true);
    if (services::AdService* ads = services::AdService::Instance()) {
        // A banner already up is taken down first, so the menu's own request starts from a hidden
        // one.
        if (ads->IsBannerOnScreen()) ads->HideBanner();
        ads->ShowBanner();
    }
}

void MenuManager::OnDestroy() {
    // Cleared only while it still points here, so a menu that woke later keeps its place when this
    // one goes.
    if (Instance.Get() == this) Instance = nullptr;
}

void MenuManager::Init() {
    engine::Application::SetSleepTimeout(-1);  // never sleep while the menu is up
    navigation.Start();                        // the shared button opens settings from the main panel
    if (cameraOrbit) cameraOrbit->canRotate = false;
    UpdateDisplayCash();
    InitSFX();
}

// Creates the audio object only if none exists and its template is known. Instance is read again
// afterwards, since the new object may have registered itself by then.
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

// Asks the stored advertisement switch first; ShowInterstitial below does not.
void MenuManager::ShowInterstitialCheck() {
    services::AdService* ads = services::AdService::Instance();
    if (ads && PrefManager::IsShowAd()) ads->ShowInterstitial();
}

void MenuManager::ShowInterstitial() {
    if (services::AdService* ads = services::AdService::Instance()) ads->ShowInterstitial();
}

// The animator is looked up on the object the camera orbits, so without a camera or target nothing
// plays.
void MenuManager::PlayShowroom(const std::string& state) {
    MouseOrbit* orbit = cameraOrbit.Get();
    if (!orbit || !orbit->target) return;
    if (auto* rig = orbit->target->gameObject().GetComponent<engine::Animator>()) rig->Play(state);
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

void MenuManager::LoadGameplay() {
    // One load per menu: a second press while the first runs changes nothing.
    if (loadStarted_) return;
    loadStarted_ = true;
    StartSequence(LoadScene());
}

engine::Sequence MenuManager::LoadScene() {
    // Waits a frame before showing the loading panel, stopping the music and requesting the
    // advertisement. The load itself starts after these.
    co_await engine::NextFrame();
    MenuNavigation::Show(_Loading, true);
    if (AudioManager* audio = AudioManager::Instance.Get()) audio->BGSound(0, false);
    ShowInterstitial();
    auto op = engine::SceneManager::LoadSceneAsync("GamePlay");
    if (!op) co_return;
    op->allowSceneActivation = false;
    for (;;) {
        if (op->isDone) co_return;
        // Activation is released as soon as progress reaches 0.9, with no pause; the loop then
        // runs on until the load is done.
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
    // The limits are in UTF-16 units, both ends included: two emoji of four bytes each count as 4
    // and pass.
    if (n >= 3 && n <= 20) Click();
}

void MenuManager::UpdateRoomCreatFeaild(engine::InputField* input) {
    if (!input) return;
    input->SetText(PrefManager::PlayerName() + " Room" + std::to_string(engine::Random::Range(0, 100)));
}

void MenuManager::ChangeRegion(int index) {
    PrefManager::SetRegion(index);
}

// The order of the tests decides what the back key does. An open exit panel closes first; the bare
// main panel, with no settings, store or loading panel over it, opens the exit panel; anywhere
// else the shared button's action runs. While the loading panel is active, the last two do
// nothing, so the key cannot leave a load that has begun.
void MenuManager::Update() {
    if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
    const MenuNavigation& n = navigation;
    if (n._ExitPanel && n._ExitPanel->activeInHierarchy()) {
        ExitClick(false);
    } else if (n._MenuPanel && n._MenuPanel->activeInHierarchy() &&
               !(n._SettingPanel && n._SettingPanel->activeSelf()) &&
               !(n._StorePanel && n._StorePanel->activeSelf()) && !(_Loading && _Loading->activeSelf())) {
        ExitClick(true);
    } else if (n.backBtn && n.backBtn->gameObject().activeInHierarchy() &&
               !(_Loading && _Loading->activeSelf())) {
        n.backBtn->onClick.Invoke();  // the phone's back key does what the shared button does
    }
}

}  // namespace game
