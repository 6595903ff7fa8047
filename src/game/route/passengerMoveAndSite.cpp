/*
 * Boarding runs on trigger callbacks from the object tagged Player: entering picks a path, each
 * stay call moves the walker one step, and leaving stops it. When the path runs out, Sit takes a
 * seat, attaches the passenger to the bus, updates the shared boarding counts and hides it.
 * isActive goes false before Sit, so later stay and exit calls do nothing.
 */
#include "game/route/passengerMoveAndSite.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "game/route/BusWayPoint.h"
#include "game/route/GameManager.h"
#include "game/route/GlobalConstant.h"
#include "game/route/SeatReserved.h"
#include "game/route/lookAt.h"

namespace game {

namespace {
engine::Vector3 NormalizedOrZero(const engine::Vector3& v) {
    const float len = glm::length(v);
    // A length near zero has no usable direction, and dividing by it would give huge or invalid
    // values.
    return len < 0.00001f ? engine::Vector3{0, 0, 0} : v / len;
}

// Faces a point about the vertical only, so nobody leans on a step.
void FaceFlat(engine::Transform& t, engine::Vector3 target) {
    target.y = t.position().y;
    t.LookAt(target);
}
}  // namespace

void passengerMoveAndSite::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (auto* look = GetComponent<lookAt>()) look->SetEnabled(false);
    if (BusWayPoint* bus = BusWayPoint::Instance.Get())
        WayPoints = isFeMale ? bus->wayPointDoor_1 : bus->wayPointDoor_2;
}

void passengerMoveAndSite::OnTriggerStay(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player") || !isActive) return;
    if (!GlobalConstant::sitInBus) {
        Halt();  // boarding closed mid-walk: stay put, not glide on with gravity off
        return;
    }
    if (auto* anim = GetComponent<engine::Animator>()) anim->SetBool("walk", true);
    // Tested before indexing, so an empty path seats the passenger on the first permitted call.
    if (CurWaypoint >= static_cast<int>(WayPoints.size())) {
        Speed = 0;
        isActive = false;
        Velocity = {0, 0, 0};
        Sit(other.gameObject());
        return;
    }
    auto* body = GetComponent<engine::RigidBody>();
    engine::Transform* point = WayPoints[static_cast<size_t>(CurWaypoint)];
    if (!point) {
        ++CurWaypoint;
        return;
    }
    Target = point->position();
    MoveDirection = Target - transform().position();
    Velocity = body ? body->velocity() : engine::Vector3{0, 0, 0};
    if (glm::length(MoveDirection) < 0.1f)
        ++CurWaypoint;  // keeps its velocity for this step
    else
        Velocity = NormalizedOrZero(MoveDirection) * Speed;
    if (body) body->SetVelocity(Velocity);
    // Target is still the point of this call, even if the index has just advanced. From index 3 on
    // the walker keeps its last facing.
    if (CurWaypoint <= 2) FaceFlat(transform(), Target);
}

void passengerMoveAndSite::OnTriggerExit(engine::Collider& other) {
    if (other.gameObject().CompareTag("Player") && isActive) Halt();  // the bus left mid-walk
}

void passengerMoveAndSite::Halt() {
    // CurWaypoint is left alone, so a walk that was halted resumes toward the same point.
    if (Velocity == engine::Vector3{0, 0, 0}) return;  // never started walking
    Velocity = {0, 0, 0};
    if (auto* body = GetComponent<engine::RigidBody>()) body->SetVelocity(Velocity);
}

void passengerMoveAndSite::Sit(engine::GameObject& Bus) {
    Velocity = {0, 0, 0};
    if (auto* body = GetComponent<engine::RigidBody>()) engine::GameObject::Destroy(body);
    BusWayPoint* bus = BusWayPoint::Instance.Get();
    if (bus) {
        // Considers at most the first 12 seats, or fewer when the table is shorter: a table of 8
        // gives 8.
        const size_t seats = std::min<size_t>(12, bus->totalSeat.size());
        for (size_t i = 0; i < seats; ++i) {
            SeatWP& seat = bus->totalSeat[i].seatwp;
            // The lowest free index wins. If none is free, the passenger is still attached and
            // counted, but keeps its position and seat number.
            if (seat.isreserved) continue;
            if (!seat.WP.empty() && seat.WP[0])
                transform().SetPositionAndRotation(seat.WP[0]->position(), seat.WP[0]->rotation());
            if (auto* reserved = GetComponent<SeatReserved>()) reserved->seatNumber = static_cast<int>(i);
            // Stays reserved until passengerDrop::OnEnable clears it through the seat number
            // stored just above.
            seat.isreserved = true;
            break;
        }
    }
    transform().SetParent(&Bus.transform(), true);
    GlobalConstant::totalPassengerSitInBus += 1;
    GameManager* gm = gameManager.Get();
    if (gm) gm->OnPassengerBoarded();
    // Compared after the count has gone up, so with 5 on the stand the fifth passenger closes the
    // gate.
    if (GlobalConstant::totalPassengerSitInBus == GlobalConstant::totalPassengerOnStand && gm)
        gm->CloseBusGate();
    if (bus) bus->totalPassenger.emplace_back(&gameObject());
    if (auto* trigger = GetComponent<engine::SphereCollider>()) engine::GameObject::Destroy(trigger);
    engine::GameObject::Destroy(this);
    gameObject().SetActive(false);
}

}  // namespace game
