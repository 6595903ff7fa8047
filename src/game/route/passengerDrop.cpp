/*
 * Enabling the walker frees its seat, puts it at the door and loads two paths. Update then walks
 * the paths one after the other through Step, which reports false once a path has no points left.
 * When both are used up, Sit removes the passenger.
 */
#include "game/route/passengerDrop.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/route/BusWayPoint.h"
#include "game/route/GameManager.h"
#include "game/route/SeatReserved.h"
#include "game/route/destroy.h"

namespace game {

void passengerDrop::OnEnable() {
    BusWayPoint* bus = BusWayPoint::Instance.Get();
    if (bus) {
        WayPoints = bus->DropWayPointDoor_1;
        // The seat index was stored by this passenger itself; still check it against the table.
        if (auto* reserved = GetComponent<SeatReserved>()) {
            const int seat = reserved->seatNumber;
            if (seat >= 0 && seat < static_cast<int>(bus->totalSeat.size()))
                bus->totalSeat[static_cast<size_t>(seat)].seatwp.isreserved = false;
        }
    }
    if (!WayPoints.empty() && WayPoints[0])
        transform().SetPositionAndRotation(WayPoints[0]->position(), WayPoints[0]->rotation());
    if (auto* anim = GetComponent<engine::Animator>()) anim->SetBool("walk", true);
    // Needs gameManager set before the object is enabled; without it the second path is not filled
    // here.
    if (GameManager* gm = gameManager.Get()) SecondWayPoints = gm->getWP(engine::Random::Range(1, 4));
}

bool passengerDrop::Step(const std::vector<engine::Transform*>& points, int& index, float arrival,
                         bool alwaysFace) {
    if (index >= static_cast<int>(points.size())) return false;
    engine::Transform* point = points[static_cast<size_t>(index)];
    // An empty point is skipped at the cost of one frame, and still counts as walking.
    if (!point) {
        ++index;
        return true;
    }
    auto* body = GetComponent<engine::RigidBody>();
    Target = point->position();
    MoveDirection = Target - transform().position();
    Velocity = body ? body->velocity() : engine::Vector3{0, 0, 0};
    const float len = glm::length(MoveDirection);
    // On arrival only the index moves and the body keeps its velocity for this frame. Otherwise
    // the offset is scaled to Speed: (3, 0, 4) has length 5 and gives (0.9, 0, 1.2) at 1.5.
    if (len < arrival)
        ++index;
    else
        Velocity = len < 0.00001f ? engine::Vector3{0, 0, 0} : MoveDirection / len * Speed;
    if (body) body->SetVelocity(Velocity);
    // The index is read after the possible advance, so on the first path turning begins in the
    // step that reaches point 1.
    if (alwaysFace || index >= 2) {
        engine::Vector3 aim = Target;
        aim.y = transform().position().y;
        transform().LookAt(aim);
    }
    return true;
}

void passengerDrop::Update() {
    if (Step(WayPoints, CurWaypoint, 0.05f, false)) return;
    if (Step(SecondWayPoints, curWayPoint2, 0.1f, true)) return;
    Sit();
}

void passengerDrop::OnTriggerEnter(engine::Collider&) {
    engine::Log::Info(gameObject().name() + " Droped");
}

void passengerDrop::Sit() {
    // Update can get here again while the object still exists, so the flag lets the removal run
    // once.
    if (!isActive) return;
    engine::GameObject::Destroy(&gameObject());
    isActive = false;
    gameObject().AddComponent<destroy>();
}

}  // namespace game
