/*
 * Judges the ride in FixedUpdate and displays it in LateUpdate. A physics step with the engine
 * running turns the change of velocity into forward and sideways acceleration for the model, adds
 * new kerb hits and the gap at a newly reached stand, then copies the figures to RouteStats. Once
 * the level is complete, Finish takes the last copy and later physics steps do nothing. LateUpdate
 * only reads the model, so the frame rate has no part in the rating.
 */
#include "game/route/PassengerComfort.h"
#include "engine/ui/UiFields.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/PrefManager.h"
#include "game/route/CharacterSpawner.h"
#include "game/route/GameManager.h"
#include "game/route/ParkZone.h"
#include "game/route/RouteStats.h"
#include "game/route/UIManager.h"
#include "game/settings/Vibration.h"
#include "vehicle/PlayerVehicles.h"
#include "vehicle/VehicleController.h"

namespace game {

namespace {
// Direction of `v` along the ground, at unit length. A vector that is almost vertical gives zero
// instead of a division by a tiny length, and a dot product with it is then 0.
engine::Vector3 Flat(engine::Vector3 v) {
    v.y = 0;
    const float n = std::sqrt(v.x * v.x + v.z * v.z);
    return n > 1e-4f ? v / n : engine::Vector3{0, 0, 0};
}
float Dot(const engine::Vector3& a, const engine::Vector3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The bus's kerb-side gap at a stand: from its body's edge to the zone's kerb line.
float KerbGap(const ParkZone& zone, const engine::Transform& bus) {
    if (!std::isfinite(zone.kerbX)) return std::nanf("");
    // Works in the zone's own space, where +x points to the kerb, so the largest corner x is the
    // side nearest it whichever way the bus faces. The start value doubles as "no corner found".
    float edge = -1e9f;
    for (const char* corner : {"FL", "FR", "BL", "BR"})
        if (const engine::Transform* c = bus.Find(corner))
            edge = std::max(edge, zone.transform().InverseTransformPoint(c->position()).x);
    if (edge < -1e8f) return std::nanf("");
    // With the kerb at x = 2.0 and the farthest corner at 1.5, the body's edge is at 1.7 and the
    // gap 0.3. A negative result means the body reaches over the kerb line.
    return zone.kerbX - (edge + PassengerComfort::kBodyOverhang);
}
}  // namespace

void PassengerComfort::FixedUpdate() {
    GameManager* gm = GameManager::Instance.Get();
    vehicle::VehicleController* bus = vehicle::PlayerVehicles::Active();
    if (!gm || finished_) return;
    if (gm->isLevelComplete) {
        Finish();
        return;
    }
    // The bus settling on its springs at the start is nobody's driving.
    if (!bus || !bus->engineRunning()) {
        // Forgets the last velocity, so the first step after the engine starts only stores one and
        // no jump is judged across the break.
        haveVelocity_ = false;
        return;
    }
    const float dt = engine::Time::fixedDeltaTime();
    const auto* body = bus->GetComponent<engine::RigidBody>();
    if (body && dt > 0) {
        const engine::Vector3 v = body->velocity();
        const engine::Transform& t = bus->transform();
        const engine::Vector3 forward = Flat(t.forward()), right = Flat(t.right());
        // Behind the pause overlay the game holds the bus braked: not the driver's stop.
        const bool paused = gm->uiManager && gm->uiManager->gameSettingCanvas &&
                            gm->uiManager->gameSettingCanvas->activeInHierarchy();
        if (haveVelocity_ && !paused) {
            // Speed falling by 0.1 in a step of 0.02 s gives -5 along `forward`. Both axes are
            // flat, so bumps straight up or down add nothing.
            const engine::Vector3 a = (v - lastVelocity_) / dt;
            model_.Step(dt, Dot(a, forward), Dot(a, right), Dot(v, forward));
        }
        // Stored during a pause as well: the first step after it is then compared with the step
        // just before, not with the speed from before the pause.
        lastVelocity_ = v;
        haveVelocity_ = true;
    }
    if (const auto* kerb = bus->GetComponent<KerbRumble>()) {
        // The counter on the bus only grows in use here, and -1 means it has not been read yet:
        // the first reading sets the base line and charges nothing. After that, going from 3 to 5
        // charges two hits.
        if (kerbHits_ >= 0)
            for (int i = kerbHits_; i < kerb->hits(); ++i) model_.KerbHit();
        kerbHits_ = kerb->hits();
    }
    // The door has just opened at a stand: how far from the kerb the passengers step out.
    const CharacterSpawner* stand = gm->ActiveStand();
    if (stand && stand->busParked() && parkedAt_ != stand) {
        // Remembering the stand makes its stop count once, though the bus stays parked there for
        // many steps.
        parkedAt_ = stand;
        if (stand->parkZone) model_.StoppedAtStand(KerbGap(*stand->parkZone, bus->transform()));
    }
    Record();
}

void PassengerComfort::Record() {
    RouteStats& stats = RouteStats::Current();
    stats.comfortRating = model_.Rating();
    stats.comfortLevel = model_.level();
    stats.comfortText = model_.Reasons();
    // Record runs again on every driven step, so the list is emptied first or it would grow by a
    // full set of reasons each time.
    stats.comfortReasons.clear();
    for (int i = 0; i < ComfortModel::kReasons; ++i) {
        const auto r = static_cast<ComfortModel::Reason>(i);
        stats.comfortReasons.emplace_back(ComfortModel::Key(r), model_.count(r));
    }
}

void PassengerComfort::Finish() {
    finished_ = true;
    Record();
    // Only a route driven to its end earns a rating to keep.
    if (!RouteStats::Current().routeCompleted) return;
    // An equal rating is not written again; only a better one replaces the stored value.
    if (model_.Rating() > PrefManager::GetBestComfortRating(route))
        PrefManager::SetBestComfortRating(route, model_.Rating());
}

void PassengerComfort::ShowResult() {
    resultShown_ = true;
    const int rating = model_.Rating();
    // A rating of 3 lights stars 0, 1 and 2 and dims the rest.
    for (size_t i = 0; i < stars.size(); ++i)
        if (stars[i]) stars[i]->color = static_cast<int>(i) < rating ? kStarOn : kStarOff;
    if (reasonsText) {
        const std::string words = model_.Reasons();
        reasonsText->SetText(words.empty() ? "A smooth ride" : words);
    }
}

void PassengerComfort::LateUpdate() {
    GameManager* gm = GameManager::Instance.Get();
    const bool driving = gm && !gm->isLevelComplete;
    if (meter) meter->SetActive(driving);
    if (meterFill) {
        const float level = model_.level();
        meterFill->SetFillAmount(level);
        // The bounds are strict: a level of exactly 0.75 is already amber, and exactly 0.45
        // already red.
        meterFill->color = level > 0.75f   ? engine::Color{0.3f, 0.9f, 0.4f, 1}
                           : level > 0.45f ? engine::Color{1.f, 0.83f, 0.3f, 1}
                                           : engine::Color{1.f, 0.35f, 0.25f, 1};
    }
    // Waits for the panel to be really visible, then fills it once; `resultShown_` keeps later
    // frames from setting the texts again.
    if (!resultShown_ && resultPanel && resultPanel->activeInHierarchy()) ShowResult();
}

void PassengerComfort::Fields(engine::UiFields& f) {
    f.Add("meter", "ComfortMeter", meter);
    f.Add("meterFill", "ComfortMeterFill", meterFill);
    f.Add("resultPanel", "ResultPanel", resultPanel);
    f.Add("reasonsText", "ComfortReasons", reasonsText);
    f.AddEach("stars", "ComfortStar", 5, stars);
}

}  // namespace game
