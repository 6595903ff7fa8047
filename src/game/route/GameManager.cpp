/*
 * Sets up and runs one route, from spawning the bus to leaving for the garage. Awake spawns the
 * bus and then builds four helpers, for the stands, the cockpit, the commercial breaks and the
 * result; the operations lower down mostly forward to them and do nothing while a helper is
 * absent. The cockpit and the break timer hold references to this controller's fields, so a level
 * end written here is seen by the timer. Start applies weather and light once the helpers exist,
 * and Update advances the clock until the level ends.
 */
#include "game/route/GameManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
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
// Only a disabled mode is raised, so better shadows already in force are not lowered to HardOnly,
// and a player who turned shadows off keeps them off.
void RestoreClearWeatherShadows() {
    if (PrefManager::SettingGraphicShadow() != 0 &&
        engine::QualitySettings::shadows() == engine::ShadowQuality::Disable)
        engine::QualitySettings::SetShadows(engine::ShadowQuality::HardOnly);
}
}  // namespace

void GameManager::Awake() {
    Instance = this;
    engine::Time::SetTimeScale(1);
    timeValue = 0;
    if (Environment) Environment->SetActive(true);
    // The UI manager comes before everything that reads it: the controls' visibility, the route
    // table used by SpawnVehicle and the parts given to the helpers.
    uiManager = GetComponent<UIManager>();
    controls_ = ControlsVisibility(uiManager);
    // Boarding state outlives scenes; a route left half-way must not leak into this one.
    GlobalConstant::Reset();
    // The cruise switch is a stored preference, so one left on in an earlier route would otherwise
    // still be on here.
    PrefManager::SetIsCruiseEnable(false);
    // SpawnVehicle settles levelNo and PlayerCar, which BuildJobs hands out, and BuildJobs creates
    // the timer that ShowCommercialAd runs. In another order the helpers would get no bus and the
    // timer's sequence would be empty.
    SpawnVehicle();
    BuildJobs();
    StartSequence(ShowCommercialAd());
    services::AdService& ads = services.ads();
    if (ads.IsBannerOnScreen()) ads.HideBanner();
    ads.ShowBanner();
}

void GameManager::BuildJobs() {
    // A route number outside the table gives a null level; the helpers are still built, with no
    // stands, no cash and no route label.
    const BusLevel* level =
        uiManager && levelNo >= 0 && levelNo < static_cast<int>(uiManager->LevelTaxi.size())
            ? &uiManager->LevelTaxi[static_cast<size_t>(levelNo)]
            : nullptr;
    LevelManager* manager =
        level && level->parkingLevels ? level->parkingLevels->GetComponent<LevelManager>() : nullptr;
    stands_.emplace(
        StandCycle::Parts{.ui = uiManager,
                          .controls = &controls_,
                          .stands = manager ? manager->busStands : std::vector<engine::GameObject*>{},
                          .bus = PlayerCar,
                          .routeCash = level ? level->LevelCash : 0,
                          .raining = setUp.rain(),
                          .services = services,
                          .complete = [this](int cash) { LevelComplete(cash); }},
        StandCycle::Fields{busStopNo, isLevelStarted}, *this);
    // The cockpit keeps references to targetSpeed and iswiper, so it works on these very fields
    // and must not outlive this object.
    cockpit_.emplace(Cockpit::Parts{uiManager, PlayerCar, services}, Cockpit::Fields{targetSpeed, iswiper});
    // isLevelComplete goes in by reference, because the timer needs its value at each check and
    // not the one at construction.
    breakTimer_.emplace(CommercialBreakTimer::Parts{.panel = uiManager ? uiManager->CommercialBreak : nullptr,
                                                    .services = services,
                                                    .adsAllowed = [] { return PrefManager::IsShowAd(); }},
                        isLevelComplete);
    result_.emplace(
        LevelResult::Parts{.ui = uiManager,
                           .controls = &controls_,
                           .bus = PlayerCar,
                           .routeLabel = level ? std::optional<std::string>(level->levelNo) : std::nullopt,
                           .services = services,
                           .wallet = wallet,
                           .goHome = [this] { GameHome(); }},
        LevelResult::Fields{timeValue, isShowTime, isLevelComplete, playerCash, audioSource, countClip},
        *this);
}

void GameManager::Start() {
    TOD_Init();
}

