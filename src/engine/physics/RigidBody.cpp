/*
 * Setters store their value in the component first, then either write it straight to the live
 * Bullet body (velocities, gravity, damping, rotation lock) or mark the body dirty so the world
 * rebuilds its properties (mass, kinematic state, centre of mass). Values set before a Bullet body
 * exists are thus kept. Lasting forces only add up in pending sums, while linear impulses change
 * the velocity at once. OnEnable joins the physics world; OnDisable and OnDestroy leave it.
 */
#include "engine/physics/RigidBody.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsEntries.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
// Null covers both a missing entry and one whose body is outside the world; callers then use the
// stored fields or skip the Bullet call.
btRigidBody* Live(PhysicsBodyEntry* e) {
    return e && e->inWorld ? e->rb.get() : nullptr;
}
}  // namespace

void RigidBody::SetMass(float kg) {
    // Bullet takes mass 0 as a static body, so the floor keeps this one movable. NaN fails the
    // comparison and lands on the floor too.
    mass_ = kg > 1e-4f ? kg : 1e-4f;
    if (world_) world_->MarkBodyDirty(*this);
}

Vector3 RigidBody::velocity() const {
    if (btRigidBody* rb = Live(entry_)) return FromBt(rb->getLinearVelocity());
    return velocity_;
}

void RigidBody::SetVelocity(const Vector3& v) {
    velocity_ = v;
    if (btRigidBody* rb = Live(entry_); rb && !kinematic_) {
        rb->setLinearVelocity(ToBt(v));
        // Setting a velocity does not wake a sleeping Bullet body, so without this it would stay
        // where it is.
        if (glm::length(v) > 0) rb->activate(true);
    }
}

Vector3 RigidBody::angularVelocity() const {
    if (btRigidBody* rb = Live(entry_)) return FromBt(rb->getAngularVelocity());
    return angularVelocity_;
}

void RigidBody::SetAngularVelocity(const Vector3& w) {
    angularVelocity_ = w;
    if (btRigidBody* rb = Live(entry_); rb && !kinematic_) {
        rb->setAngularVelocity(ToBt(w));
        if (glm::length(w) > 0) rb->activate(true);
    }
}

void RigidBody::SetUseGravity(bool on) {
    if (useGravity_ == on) return;
    useGravity_ = on;
    if (btRigidBody* rb = Live(entry_)) {
        if (on && !kinematic_) {
            // The flag only decides whether the world's gravity reaches the body later; the body
            // holds its own gravity value, so that is set as well.
            rb->setFlags(rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            rb->setGravity(world_->NativeWorld()->getGravity());
            rb->activate(true);
        } else {
            rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            rb->setGravity(btVector3(0, 0, 0));
        }
    }
}

void RigidBody::SetKinematic(bool on) {
    if (kinematic_ == on) return;
    kinematic_ = on;
    if (world_) world_->MarkBodyDirty(*this);
}

void RigidBody::SetFreezeRotation(bool on) {
    freezeRotation_ = on;
    if (btRigidBody* rb = Live(entry_)) {
        rb->setAngularFactor(on ? 0.f : 1.f);
        // A zero angular factor stops new spin only; spin already present would carry on.
        if (on) rb->setAngularVelocity(btVector3(0, 0, 0));
    }
}

void RigidBody::SetDrag(float d) {
    drag_ = std::clamp(d, 0.f, 0.99f);
    // Bullet sets both dampings in one call, so the other one is passed again unchanged.
    if (btRigidBody* rb = Live(entry_)) rb->setDamping(drag_, angularDrag_);
}

void RigidBody::SetAngularDrag(float d) {
    angularDrag_ = std::clamp(d, 0.f, 0.99f);
    if (btRigidBody* rb = Live(entry_)) rb->setDamping(drag_, angularDrag_);
}

void RigidBody::SetCenterOfMass(const Vector3& local) {
    centerOfMass_ = local;
    if (world_) world_->MarkBodyDirty(*this);
}

void RigidBody::AddForce(const Vector3& force, ForceMode mode) {
    const float m = std::max(mass_, 1e-4f);
    switch (mode) {
        case ForceMode::Force:
            pendingForce_ += force;
            break;
        case ForceMode::Acceleration:
            // Scaled by mass to join the force sum: 2 m/s² on 1000 kg adds 2000 N.
            pendingForce_ += force * m;
            break;
        case ForceMode::Impulse:
            // An impulse of 500 on 1000 kg changes the velocity by 0.5 m/s.
            SetVelocity(velocity() + force / m);
            break;
        case ForceMode::VelocityChange:
            SetVelocity(velocity() + force);
            break;
    }
}

void RigidBody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration) {
        pendingTorque_ += torque;
        return;
    }
    if (btRigidBody* rb = Live(entry_)) {
        rb->applyTorqueImpulse(ToBt(torque));
        rb->activate(true);
    }
}

bool RigidBody::IsSleeping() const {
    btRigidBody* rb = Live(entry_);
    return rb && !rb->isActive();
}

void RigidBody::WakeUp() {
    if (btRigidBody* rb = Live(entry_)) rb->activate(true);
}

btRigidBody* RigidBody::NativeBody() {
    if (!world_) return nullptr;
    // Must come before the lookup, since it may be what makes the entry live.
    world_->EnsureStructure();
    return Live(entry_);
}

void RigidBody::OnEnable() {
    if (!Runtime::Exists()) return;
    if (PhysicsWorld* w = Runtime::Current().GetSystem<PhysicsWorld>()) w->AddBody(*this);
}

void RigidBody::OnDisable() {
    if (world_) world_->RemoveBody(*this);
}

void RigidBody::OnDestroy() {
    if (world_) world_->RemoveBody(*this);
}

}  // namespace engine
