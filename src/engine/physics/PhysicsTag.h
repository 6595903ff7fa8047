// The typed tag every Bullet object of the physics world carries in its user pointer, so
// code that meets a raw Bullet object (a ray or a contact) can tell what it is before use.
#pragma once

#include <cstdint>

namespace engine {

class Collider;
class RigidBody;

struct PhysicsTag {
    enum class Kind : uint8_t { StaticCollider, Body, Trigger };
    static constexpr uint32_t kMagic = 0xC0AC4A11u;

    uint32_t magic = kMagic;
    Kind kind = Kind::StaticCollider;
    int layer = 0;
    Collider* collider = nullptr;  // the collider of a standalone object (static or trigger)
    RigidBody* body = nullptr;     // the body it belongs to or follows, null for static ones

    // The tag behind a Bullet user pointer, or null when the pointer carries none.
    static const PhysicsTag* Of(const void* userPointer) {
        const auto* tag = static_cast<const PhysicsTag*>(userPointer);
        return tag && tag->magic == kMagic ? tag : nullptr;
    }
};

}  // namespace engine
