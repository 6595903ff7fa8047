// Private to the physics module: what the world keeps per registered collider and body.
// Only PhysicsWorld.cpp and RigidBody.cpp include this (it pulls in Bullet).
#pragma once

#include <btBulletDynamicsCommon.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/PhysicsTag.h"

namespace engine {

struct PhysicsBodyEntry;

struct PhysicsColliderEntry {
    Collider* collider = nullptr;
    size_t index = 0;           // slot in the world's collider list
    uint32_t registration = 0;  // changes every time the collider joins the world
    PhysicsBodyEntry* owner = nullptr;
    bool placed = false;      // has its Bullet presence (standalone object or compound child)
    bool standalone = false;  // owns a collision object (static solid or any trigger)
    // Broadphase group and mask of the standalone object, and the component list version of
    // the collider's object they were worked out from (its trigger listeners).
    int group = 0;
    int mask = 0;
    uint32_t listenVersion = 0;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleMesh> mesh;
    std::unique_ptr<btCollisionObject> object;
    PhysicsTag tag;       // on the standalone object
    PhysicsTag shapeTag;  // on the shape, so a compound child names its collider
    Vector3 lastPos{0, 0, 0};
    Quaternion lastRot{1, 0, 0, 0};
};

struct PhysicsBodyEntry {
    struct Action {
        btActionInterface* action = nullptr;
        std::function<void()> onDetached;
    };
    RigidBody* body = nullptr;
    size_t index = 0;
    uint32_t registration = 0;
    bool newlyAdded = true;
    bool shapeDirty = true;
    bool inWorld = false;
    std::unique_ptr<btRigidBody> rb;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btSphereShape> placeholder;  // shape of a body without solid colliders
    std::vector<PhysicsColliderEntry*> members;
    std::vector<Action> actions;
    PhysicsTag tag;
    Vector3 lastPos{0, 0, 0};
    Quaternion lastRot{1, 0, 0, 0};
    // The pose before the last step: frames are drawn between the two (render only).
    Vector3 prevPos{0, 0, 0};
    Quaternion prevRot{1, 0, 0, 0};
    bool drawnMoved = false;  // Render placed the object in between; EndFrame puts it back
    Vector3 drawnPos{0, 0, 0};
    Quaternion drawnRot{1, 0, 0, 0};
};

inline btVector3 ToBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return Quaternion(q.w(), q.x(), q.y(), q.z());
}

}  // namespace engine
