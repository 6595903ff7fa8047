// The gameplay scene's controller: sets up the stored route, runs the route clock, the pause
// overlay and the way back to the menu; serves the bus stands; runs the cockpit buttons, the
// commercial-break timer, and the level result with its rewards. One per load of the scene,
// published as GameManager::Instance.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/route/RouteFormat.h"
#include "game/route/RouteSetUp.h"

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
    // The cash this route pays on completion.
    int CurrentRouteCash() const;
    // The active stand, or null.
    CharacterSpawner* ActiveStand() const;
    // Counts a passenger who sat down, for the run's figures.
    void OnPassengerBoarded();

private:
    const std::vector<engine::GameObject*>* Stands() const;
    void SetControlsVisible(bool visible);
    void SetBrakeHeld(bool held);
    // Pays the completed route's cash into the wallet once: at the tally's earnings step, or
    // when the scene is left before the tally got there.
    void PayRouteCash();

    bool driveOffPending_ = false;
    bool cashOwed_ = false;
    int cashDue_ = 0;
};

}  // namespace game
