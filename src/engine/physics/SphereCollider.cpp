/*
 * Keeps a sphere's radius, never negative once set, and describes it to the collider base as a
 * ShapeDesc.
 */
#include "engine/physics/SphereCollider.h"

#include <cmath>

namespace engine {

void SphereCollider::SetRadius(float r) {
    radius_ = std::abs(r);
    Refresh();
}

Collider::ShapeDesc SphereCollider::Shape() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Sphere;
    d.radius = radius_;
    return d;
}

}  // namespace engine
