/*
 * Unloads a bus at a stand and signals through the shared GlobalConstant::sitInBus when boarding
 * may begin. ParkBus raises the flag at once for an empty bus; otherwise DropPassenger lets
 * passengers off one by one and raises it afterwards. DriveBus lowers it again on departure.
 */
#include "game/route/BusWayPoint.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/RigidBody.h"
#include "game/route/GameManager.h"
#include "game/route/GlobalConstant.h"
#include "game/route/RouteStats.h"
#include "game/route/passengerDrop.h"

namespace game {

void BusWayPoint::OnEnable() {
    Instance = this;
}

void BusWayPoint::ParkBus(bool finalStand) {
    if (!totalPassenger.empty())
        StartSequence(DropPassenger(finalStand));
    else
        GlobalConstant::sitInBus = true;
}

engine::Sequence BusWayPoint::DropPassenger(bool finalStand) {
    // With 5 on board, 1 to 4 leave at an ordinary stand.
    const int count = static_cast<int>(totalPassenger.size());
    // At least one and at most all but one alight; everybody at the last stand.
    const int n = finalStand ? count : engine::Random::Range(1, count);
    co_await engine::Wait(1.5);
    for (int i = 0; i < n && !totalPassenger.empty(); ++i) {
        // A passenger object that no longer exists is not counted, but its entry still takes its
        // turn and is removed.
        engine::GameObject* p = totalPassenger.front().Get();
        if (p) {
            auto* body = p->GetComponent<engine::RigidBody>();
            if (!body) body = p->AddComponent<engine::RigidBody>();
            body->SetUseGravity(false);
            body->SetFreezeRotation(true);
            p->AddComponent<passengerDrop>()->gameManager = gameManager;
            p->transform().SetParent(nullptr, true);
            p->SetActive(true);
            ++RouteStats::Current().passengersAlighted;
        }
        co_await engine::Wait(1);
        // Removing the front entry brings up the next passenger; the list is tested again because
        // it may change during the wait.
        if (!totalPassenger.empty()) totalPassenger.erase(totalPassenger.begin());
    }
    co_await engine::Wait(1);
    GlobalConstant::sitInBus = true;
    co_await engine::Wait(2);
    GameManager* gm = gameManager.Get();
    if (gm && finalStand) {
        // Boarding ends before the route is completed.
        GlobalConstant::sitInBus = false;
        gm->CompleteRoute();
    }
}

void BusWayPoint::DriveBus() {
    GlobalConstant::sitInBus = false;
    if (Passenger) Passenger->SetActive(true);
}

}  // namespace game
