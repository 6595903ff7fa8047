#include "game/route/GameManager.h"

#include <cmath>
#include <cstdio>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/PrefManager.h"
#include "game/audio/AudioManager.h"
#include "game/garage/UpgradeLevels.h"
#include "game/route/BusHeadlights.h"
#include "game/route/BusWayPoint.h"
#include "game/route/CarDistanceTracker.h"
#include "game/route/CharacterSpawner.h"
#include "game/route/GlobalConstant.h"
#include "game/route/LevelManager.h"
#include "game/route/PlayerVehicle.h"
#include "game/route/RouteStats.h"
#include "game/route/UIManager.h"
#include "services/ads/AdService.h"

namespace game {

namespace {
const engine::Color kTintOn{0, 1, 0, 1};
const engine::Color kTintOff{1, 1, 1, 1};

services::AdService& Ads() {
    return services::AdService::Get();
}
AudioManager* Audio() {
    return AudioManager::Instance.Get();
}

void SetLabel(engine::Text* text, const std::string& value) {
    if (text) text->SetText(value);
}

void TintImage(engine::Image* image, const engine::Color& c) {
    if (image) image->color = c;
}

void SetAnimatorBool(engine::Animator* animator, const std::string& name, bool value) {
    if (animator) animator->SetBool(name, value);
}

void RestoreClearWeatherShadows() {
    if (PrefManager::SettingGraphicShadow() != 0 &&
        engine::QualitySettings::shadows() == engine::ShadowQuality::Disable)
        engine::QualitySettings::SetShadows(engine::ShadowQuality::HardOnly);
}

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

void GameManager::Awake() {
    Instance = this;
    engine::Time::SetTimeScale(1);
    timeValue = 0;
    if (Environment) Environment->SetActive(true);
    uiManager = GetComponent<UIManager>();
    // Boarding state outlives scenes; a route left half-way must not leak into this one.
    GlobalConstant::Reset();
    PrefManager::SetIsCruiseEnable(false);
    SpawnVehicle();
    StartSequence(ShowCommercialAd());
    if (Ads().IsBannerOnScreen()) Ads().HideBanner();
    Ads().ShowBanner();
}

void GameManager::Start() {
    TOD_Init();
}

void GameManager::OnDestroy() {
    if (Instance.Get() == this) Instance.Reset();
}

void GameManager::SpawnVehicle() {
    if (!uiManager || uiManager->LevelTaxi.empty() || Vehicle.empty()) {
        engine::Log::Error("the gameplay scene has no route table or no buses");
        return;
    }
    // The set-up record was checked against the scene's tables; a mismatch is a wiring fault.
    levelNo = setUp.route;
    int car = setUp.bus;
    if (levelNo < 0 || levelNo >= static_cast<int>(uiManager->LevelTaxi.size()) || car < 0 ||
        car >= static_cast<int>(Vehicle.size())) {
        engine::Log::Error("the route set-up does not fit the scene's tables; playing route 0 with bus 0");
        levelNo = 0;
        car = 0;
    }
    RouteStats::Current() = RouteStats{};
    RouteStats::Current().mapId = levelNo;
    RouteStats::Current().vehicle = car;
    BusLevel& level = uiManager->LevelTaxi[static_cast<size_t>(levelNo)];
    LevelManager* manager = level.parkingLevels ? level.parkingLevels->GetComponent<LevelManager>() : nullptr;
    engine::Transform* spawn = manager ? manager->SpawnPoint : nullptr;
    const engine::Vector3 pos = spawn ? spawn->position() : engine::Vector3{0, 0, 0};
    const engine::Quaternion rot = spawn ? spawn->rotation() : engine::Quaternion{1, 0, 0, 0};
    engine::GameObject* bus = engine::GameObject::Instantiate(Vehicle[static_cast<size_t>(car)], pos, rot);
    PlayerCar = bus;
    if (bus) {
        ApplyVehicleUpgrades(bus, StoredUpgradeLevels(car));
        // The bus and the route's stands serve this controller.
        if (auto* way = bus->GetComponent<BusWayPoint>()) way->gameManager = this;
        bus->SetActive(true);
        if (auto* tracker = bus->GetComponent<CarDistanceTracker>()) tracker->SetEnabled(true);
    }
    timeValue = static_cast<float>(level.LevelTime);
    if (manager)
        for (engine::GameObject* stand : manager->busStands)
            if (auto* spawner = stand ? stand->GetComponent<CharacterSpawner>() : nullptr)
                spawner->gameManager = this;
    if (level.parkingLevels) level.parkingLevels->SetActive(true);
    RespawnPoint = spawn;
    isShowTime = true;
    isLevelComplete = false;
}

void GameManager::TOD_Init() {
    engine::RenderSettings::SetFog(true);
    const int weather = setUp.weather;
    RouteStats::Current().raining = weather == 1;
    if (weather == 1) {
        if (rainObj) rainObj->SetActive(true);
        if (rainDropObj) rainDropObj->SetActive(true);
        engine::QualitySettings::SetShadows(engine::ShadowQuality::Disable);
        if (AudioManager* audio = Audio()) audio->BGSound(1, true);
        if (!iswiper) Wiper();  // in rain the wipers are running from the start
    } else if (weather == 0) {
        if (rainObj) rainObj->SetActive(false);
        if (rainDropObj) rainDropObj->SetActive(false);
        if (AudioManager* audio = Audio()) audio->BGSound(1, false);
    }
    const int day = setUp.dayCycle;
    if (day == 1 || day == 2) engine::QualitySettings::SetShadows(engine::ShadowQuality::Disable);
    // The shadow mode is engine-wide: a clear day after a rainy or dark route gets back the
    // shadows the settings screen gives clear weather.
    if (weather == 0 && day != 1 && day != 2) RestoreClearWeatherShadows();
    if (engine::GameObject* bus = PlayerCar.Get())
        if (auto* lights = bus->GetComponent<BusHeadlights>()) lights->SetOn(HeadlightsOn(day));
}

void GameManager::Update() {
    if (isShowTime && !isLevelComplete) timeValue += engine::Time::deltaTime();
}

void GameManager::SetControlsVisible(bool visible) {
    if (uiManager && uiManager->ControlsCanvas) uiManager->ControlsCanvas->SetEnabled(visible);
}

void GameManager::SetBrakeHeld(bool held) {
    if (uiManager) ForceBrakeControl(uiManager->breakBtn, held);
}

void GameManager::GameSetting(bool active) {
    if (!uiManager) return;
    if (uiManager->gameSettingCanvas) uiManager->gameSettingCanvas->SetActive(active);
    SetControlsVisible(!active);
    SetBrakeHeld(active);
    if (!active) Ads().ShowInterstitial();
}

void GameManager::SettingWindow(bool Active) {
    if (uiManager && uiManager->settingWindow) uiManager->settingWindow->SetActive(Active);
}

void GameManager::Continue() {
    isShowTime = false;
    isLevelComplete = true;
    GameHome();
}

void GameManager::GameHome() {
    StartSequence(LoadScene("Garage"));
}

engine::Sequence GameManager::LoadScene(std::string scene) {
    // However fast the player leaves the result panel, the route's pay reaches the wallet.
    PayRouteCash();
    if (uiManager && uiManager->loadingPanel) uiManager->loadingPanel->SetActive(true);
    SetBrakeHeld(false);
    co_await engine::Wait(2);
    if (AudioManager* audio = Audio()) {
        audio->BGSound(1, false);
        audio->BGSound(2, false);
    }
    Ads().ShowInterstitial();
    RouteStats::Current().menuLoadBegun = true;
    engine::SceneManager::LoadScene(scene);
}

void GameManager::TimeOver() {
    SetControlsVisible(false);
    if (uiManager && uiManager->TimeOverPanel) uiManager->TimeOverPanel->SetActive(true);
    isShowTime = false;
    isLevelComplete = true;
}

// ---- bus stand cycle ----

const std::vector<engine::GameObject*>* GameManager::Stands() const {
    if (!uiManager || levelNo < 0 || levelNo >= static_cast<int>(uiManager->LevelTaxi.size())) return nullptr;
    engine::GameObject* root = uiManager->LevelTaxi[static_cast<size_t>(levelNo)].parkingLevels;
    LevelManager* manager = root ? root->GetComponent<LevelManager>() : nullptr;
    return manager ? &manager->busStands : nullptr;
}

CharacterSpawner* GameManager::ActiveStand() const {
    const auto* stands = Stands();
    if (!stands || busStopNo < 0 || busStopNo >= static_cast<int>(stands->size())) return nullptr;
    engine::GameObject* stand = (*stands)[static_cast<size_t>(busStopNo)];
    return stand ? stand->GetComponent<CharacterSpawner>() : nullptr;
}

void GameManager::ActivateNextStop() {
    const auto* stands = Stands();
    if (!stands || busStopNo >= static_cast<int>(stands->size()) - 1) return;
    if (engine::GameObject* s = (*stands)[static_cast<size_t>(busStopNo)]) s->SetActive(false);
    if (engine::GameObject* s = (*stands)[static_cast<size_t>(busStopNo) + 1]) s->SetActive(true);
    busStopNo += 1;
}

bool GameManager::IsFinalBusStand() const {
    const CharacterSpawner* stand = ActiveStand();
    return stand && stand->isFinalBusStands;
}

void GameManager::OpenBusGate() {
    engine::GameObject* bus = PlayerCar.Get();
    BusWayPoint* way = bus ? bus->GetComponent<BusWayPoint>() : nullptr;
    ++RouteStats::Current().standsServed;
    if (way) {
        SetAnimatorBool(way->GateAnimator, "OpenDoors", true);
        way->ParkBus();
    }
    if (uiManager && uiManager->gateOpenBtn) uiManager->gateOpenBtn->SetActive(false);
    SetControlsVisible(false);
    SetDrivingCameraParked(uiManager ? uiManager->VehicleCamera : nullptr, true);
    EnsureThirdPersonCamera(uiManager ? uiManager->VehicleCamera : nullptr);
    if (AudioManager* audio = Audio()) {
        audio->AudioOneShot("door");
        if (setUp.rain()) {
            audio->BGSound(1, true);
            audio->BGSound(2, false);
        }
    }
}

void GameManager::OpenGateBtn() {
    if (CharacterSpawner* stand = ActiveStand(); stand && stand->isActiveAndEnabled())
        stand->OpenDoorIfParked();
}

void GameManager::CloseBusGate() {
    // A close while a drive-off is pending would advance the stand twice.
    if (driveOffPending_) return;
    engine::GameObject* bus = PlayerCar.Get();
    BusWayPoint* way = bus ? bus->GetComponent<BusWayPoint>() : nullptr;
    if (way) SetAnimatorBool(way->GateAnimator, "OpenDoors", false);
    driveOffPending_ = true;
    StartSequence(DriveBus());
    isLevelStarted = true;
    if (AudioManager* audio = Audio()) audio->AudioOneShot("door");
}

engine::Sequence GameManager::DriveBus() {
    co_await engine::Wait(1.3);
    if (!IsFinalBusStand()) {
        SetControlsVisible(true);
        // The door control comes back with the driving controls, for the next stand.
        if (uiManager && uiManager->gateOpenBtn) uiManager->gateOpenBtn->SetActive(true);
    }
    SetDrivingCameraParked(uiManager ? uiManager->VehicleCamera : nullptr, false);
    driveOffPending_ = false;
    engine::GameObject* bus = PlayerCar.Get();
    if (BusWayPoint* way = bus ? bus->GetComponent<BusWayPoint>() : nullptr) way->DriveBus();
}

std::vector<engine::Transform*> GameManager::getWP(int index) const {
    const CharacterSpawner* stand = ActiveStand();
    if (!stand) return {};
    switch (index) {
        case 1:
            return stand->WalkWp_1;
        case 2:
            return stand->WalkWP_2;
        case 3:
            return stand->WalkWP_3;
        default:
            return {};
    }
}

void GameManager::CompleteRoute() {
    CloseBusGate();
    LevelComplete(CurrentRouteCash());
}

int GameManager::CurrentRouteCash() const {
    if (!uiManager || levelNo < 0 || levelNo >= static_cast<int>(uiManager->LevelTaxi.size())) return 0;
    return uiManager->LevelTaxi[static_cast<size_t>(levelNo)].LevelCash;
}

void GameManager::OnPassengerBoarded() {
    ++RouteStats::Current().passengersBoarded;
}

// ---- cockpit ----

void GameManager::Wiper() {
    engine::GameObject* bus = PlayerCar.Get();
    BusWayPoint* way = bus ? bus->GetComponent<BusWayPoint>() : nullptr;
    iswiper = !iswiper;
    if (uiManager) TintImage(uiManager->wiper, iswiper ? kTintOn : kTintOff);
    if (way) SetAnimatorBool(way->WipeAnimator, "wipe", iswiper);
}

void GameManager::Horn(bool horn) {
    if (AudioManager* audio = Audio()) audio->BGSound(3, horn);
}

void GameManager::RightMirrir(engine::Image* image) {
    if (!uiManager || !uiManager->rightMirror) return;
    const bool was = uiManager->rightMirror->activeSelf();
    uiManager->rightMirror->SetActive(!was);
    engine::GameObject* bus = PlayerCar.Get();
    BusWayPoint* way = bus ? bus->GetComponent<BusWayPoint>() : nullptr;
    if (way && way->rightCamera) way->rightCamera->SetActive(!was);
    TintImage(image, was ? kTintOff : kTintOn);
}

void GameManager::CruiseControll(engine::Image* image) {
    if (PrefManager::IsCruiseEnable()) {
        TintImage(image, kTintOff);
        PrefManager::SetIsCruiseEnable(false);
        if (uiManager && uiManager->speedChange) uiManager->speedChange->SetActive(false);
        return;
    }
    TintImage(image, kTintOn);
    targetSpeed = 60;
    PrefManager::SetIsCruiseEnable(true);
    if (uiManager && uiManager->speedChange) uiManager->speedChange->SetActive(true);
    if (uiManager) SetLabel(uiManager->speedText, std::to_string(targetSpeed));
}

void GameManager::ChangeSpeedLimit(bool isUp) {
    targetSpeed += isUp ? 5 : -5;
    targetSpeed = std::clamp(targetSpeed, 30, 120);
    if (uiManager) SetLabel(uiManager->speedText, std::to_string(targetSpeed));
}

void GameManager::Tow() {
    if (uiManager && uiManager->TaxiFadePanel) {
        uiManager->TaxiFadePanel->SetActive(false);
        uiManager->TaxiFadePanel->SetActive(true);
    }
    engine::GameObject* bus = PlayerCar.Get();
    if (bus && RespawnPoint)
        bus->transform().SetPositionAndRotation(RespawnPoint->position(), RespawnPoint->rotation());
    Ads().ShowInterstitial();
}

// ---- commercial break ----

engine::Sequence GameManager::ShowCommercialAd() {
    for (;;) {
        co_await engine::Wait(300);
        if (Ads().IsInterstitialReady() && PrefManager::IsShowAd() && !isLevelComplete && uiManager &&
            uiManager->CommercialBreak)
            uiManager->CommercialBreak->SetActive(true);
    }
}

// ---- level result and rewards ----

void GameManager::LevelComplete(int cash) {
    SetControlsVisible(false);
    SetVehicleEngineRunning(PlayerCar.Get(), false);
    isShowTime = false;
    isLevelComplete = true;
    RouteStats::Current().routeCompleted = true;
    RouteStats::Current().routeCash = cash;
    cashOwed_ = true;
    cashDue_ = cash;
    StartSequence(ResultTally(cash));
    if (AudioManager* audio = Audio()) audio->AudioOneShot("MissionCompelte");
}

engine::Sequence GameManager::ResultTally(int cash) {
    UIManager* ui = uiManager;
    if (!ui) co_return;
    SetLabel(ui->timeText, "");
    SetLabel(ui->routText, "");
    SetLabel(ui->earningText, "");
    SetLabel(ui->penalityText, "");
    if (ui->GameCompletePanel) ui->GameCompletePanel->SetActive(true);
    engine::Time::SetTimeScale(0.5f);
    if (ui->GameFinishPanel) ui->GameFinishPanel->SetActive(true);
    co_await engine::Wait(2);

    engine::Time::SetTimeScale(1);
    if (ui->GameFinishPanel) ui->GameFinishPanel->SetActive(false);
    if (ui->ResultPanel) ui->ResultPanel->SetActive(true);
    co_await engine::Wait(0.5);

    SetLabel(ui->timeText, FormatRouteTime(timeValue));
    co_await engine::Wait(1);

    if (levelNo >= 0 && levelNo < static_cast<int>(ui->LevelTaxi.size()))
        SetLabel(ui->routText, Upper(ui->LevelTaxi[static_cast<size_t>(levelNo)].levelNo));
    co_await engine::Wait(1);

    // The cash is kept before it is shown (unless leaving has paid it already).
    PayRouteCash();
    int shown = 0;
    while (shown < cash) {
        shown += engine::Random::Range(100, 300);
        SetLabel(ui->earningText, std::to_string(shown));
        if (audioSource && countClip) {
            audioSource->SetClip(countClip);
            audioSource->Play();
        }
        co_await engine::NextFrame();
    }
    co_await engine::Wait(1);

    const int penalty = engine::Random::Range(500, 2000);
    shown = 0;
    while (shown < penalty) {
        shown += engine::Random::Range(30, 60);
        SetLabel(ui->penalityText, "- " + std::to_string(shown));
        if (audioSource && countClip) {
            audioSource->SetClip(countClip);
            audioSource->Play();
        }
        co_await engine::NextFrame();
    }
    co_await engine::Wait(1);
    if (ui->ContinueBtn) ui->ContinueBtn->SetActive(true);
}

void GameManager::PayRouteCash() {
    if (!cashOwed_) return;
    cashOwed_ = false;
    playerCash = cashDue_;
    PrefManager::SetPlayerLocalMoney(PrefManager::PlayerLocalMoney() + cashDue_);
}

void GameManager::X2Cash() {
    engine::Ref<GameManager> self(this);
    Ads().ShowRewardedVideo([self](bool completed) {
        if (GameManager* gm = self.Get()) gm->X2Cash(completed);
    });
}

void GameManager::X2Cash(bool completed) {
    if (completed) StartSequence(DoubleCashCount());
}

engine::Sequence GameManager::DoubleCashCount() {
    UIManager* ui = uiManager;
    SetLabel(ui ? ui->earningText : nullptr, "");
    PrefManager::SetPlayerLocalMoney(PrefManager::PlayerLocalMoney() + playerCash);
    int shown = 0;
    const int target = 2 * playerCash;
    while (shown < target) {
        shown += engine::Random::Range(30, 60);
        SetLabel(ui ? ui->earningText : nullptr, std::to_string(shown));
        co_await engine::NextFrame();
    }
    if (ui && ui->DoubleCashBtn) ui->DoubleCashBtn->SetActive(false);
    if (ui && ui->NoThanksBtn) ui->NoThanksBtn->SetActive(false);
    co_await engine::Wait(1);
    if (ui && ui->ContinueBtn) ui->ContinueBtn->SetActive(true);
}

void GameManager::SkipLevel() {
    engine::Ref<GameManager> self(this);
    Ads().ShowRewardedVideo([self](bool completed) {
        if (GameManager* gm = self.Get()) gm->SkipLevel(completed);
    });
}

void GameManager::SkipLevel(bool completed) {
    if (!completed) return;
    isShowTime = false;
    isLevelComplete = true;
    GameHome();
}

void GameManager::InGameReward() {
    // The grant is the player's whatever the scene does next, so it needs no live controller.
    Ads().ShowRewardedVideo([](bool completed) { InGameReward(completed); });
}

void GameManager::InGameReward(bool completed) {
    if (completed) PrefManager::SetPlayerPremiumMoney(PrefManager::PlayerPremiumMoney() + 2000);
}

}  // namespace game
