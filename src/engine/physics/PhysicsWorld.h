// The physics world: one Bullet dynamics world driven by the frame loop. Each fixed step it
// brings in Transform changes made by game code, does exactly one step of the fixed delta,
// writes body poses back to their Transforms, then finds the trigger overlaps, compares them
// with the previous step and dispatches enter / stay / exit to the components of both
// objects. Colliders and bodies join and leave as their components are enabled and disabled;
// a collider that leaves sends the exits of its overlaps at once.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/Math.h"
#include "engine/core/RuntimeSystem.h"
#include "engine/physics/RaycastHit.h"

class btDiscreteDynamicsWorld;
class btActionInterface;

namespace engine {

class Collider;
class RigidBody;

class PhysicsWorld : public RuntimeSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void BeginFrame() override;
    void FixedStep(float fixedDelta) override;
    // Smooth motion: steps come at 50 Hz and frames at another rate, so for drawing only each
    // moving body's object is put between its last two step poses by the time left over after
    // the frame's steps, and put back at its step pose before anything else runs.
    void Render() override;
    void EndFrame() override;
    // The pose `body`'s object is drawn at this frame (its step pose when it is not moving
    // under physics); for what follows the drawn bus, the driving camera.
    void DrawnPose(const RigidBody& body, Vector3& position, Quaternion& rotation) const;
    // While a scene is torn down, leaving colliders send no exits: everything goes at once.
    void BeforeSceneUnload() override;
    void AfterSceneLoad() override;

    Vector3 gravity() const;
    void SetGravity(const Vector3& g);
    // Closest non-trigger collider along the ray (unless hitTriggers), within maxDistance.
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit& hit,
                 bool hitTriggers = false);
    // Objects of these two layers pass through each other (and raise no trigger events).
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool IsLayerCollisionIgnored(int layerA, int layerB) const;

    // Registration, called by the components.
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void AddBody(RigidBody& b);
    void RemoveBody(RigidBody& b);
    RigidBody* OwnerOf(const Collider& c);
    // Builds Bullet objects for components that joined since the last step.
    void EnsureStructure();

    // For engine-side packages that drive Bullet directly (the vehicle): the world, and
    // actions tied to a body. onDetached runs when the body leaves the world first; the
    // action is then already out of the world and the caller must not touch the body again.
    btDiscreteDynamicsWorld* NativeWorld();
    void AttachAction(RigidBody& body, btActionInterface* action, std::function<void()> onDetached);
    void DetachAction(btActionInterface* action);

    // Counts, for tests and benchmarks.
    size_t ColliderCount() const;
    size_t BodyCount() const;
    size_t TriggerPairCount() const;
    uint64_t StepCount() const;

private:
    friend class RigidBody;
    // Rebuilds the body's Bullet properties (same Bullet object) before its next use.
    void MarkBodyDirty(RigidBody& b);
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
