// Triangle meshes made in code: boxes, cylinders, spheres, capsules, planes and ribbons along
// a path (roads). The renderer uploads a mesh once and again whenever its version changes.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

struct MeshVertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
};

// A range of indices drawn with one material slot of the renderer.
struct SubMesh {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

class Mesh : public Object {
public:
    Mesh() = default;

    // Unit-centred shapes; sizes are full extents in local units.
    static std::shared_ptr<Mesh> Box(const Vector3& size = {1, 1, 1});
    // Axis along local Y, centred on the origin.
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 1.f, int segments = 24);
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
    // Axis along local Y; height is the full length including both caps.
    static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.f, int segments = 24,
                                         int rings = 8);
    // Flat on the XZ plane, facing +Y.
    static std::shared_ptr<Mesh> Plane(float width = 10.f, float length = 10.f, int cellsX = 1,
                                       int cellsZ = 1);
    // A flat strip following the points (on XZ, at their own heights), `width` across, facing up.
    // UV v runs along the path in units of `uvPerUnit` per unit of length. Fewer than two
    // distinct points give an empty mesh.
    static std::shared_ptr<Mesh> Ribbon(const std::vector<Vector3>& path, float width,
                                        float uvPerUnit = 0.1f);

    std::vector<MeshVertex>& vertices() { return vertices_; }
    const std::vector<MeshVertex>& vertices() const { return vertices_; }
    std::vector<uint32_t>& indices() { return indices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    // With no sub-meshes set, the whole index list is one sub-mesh.
    const std::vector<SubMesh>& subMeshes() const { return subMeshes_; }
    int subMeshCount() const { return subMeshes_.empty() ? 1 : static_cast<int>(subMeshes_.size()); }
    SubMesh subMesh(int i) const;
    void SetSubMeshes(std::vector<SubMesh> subs) {
        subMeshes_ = std::move(subs);
        MarkChanged();
    }

    // Appends another mesh's triangles moved by `transform`, as a new sub-mesh when asked.
    void Append(const Mesh& other, const Matrix4& transform = Matrix4(1.f), bool asNewSubMesh = false);
    // Call after editing vertices or indices: bounds are recomputed and the GPU copy refreshed.
    void MarkChanged();
    uint64_t version() const { return version_; }

    const Vector3& boundsMin() const { return min_; }
    const Vector3& boundsMax() const { return max_; }
    Vector3 boundsCenter() const { return (min_ + max_) * 0.5f; }
    float boundsRadius() const { return glm::length(max_ - min_) * 0.5f; }

private:
    void AddQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Vector3& n);
    std::vector<MeshVertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<SubMesh> subMeshes_;
    Vector3 min_{0, 0, 0}, max_{0, 0, 0};
    uint64_t version_ = 1;
};

}  // namespace engine
