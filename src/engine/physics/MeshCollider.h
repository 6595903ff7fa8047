// A collider made of triangles (a road ribbon, a terrain patch). Static meshes keep the
// exact triangles; on a moving body the mesh is taken as its convex hull, which is what a
// body can collide with cheaply. Triangles with an index past the vertex list are dropped.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class MeshCollider : public Collider {
public:
    // Three indices per triangle into `vertices`.
    void SetMesh(std::vector<Vector3> vertices, std::vector<uint32_t> indices);
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    ShapeDesc Shape() const override;

private:
    std::vector<Vector3> vertices_;
    std::vector<uint32_t> indices_;
};

}  // namespace engine
