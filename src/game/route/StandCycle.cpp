/*
 * Runs the bus through its stands: it opens the door and parks the bus, closes the door, waits,
 * drives off and makes the next stand active. The active stand is an index kept in the
 * controller's own busStopNo, so each query here reads the current value and caches nothing. A
 * stop goes OpenBusGate, CloseBusGate, then DriveBus as a timed sequence on the host, which ends
 * by advancing the index. CompleteRoute goes through the same close and then reports the cash.
 */
#include "game/route/StandCycle.h"

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/audio/AudioManager.h"
#include "game/route/BusWayPoint.h"
#include "game/route/CharacterSpawner.h"
#include "game/route/ControlsVisibility.h"
#include "game/route/PlayerVehicle.h"
#include "game/route/RouteStats.h"
#include "game/route/UIManager.h"

namespace game {

// The two fields are references and the host is held by reference, so the variables behind them
// and the host must outlive this object.
StandCycle::StandCycle(Parts parts, Fields fields, engine::Component& host)
    : parts_(std::move(parts)), fields_(fields), host_(host) {}

// Looked up again on each call, so callers get null rather than a stale pointer once the bus is
// gone.
BusWayPoint* StandCycle::Way() const {
    engine::GameObject* bus = parts_.bus.Get();
    return bus ? bus->GetComponent<BusWayPoint>() : nullptr;
}

void StandCycle::SetControlsVisible(bool visible) {
    if (!parts_.controls) return;
    if (visible)
        parts_.controls->Show(ControlsVisibility::Reason::Stop);
    else
        parts_.controls->Hide(ControlsVisibility::Reason::Stop);
}

// Null for an index outside the list, for an empty slot and for a stand without a spawner, so
// callers test one result. With three stands, -1 and 3 both give null.
CharacterSpawner* StandCycle::ActiveStand() const {
    const int k = fields_.busStopNo;
    if (k < 0 || k >= static_cast<int>(parts_.stands.size())) return nullptr;
    engine::GameObject* stand = parts_.stands[static_cast<size_t>(k)];
    return stand ? stand->GetComponent<CharacterSpawner>() : nullptr;
}

bool StandCycle::IsFinalBusStand() const {
    const CharacterSpawner* stand = ActiveStand();
    return stand && stand->isFinalBusStands;
}

// Moves one stand on and stops at the last, which stays active. With three stands, index 0
// switches stand 0 off and stand 1 on and becomes 1; at index 2 nothing changes.
void StandCycle::ActivateNextStop() {
    const auto& stands = parts_.stands;
    int& k = fields_.busStopNo;
    // The size is cast before the subtraction: an empty list gives -1 and returns here, where an
    // unsigned 0 - 1 would wrap to a huge number.
    if (k >= static_cast<int>(stands.size()) - 1) return;
    if (engine::GameObject* s = stands[static_cast<size_t>(k)]) s->SetActive(false);
    if (engine::GameObject* s = stands[static_cast<size_t>(k) + 1]) s->SetActive(true);
    k += 1;
}

void StandCycle::OpenBusGate() {
    // Counted on every call, with no check for a door already open, so call this once per stop.
    ++RouteStats::Current().standsServed;
    if (BusWayPoint* way = Way()) {
        if (way->GateAnimator) way->GateAnimator->SetBool("OpenDoors", true);
        way->ParkBus(IsFinalBusStand());
    }
    UIManager* ui = parts_.ui;
    if (ui && ui->gateOpenBtn) ui->gateOpenBtn->SetActive(false);
    SetControlsVisible(false);
    SetDrivingCameraParked(ui ? ui->VehicleCamera : nullptr, true);
    EnsureThirdPersonCamera(ui ? ui->VehicleCamera : nullptr);
    if (AudioManager* audio = parts_.services.audio()) {
        audio->AudioOneShot("door");
        if (parts_.raining) {
            audio->BGSound(1, true);
            audio->BGSound(2, false);
        }
    }
}

void StandCycle::OpenGateBtn() {
    if (CharacterSpawner* stand = ActiveStand(); stand && stand->isActiveAndEnabled())
        stand->OpenDoorIfParked();
}

void StandCycle::CloseBusGate() {
    // A close while a drive-off is pending would advance the stand twice.
    if (driveOffPending_) return;
    if (BusWayPoint* way = Way(); way && way->GateAnimator) way->GateAnimator->SetBool("OpenDoors", false);
    // Raised before the sequence starts, because DriveBus is what lowers it again.
    driveOffPending_ = true;
    host_.StartSequence(DriveBus());
    fields_.isLevelStarted = true;
    if (AudioManager* audio = parts_.services.audio()) audio->AudioOneShot("door");
}

engine::Sequence StandCycle::DriveBus() {
    co_await engine::Wait(1.3);
    UIManager* ui = parts_.ui;
    // Asked before ActivateNextStop changes the index, so it concerns the stand being left. At the
    // final one the driving controls and the door button stay hidden.
    if (!IsFinalBusStand()) {
        SetControlsVisible(true);
        // The door control comes back with the driving controls, for the next stand.
        if (ui && ui->gateOpenBtn) ui->gateOpenBtn->SetActive(true);
    }
    SetDrivingCameraParked(ui ? ui->VehicleCamera : nullptr, false);
    driveOffPending_ = false;
    // The bus ends boarding; the cycle itself moves on to the next stand.
    if (BusWayPoint* way = Way()) {
        way->DriveBus();
        ActivateNextStop();
    }
}

// Index 1 to 3 picks a walk path of the active stand. Any other index, or no active stand, gives
// an empty list.
std::vector<engine::Transform*> StandCycle::getWP(int index) const {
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

// The completion runs at once, without waiting for the 1.3 seconds of the drive-off. It also runs
// when the close was ignored because a drive-off was already pending.
void StandCycle::CompleteRoute() {
    CloseBusGate();
    if (parts_.complete) parts_.complete(parts_.routeCash);
}

}  // namespace game
