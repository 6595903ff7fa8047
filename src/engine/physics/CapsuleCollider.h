// A capsule collider: `height` is the full length including both caps, along `direction`
// (0 x, 1 y, 2 z), as a standing passenger is authored.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    float radius() const { return radius_; }
    float height() const { return height_; }
    int direction() const { return direction_; }
    void SetRadius(float r);
    void SetHeight(float h);
    // Axes outside 0..2 are taken as y.
    void SetDirection(int axis);
    ShapeDesc Shape() const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.f;
    int direction_ = 1;
};

}  // namespace engine
