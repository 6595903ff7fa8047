/*
 * Turns the cockpit buttons into changes of state and then of the widgets that show it. The wiper
 * flag and the cruise target are the controller's own fields, reached by reference, while the
 * cruise switch lives in PrefManager and the mirror's state is its panel's active flag. When the
 * unit changes, the target goes through km/h and is rounded to the nearest step of 5. Missing
 * widgets, bus or audio are skipped by null checks.
 */
#include "game/route/Cockpit.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/PrefManager.h"
#include "game/audio/AudioManager.h"
#include "game/route/BusWayPoint.h"
#include "game/route/PlayerVehicle.h"
#include "game/route/UIManager.h"
#include "services/ads/AdService.h"

namespace game {

namespace {
const engine::Color kTintOn{0, 1, 0, 1};
const engine::Color kTintOff{1, 1, 1, 1};

void TintImage(engine::Image* image, const engine::Color& c) {
    if (image) image->color = c;
}

constexpr double kMphPerKmh = 0.621371;

double FromKmh(double kmh, vehicle::SpeedUnit unit) {
    return unit == vehicle::SpeedUnit::MPH ? kmh * kMphPerKmh : kmh;
}
double ToKmh(double speed, vehicle::SpeedUnit unit) {
    return unit == vehicle::SpeedUnit::MPH ? speed / kMphPerKmh : speed;
}
// The step of the cruise target nearest `speed`.
int NearestStep(double speed) {
    // lround picks the nearest whole step: 37.28 / 5 is 7.46, so 7 steps, which is 35.
    return static_cast<int>(std::lround(speed / Cockpit::kCruiseStep)) * Cockpit::kCruiseStep;
}
}  // namespace

Cockpit::CruiseRange Cockpit::CruiseRangeIn(vehicle::SpeedUnit unit) {
    return {NearestStep(FromKmh(kCruiseMinKmh, unit)), NearestStep(FromKmh(kCruiseMaxKmh, unit))};
}

int Cockpit::ConvertCruiseTarget(int target, vehicle::SpeedUnit from, vehicle::SpeedUnit to) {
    if (from == to) return target;
    const CruiseRange range = CruiseRangeIn(to);
    return std::clamp(NearestStep(FromKmh(ToKmh(target, from), to)), range.min, range.max);
}

Cockpit::Cockpit(Parts parts, Fields fields) : parts_(std::move(parts)), fields_(fields) {}

void Cockpit::Wiper() {
    engine::GameObject* bus = parts_.bus.Get();
    BusWayPoint* way = bus ? bus->GetComponent<BusWayPoint>() : nullptr;
    bool& on = fields_.iswiper;
    on = !on;
    if (parts_.ui) TintImage(parts_.ui->wiper, on ? kTintOn : kTintOff);
    if (way && way->WipeAnimator) way->WipeAnimator->SetBool("wipe", on);
}

void Cockpit::Horn(bool horn) {
    if (AudioManager* audio = parts_.services.audio()) audio->BGSound(3, horn);
}

void Cockpit::RightMirrir(engine::Image* image) {
    UIManager* ui = parts_.ui;
    if (!ui || !ui->rightMirror) return;
    // Read once before the toggle, so panel, camera and button tint all follow the same value even
    // if the camera was out of step.
    const bool was = ui->rightMirror->activeSelf();
    ui->rightMirror->SetActive(!was);
    engine::GameObject* bus = parts_.bus.Get();
    BusWayPoint* way = bus ? bus->GetComponent<BusWayPoint>() : nullptr;
    if (way && way->rightCamera) way->rightCamera->SetActive(!was);
    TintImage(image, was ? kTintOff : kTintOn);
}

void Cockpit::ShowTarget() {
    if (parts_.ui && parts_.ui->speedText) parts_.ui->speedText->SetText(std::to_string(fields_.targetSpeed));
}

void Cockpit::CruiseControll(engine::Image* image) {
    UIManager* ui = parts_.ui;
    // The driving controls read the stored switch for the cruise rule.
    if (PrefManager::IsCruiseEnable()) {
        TintImage(image, kTintOff);
        PrefManager::SetIsCruiseEnable(false);
        if (ui && ui->speedChange) ui->speedChange->SetActive(false);
        return;
    }
    TintImage(image, kTintOn);
    // Each switch-on starts again at 60 in the current unit; the previous target is not kept.
    fields_.targetSpeed = kCruiseStart;
    PrefManager::SetIsCruiseEnable(true);
    if (ui && ui->speedChange) ui->speedChange->SetActive(true);
    ShowTarget();
}

void Cockpit::ChangeSpeedLimit(bool isUp) {
    int& target = fields_.targetSpeed;
    const CruiseRange range = CruiseRangeIn(VehicleSpeedUnit());
    // The range is looked up on each press for the unit in use, so a step up from 120 km/h stays
    // at 120, and one from 75 mph stays at 75.
    target = std::clamp(target + (isUp ? kCruiseStep : -kCruiseStep), range.min, range.max);
    ShowTarget();
}

void Cockpit::ChangeSpeedUnit(vehicle::SpeedUnit from, vehicle::SpeedUnit to) {
    if (from == to) return;
    fields_.targetSpeed = ConvertCruiseTarget(fields_.targetSpeed, from, to);
    ShowTarget();
}

void Cockpit::Tow(engine::Transform* respawnPoint) {
    UIManager* ui = parts_.ui;
    if (ui && ui->TaxiFadePanel) {
        // Off and on again replays the fade.
        ui->TaxiFadePanel->SetActive(false);
        ui->TaxiFadePanel->SetActive(true);
    }
    engine::GameObject* bus = parts_.bus.Get();
    if (bus && respawnPoint)
        bus->transform().SetPositionAndRotation(respawnPoint->position(), respawnPoint->rotation());
    parts_.services.ads().ShowInterstitial();
}

}  // namespace game
