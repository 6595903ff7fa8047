// Base of the collider components. A collider on an object that has a RigidBody, or under
// one in the hierarchy, is part of that body's shape; otherwise it is static. A trigger
// collider never blocks anything: it reports enter, stay (every fixed step) and exit to the
// components of both objects, and every report names the collider's own object.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class PhysicsWorld;
class RigidBody;
struct PhysicsColliderEntry;

class Collider : public Component {
public:
    // What the world builds the Bullet shape from, in the collider object's own units.
    struct ShapeDesc {
        enum class Kind { Box, Sphere, Capsule, Mesh } kind = Kind::Box;
        Vector3 size{1, 1, 1};
        float radius = 0.5f;
        float height = 2.f;
        int direction = 1;  // capsule axis: 0 x, 1 y, 2 z
        const std::vector<Vector3>* vertices = nullptr;
        const std::vector<uint32_t>* indices = nullptr;
    };

    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool value);
    // Offset of the shape from the object's origin, in local units.
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& c);
    // The live body this collider belongs to (or follows, for a trigger); null when static.
    RigidBody* attachedRigidbody() const;

    virtual ShapeDesc Shape() const = 0;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    // Rebuilds the collider in the world after a change of its shape.
    void Refresh();

private:
    friend class PhysicsWorld;
    bool isTrigger_ = false;
    Vector3 center_{0, 0, 0};
    PhysicsWorld* world_ = nullptr;
    PhysicsColliderEntry* entry_ = nullptr;
};

}  // namespace engine