void GameManager::OnDestroy() {
    // Clears the instance only if it is still this one, so a newer controller that has already
    // registered stays in place.
    if (Instance.Get() == this) Instance.Reset();
}

void GameManager::SpawnVehicle() {
    // Without a route table or buses the scene carries on with no bus spawned, and the stats are
    // not reset.
    if (!uiManager || uiManager->LevelTaxi.empty() || Vehicle.empty()) {
        engine::Log::Error("the gameplay scene has no route table or no buses");
        return;
    }
    // The set-up record was checked against the scene's tables; a mismatch is a wiring fault.
    levelNo = setUp.route;
    int car = setUp.bus;
    // One bad index resets both, so a valid route 3 with an unknown bus also becomes route 0 with
    // bus 0.
    if (levelNo < 0 || levelNo >= static_cast<int>(uiManager->LevelTaxi.size()) || car < 0 ||
        car >= static_cast<int>(Vehicle.size())) {
        engine::Log::Error("the route set-up does not fit the scene's tables; playing route 0 with bus 0");
        levelNo = 0;
        car = 0;
    }
    // The fresh record wipes the last route's figures, so it has to come before the writes below
    // and the rain flag set later in TOD_Init.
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
        // Upgrades and the link to this controller are in place before the bus is switched on, so
        // code run by that activation already finds them.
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
    RouteStats::Current().raining = setUp.rain();
    // Weather that is neither rain nor clear leaves the rain objects and sound 1 as they are.
    if (setUp.rain()) {
        if (rainObj) rainObj->SetActive(true);
        if (rainDropObj) rainDropObj->SetActive(true);
        engine::QualitySettings::SetShadows(engine::ShadowQuality::Disable);
        if (AudioManager* audio = services.audio()) audio->BGSound(1, true);
        // Goes through cockpit_, so it needs BuildJobs to have run. The check matters because
        // Wiper toggles and would stop wipers already running.
        if (!iswiper) Wiper();  // in rain the wipers are running from the start
    } else if (setUp.clear()) {
        if (rainObj) rainObj->SetActive(false);
        if (rainDropObj) rainDropObj->SetActive(false);
        if (AudioManager* audio = services.audio()) audio->BGSound(1, false);
    }
    if (setUp.dark()) engine::QualitySettings::SetShadows(engine::ShadowQuality::Disable);
    // The shadow mode is engine-wide: a clear day after a rainy or dark route gets back the
    // shadows the settings screen gives clear weather.
    if (setUp.clearDaylight()) RestoreClearWeatherShadows();
    // Set either way, so a route that is not dark also switches off lights that were on.
    if (engine::GameObject* bus = PlayerCar.Get())
        if (auto* lights = bus->GetComponent<BusHeadlights>()) lights->SetOn(setUp.dark());
}

void GameManager::Update() {
    if (isShowTime && !isLevelComplete) timeValue += engine::Time::deltaTime();
}

void GameManager::SetBrakeHeld(bool held) {
    if (uiManager) ForceBrakeControl(uiManager->breakBtn, held);
}

void GameManager::GameSetting(bool active) {
    if (!uiManager) return;
    if (uiManager->gameSettingCanvas) uiManager->gameSettingCanvas->SetActive(active);
    // Closing gives back only what the stop or the level's end had not hidden.
    if (active)
        controls_.Hide(ControlsVisibility::Reason::Pause);
    else
        controls_.Show(ControlsVisibility::Reason::Pause);
    SetBrakeHeld(active);
    if (!active) services.ads().ShowInterstitial();
}

void GameManager::SettingWindow(bool Active) {
    if (uiManager && uiManager->settingWindow) uiManager->settingWindow->SetActive(Active);
}

void GameManager::Continue() {
    // The flags end the level before the load starts, so the clock stands still and a break check
    // during the wait finds the level over.
    isShowTime = false;
    isLevelComplete = true;
    GameHome();
}

void GameManager::GameHome() {
    StartSequence(LoadScene("Garage"));
}

