// Draws a mesh with one material per sub-mesh slot at its object's transform. Materials are
// shared between renderers until material() is asked for: then this renderer gets its own
// copy (once), so changing it repaints this object alone.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/EnabledRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material);
    ~MeshRenderer() override;

    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

    // The material of a slot as shared with other renderers; null for a slot that does not exist.
    Material* sharedMaterial(int slot = 0) const;
    void SetSharedMaterial(std::shared_ptr<Material> material, int slot = 0);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // This renderer's own copy of a slot's material, made on first use; null when the slot is empty.
    Material* material(int slot = 0);
    int materialCount() const { return static_cast<int>(materials_.size()); }

    bool castShadows() const { return castShadows_; }
    void SetCastShadows(bool v) { castShadows_ = v; }
    bool receiveShadows() const { return receiveShadows_; }
    void SetReceiveShadows(bool v) { receiveShadows_ = v; }
    // Drawn before the rest of the opaque scene: a near occluder (a cab's dashboard) then
    // hides what lies behind it before that is shaded.
    bool drawnEarly() const { return drawnEarly_; }
    void SetDrawnEarly(bool v) { drawnEarly_ = v; }

    // Every renderer that is enabled on an active object, in no fixed order.
    static const std::vector<MeshRenderer*>& Enabled() { return enabled_.items(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderQueue;
    // World bounds as last computed by the render queue, kept until the world matrix or the
    // mesh changes, so static scenery is not recomputed every frame.
    struct BoundsCache {
        Matrix4 world{0.f};
        const Mesh* mesh = nullptr;
        uint64_t meshVersion = 0;
        Vector3 center{0};
        float radius = 0;
    };
    mutable BoundsCache bounds_;
    std::shared_ptr<Mesh> mesh_;
    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<bool> own_;  // per slot: materials_[i] is this renderer's copy
    bool castShadows_ = true;
    bool receiveShadows_ = true;
    bool drawnEarly_ = false;
    int enabledSlot_ = -1;
    static inline EnabledRegistry<MeshRenderer> enabled_;
};

}  // namespace engine
