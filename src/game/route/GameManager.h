// The gameplay scene's controller: sets up the stored route, runs the route clock, the pause
// overlay and the way back to the menu. Its stand, cockpit, commercial-break and result
// operations are the ones the HUD, the stands, the bus and the walkers call; each forwards to
// the plain class that does that one job (StandCycle, Cockpit, CommercialBreakTimer,
// LevelResult), built at set-up with what it needs. One per load of the scene, published as
// GameManager::Instance.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/route/Cockpit.h"
#include "game/route/CommercialBreakTimer.h"
#include "game/route/ControlsVisibility.h"
#include "game/route/LevelResult.h"
#include "game/route/RouteServices.h"
#include "game/route/RouteSetUp.h"
#include "game/route/StandCycle.h"

namespace engine {
class AudioSource;
class Image;
}  // namespace engine

namespace game {

class UIManager;
class CharacterSpawner;

class GameManager : public engine::Component {
public:
    static inline engine::Ref<GameManager> Instance;

    engine::GameObject* Environment = nullptr;  // optional scenery
    std::vector<std::string> Vehicle;           // bus template names, by vehicle index
    RouteSetUp setUp;                           // the menu's choices, read once by the scene builder
    UIManager* uiManager = nullptr;
    engine::Ref<engine::GameObject> PlayerCar;
    float timeValue = 0;                         // the route clock, seconds
    engine::Transform* RespawnPoint = nullptr;   // where a tow puts the bus
    engine::AudioSource* audioSource = nullptr;  // the tally tick
    engine::AudioClipPtr countClip;
    engine::GameObject* rainObj = nullptr;
    engine::GameObject* rainDropObj = nullptr;
    int busStopNo = 0;
    int targetSpeed = 60;  // cruise-control target, in the vehicle's speed unit
    int playerCash = 0;
    int levelNo = 0;  // index into the route table (the stored MapId)
    bool iswiper = false;
    bool isShowTime = false;
    bool isLevelComplete = false;
    bool isLevelStarted = false;
    // The advertising service, audio manager and wallet the route's jobs are built with.
    RouteServices services = RouteServices::Installed();
    std::shared_ptr<RouteWallet> wallet = RouteWallet::Stored();

    // Set-up (creation) and the part that waits for every scene object (weather, time of day).
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void SpawnVehicle();
    void TOD_Init();
    void GameSetting(bool active);
    void SettingWindow(bool Active);
    void Continue();
    void GameHome();
    engine::Sequence LoadScene(std::string scene);
    void TimeOver();

    // Bus stand cycle.
    void ActivateNextStop();
    bool IsFinalBusStand() const;
    void OpenBusGate();
    void CloseBusGate();
    void EnableCloseGateBtn() { CloseBusGate(); }
    // The open-door control: opens the door only while the bus is at rest inside the active
    // stand's zone (as the stand itself would); anywhere else it does nothing.
    void OpenGateBtn();
    engine::Sequence DriveBus();
    // A walk-away path of the active stand: 1, 2 or 3; empty otherwise.
    std::vector<engine::Transform*> getWP(int index) const;

    // Cockpit.
    void Wiper();
    void Horn(bool horn);
    void RightMirrir(engine::Image* image);
    void CruiseControll(engine::Image* image);
    void ChangeSpeedLimit(bool isUp);
    // The settings changed the speed unit: the cruise target follows.
    void ChangeSpeedUnit(vehicle::SpeedUnit from, vehicle::SpeedUnit to);
    void Tow();

    // Commercial break timer.
    engine::Sequence ShowCommercialAd();

    // Level result and rewards.
    void LevelComplete(int cash);
    engine::Sequence ResultTally(int cash);
    void X2Cash();
    void X2Cash(bool completed);
    engine::Sequence DoubleCashCount();
    void SkipLevel();
    void SkipLevel(bool completed);
    void InGameReward();
    static void InGameReward(bool completed);

    // The final stand has unloaded: the door closes and the level completes with this
    // route's cash.
    void CompleteRoute();
    // The active stand, or null.
    CharacterSpawner* ActiveStand() const;
    // Counts a passenger who sat down, for the run's figures.
    void OnPassengerBoarded();

private:
    // Builds the route's jobs once the bus and the route are in place.
    void BuildJobs();
    void SetBrakeHeld(bool held);

    ControlsVisibility controls_;
    std::optional<StandCycle> stands_;
    std::optional<Cockpit> cockpit_;
    std::optional<CommercialBreakTimer> breakTimer_;
    std::optional<LevelResult> result_;
};

}  // namespace game
