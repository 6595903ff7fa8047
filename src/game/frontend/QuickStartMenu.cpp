/*
 * Runs a small selection menu whose state lives in PrefManager rather than in the component. Each
 * step or toggle writes the new value there, plays the click and calls Refresh, which reads
 * everything back into the labels. Drive then starts a sequence that loads the gameplay scene.
 */
#include "game/frontend/QuickStartMenu.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/PrefManager.h"
#include "game/audio/AudioManager.h"
#include "services/ads/AdService.h"

namespace game {

namespace {
// C++ remainders keep the sign of the dividend, so the count is added before the second remainder:
// stepping back from 0 of 9 gives (-1 + 9) % 9 = 8. An empty list yields 0 instead of a division
// by zero.
int Wrap(int value, int count) {
    return count <= 0 ? 0 : ((value % count) + count) % count;
}
void Click() {
    if (AudioManager* audio = AudioManager::Instance.Get()) audio->AudioOneShot("Button Click");
}
}  // namespace

void QuickStartMenu::Start() {
    if (AudioManager* audio = AudioManager::Instance.Get()) audio->BGSound(0, true);
    if (services::AdService* ads = services::AdService::Instance()) {
        if (ads->IsBannerOnScreen()) ads->HideBanner();
        ads->ShowBanner();
    }
    Refresh();
}

void QuickStartMenu::Refresh() {
    // Stored indices are wrapped again on reading, so a value saved with a longer list still lands
    // inside the current one.
    const int route = Wrap(PrefManager::MapId(), static_cast<int>(routeNames.size()));
    const int bus = Wrap(PrefManager::PlayerSelectedCar(), static_cast<int>(busNames.size()));
    if (walletText) walletText->SetText(std::to_string(PrefManager::PlayerLocalMoney()));
    if (routeText && !routeNames.empty()) routeText->SetText(routeNames[static_cast<size_t>(route)]);
    if (busText && !busNames.empty()) busText->SetText(busNames[static_cast<size_t>(bus)]);
    if (weatherText) weatherText->SetText(PrefManager::WeatherCycle() == 1 ? "RAIN" : "CLEAR");
    static const char* days[] = {"DAY", "EVENING", "NIGHT"};
    if (dayText) dayText->SetText(days[Wrap(PrefManager::DayCycle(), 3)]);
}

void QuickStartMenu::StepRoute(int delta) {
    PrefManager::SetMapId(Wrap(PrefManager::MapId() + delta, static_cast<int>(routeNames.size())));
    Click();
    Refresh();
}

void QuickStartMenu::StepBus(int delta) {
    PrefManager::SetPlayerSelectedCar(
        Wrap(PrefManager::PlayerSelectedCar() + delta, static_cast<int>(busNames.size())));
    Click();
    Refresh();
}

void QuickStartMenu::ToggleWeather() {
    PrefManager::SetWeatherCycle(PrefManager::WeatherCycle() == 1 ? 0 : 1);
    Click();
    Refresh();
}

void QuickStartMenu::StepDay() {
    PrefManager::SetDayCycle(Wrap(PrefManager::DayCycle() + 1, 3));
    Click();
    Refresh();
}

void QuickStartMenu::Drive() {
    // The flag is never cleared here, so repeated presses cannot start a second load.
    if (loading_) return;
    loading_ = true;
    Click();
    StartSequence(LoadGamePlay());
}

engine::Sequence QuickStartMenu::LoadGamePlay() {
    if (loadingPanel) loadingPanel->SetActive(true);
    if (AudioManager* audio = AudioManager::Instance.Get()) audio->BGSound(0, false);
    // Waiting a frame lets the loading panel show before the interstitial and the load begin.
    co_await engine::NextFrame();
    if (services::AdService* ads = services::AdService::Instance()) ads->ShowInterstitial();
    // The sequence then polls once per frame until the load is done; a null operation ends it at
    // once.
    auto op = engine::SceneManager::LoadSceneAsync("GamePlay");
    while (op && !op->isDone) co_await engine::NextFrame();
}

}  // namespace game
