/*
 * Answers Bullet's wheel rays with the nearest solid ground, filtering out unsuitable objects
 * before their shapes are tested.
 */
#include "vehicle/VehicleRaycaster.h"

#include <btBulletDynamicsCommon.h>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/physics/PhysicsTag.h"

namespace vehicle {

namespace {
struct GroundRay : btCollisionWorld::ClosestRayResultCallback {
    GroundRay(const btVector3& from, const btVector3& to, const btRigidBody* chassis)
        : ClosestRayResultCallback(from, to), chassis_(chassis) {
        m_collisionFilterGroup = btBroadphaseProxy::DefaultFilter | 2;  // passes static masks
        m_collisionFilterMask = -1;
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    // Keeps the bus's own body, objects without contact response, triggers and untagged objects
    // from stopping the ray.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == chassis_ || !o->hasContactResponse()) return false;
        const engine::PhysicsTag* tag = engine::PhysicsTag::Of(o->getUserPointer());
        if (!tag || tag->kind == engine::PhysicsTag::Kind::Trigger) return false;
        // Dynamic bodies are ignored, so wheels do not ride up on loose objects.
        return o->isStaticOrKinematicObject();
    }
    const btRigidBody* chassis_;
};
}  // namespace

void* VehicleRaycaster::castRay(const btVector3& from, const btVector3& to,
                                btVehicleRaycasterResult& result) {
    GroundRay ray(from, to, chassis_);
    world_->rayTest(from, to, ray);
    // Null tells Bullet that the wheel hangs in the air; the result is left untouched.
    if (!ray.hasHit()) return nullptr;
    result.m_hitPointInWorld = ray.m_hitPointWorld;
    result.m_hitNormalInWorld = ray.m_hitNormalWorld;
    result.m_hitNormalInWorld.normalize();
    // The share of the ray travelled before the hit, 0 to 1, from which Bullet works out the
    // spring length.
    result.m_distFraction = ray.m_closestHitFraction;
    // Bullet only tests the pointer and takes its own fixed body as the ground.
    return const_cast<btCollisionObject*>(ray.m_collisionObject);
}

}  // namespace vehicle
