/*
 * Keeps the capsule's dimensions valid and re-registers the collider after each change.
 */
#include "engine/physics/CapsuleCollider.h"

#include <cmath>

namespace engine {

void CapsuleCollider::SetRadius(float r) {
    radius_ = std::abs(r);
    Refresh();
}

void CapsuleCollider::SetHeight(float h) {
    height_ = std::abs(h);
    Refresh();
}

void CapsuleCollider::SetDirection(int axis) {
    direction_ = axis >= 0 && axis <= 2 ? axis : 1;
    Refresh();
}

Collider::ShapeDesc CapsuleCollider::Shape() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Capsule;
    d.radius = radius_;
    // Caps included: at unit scale, height 2 with radius 0.5 leaves a cylinder of 1.
    d.height = height_;
    d.direction = direction_;
    return d;
}

}  // namespace engine