// The scene name is taken by value because the coroutine resumes after a wait, when a caller's
// string could already be gone.
engine::Sequence GameManager::LoadScene(std::string scene) {
    // However fast the player leaves the result panel, the route's pay reaches the wallet.
    if (result_) result_->PayRouteCash();
    if (uiManager && uiManager->loadingPanel) uiManager->loadingPanel->SetActive(true);
    SetBrakeHeld(false);
    co_await engine::Wait(2);
    if (AudioManager* audio = services.audio()) {
        audio->BGSound(1, false);
        audio->BGSound(2, false);
    }
    services.ads().ShowInterstitial();
    RouteStats::Current().menuLoadBegun = true;
    engine::SceneManager::LoadScene(scene);
}

void GameManager::TimeOver() {
    // Closing the pause overlay lifts only its own reason, so doing that after time has run out
    // does not bring the controls back.
    controls_.Hide(ControlsVisibility::Reason::LevelEnded);
    if (uiManager && uiManager->TimeOverPanel) uiManager->TimeOverPanel->SetActive(true);
    isShowTime = false;
    isLevelComplete = true;
}

// ---- the jobs' operations ----

CharacterSpawner* GameManager::ActiveStand() const {
    return stands_ ? stands_->ActiveStand() : nullptr;
}
void GameManager::ActivateNextStop() {
    if (stands_) stands_->ActivateNextStop();
}
bool GameManager::IsFinalBusStand() const {
    return stands_ && stands_->IsFinalBusStand();
}
void GameManager::OpenBusGate() {
    if (stands_) stands_->OpenBusGate();
}
void GameManager::OpenGateBtn() {
    if (stands_) stands_->OpenGateBtn();
}
void GameManager::CloseBusGate() {
    if (stands_) stands_->CloseBusGate();
}
engine::Sequence GameManager::DriveBus() {
    return stands_ ? stands_->DriveBus() : engine::Sequence{};
}
std::vector<engine::Transform*> GameManager::getWP(int index) const {
    return stands_ ? stands_->getWP(index) : std::vector<engine::Transform*>{};
}
void GameManager::CompleteRoute() {
    if (stands_) stands_->CompleteRoute();
}
void GameManager::OnPassengerBoarded() {
    ++RouteStats::Current().passengersBoarded;
}

void GameManager::Wiper() {
    if (cockpit_) cockpit_->Wiper();
}
void GameManager::Horn(bool horn) {
    if (cockpit_) cockpit_->Horn(horn);
}
void GameManager::RightMirrir(engine::Image* image) {
    if (cockpit_) cockpit_->RightMirrir(image);
}
void GameManager::CruiseControll(engine::Image* image) {
    if (cockpit_) cockpit_->CruiseControll(image);
}
void GameManager::ChangeSpeedLimit(bool isUp) {
    if (cockpit_) cockpit_->ChangeSpeedLimit(isUp);
}
void GameManager::ChangeSpeedUnit(vehicle::SpeedUnit from, vehicle::SpeedUnit to) {
    if (cockpit_) cockpit_->ChangeSpeedUnit(from, to);
}
void GameManager::Tow() {
    // RespawnPoint is read at the moment of the tow. It starts as the route's spawn point, or null
    // when the route has none, and then the bus stays where it is.
    if (cockpit_) cockpit_->Tow(RespawnPoint);
}

engine::Sequence GameManager::ShowCommercialAd() {
    return breakTimer_ ? breakTimer_->Run() : engine::Sequence{};
}

void GameManager::LevelComplete(int cash) {
    // The stand cycle's complete callback also arrives here, which links it to the result without
    // handing it the result helper.
    if (result_) result_->LevelComplete(cash);
}
engine::Sequence GameManager::ResultTally(int cash) {
    return result_ ? result_->ResultTally(cash) : engine::Sequence{};
}
void GameManager::X2Cash() {
    if (result_) result_->X2Cash();
}
void GameManager::X2Cash(bool completed) {
    if (result_) result_->X2Cash(completed);
}
engine::Sequence GameManager::DoubleCashCount() {
    return result_ ? result_->DoubleCashCount() : engine::Sequence{};
}
void GameManager::SkipLevel() {
    if (result_) result_->SkipLevel();
}
void GameManager::SkipLevel(bool completed) {
    if (result_) result_->SkipLevel(completed);
}
void GameManager::InGameReward() {
    if (result_) result_->InGameReward();
}
void GameManager::InGameReward(bool completed) {
    // Called on the class with the stored wallet, so unlike the forwards above it needs neither
    // result_ nor this controller's own wallet.
    LevelResult::GrantInGameReward(*RouteWallet::Stored(), completed);
}

}  // namespace game
