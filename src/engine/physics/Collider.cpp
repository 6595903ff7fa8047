/*
 * Ties a collider to the physics world: enabling registers it, disabling or destroying removes it,
 * and setters re-register it.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void Collider::SetTrigger(bool value) {
    if (isTrigger_ == value) return;
    isTrigger_ = value;
    Refresh();
}

void Collider::SetCenter(const Vector3& c) {
    center_ = c;
    Refresh();
}

RigidBody* Collider::attachedRigidbody() const {
    return world_ && entry_ ? world_->OwnerOf(*this) : nullptr;
}

void Collider::OnEnable() {
    if (!Runtime::Exists()) return;
    if (PhysicsWorld* w = Runtime::Current().GetSystem<PhysicsWorld>()) w->AddCollider(*this);
}

void Collider::OnDisable() {
    if (world_) world_->RemoveCollider(*this);
}

void Collider::OnDestroy() {
    // After OnDisable has removed the collider, world_ is null and this does nothing.
    if (world_) world_->RemoveCollider(*this);
}

void Collider::Refresh() {
    if (!world_) return;
    // RemoveCollider nulls world_, so the pointer is kept for AddCollider.
    PhysicsWorld* w = world_;
    w->RemoveCollider(*this);
    w->AddCollider(*this);
}

}  // namespace engine
