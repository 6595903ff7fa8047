/*
 * Takes over the triangle lists and lends them to the world by pointer.
 */
#include "engine/physics/MeshCollider.h"

namespace engine {

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<uint32_t> indices) {
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    Refresh();
}

Collider::ShapeDesc MeshCollider::Shape() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Mesh;
    // Borrowed pointers, valid only while this collider lives.
    d.vertices = &vertices_;
    d.indices = &indices_;
    return d;
}

}  // namespace engine
