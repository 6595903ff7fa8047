/*
 * Holds the material slots of a drawn object and tracks which of them are this renderer's own
 * copies. Assigning a material marks its slot as shared, and the first material() call on it swaps
 * in a clone. materials_ and own_ must keep the same length.
 */
#include "engine/render/MeshRenderer.h"

namespace engine {

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material)
    : mesh_(std::move(mesh)) {
    if (material) SetSharedMaterial(std::move(material));
}

Material* MeshRenderer::sharedMaterial(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(materials_.size())) return nullptr;
    return materials_[static_cast<size_t>(slot)].get();
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material, int slot) {
    if (slot < 0) return;
    const auto s = static_cast<size_t>(slot);
    if (s >= materials_.size()) {
        materials_.resize(s + 1);
        own_.resize(s + 1, false);
    }
    materials_[s] = std::move(material);
    own_[s] = false;
}

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    own_.assign(materials_.size(), false);
}

Material* MeshRenderer::material(int slot) {
    if (slot < 0 || slot >= static_cast<int>(materials_.size())) return nullptr;
    const auto s = static_cast<size_t>(slot);
    if (!materials_[s]) return nullptr;
    if (!own_[s]) {
        materials_[s] = materials_[s]->Clone();
        own_[s] = true;
    }
    return materials_[s].get();
}

MeshRenderer::~MeshRenderer() {
    // Takes the renderer off the static enabled list, which would otherwise keep a pointer to a
    // destroyed object. The qualified call names the version that runs, as virtual dispatch
    // reaches no derived class here.
    MeshRenderer::OnDisable();
}

void MeshRenderer::OnEnable() {
    enabled_.Add(this, enabledSlot_);
}

void MeshRenderer::OnDisable() {
    enabled_.Remove(enabledSlot_, [](MeshRenderer* r) -> int& { return r->enabledSlot_; });
}

}  // namespace engine
