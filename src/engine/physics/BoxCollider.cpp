/*
 * Stores box extents as absolute values, then has the base class re-register the collider.
 */
#include "engine/physics/BoxCollider.h"

namespace engine {

void BoxCollider::SetSize(const Vector3& s) {
    size_ = glm::abs(s);
    Refresh();
}

Collider::ShapeDesc BoxCollider::Shape() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Box;
    d.size = size_;
    return d;
}

}  // namespace engine
