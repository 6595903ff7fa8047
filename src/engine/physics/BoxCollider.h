// A box collider: `size` is the full extent along the object's local axes.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    const Vector3& size() const { return size_; }
    void SetSize(const Vector3& s);
    ShapeDesc Shape() const override;

private:
    Vector3 size_{1, 1, 1};
};

}  // namespace engine
