/*
 * Creates named objects under a parent transform and sets their local placement, with optional
 * rendering and collision. AddBox goes through AddMesh when it is given a material, while AddPoint
 * stops at a bare transform. Box meshes and materials come from two function-local caches that
 * live as long as the process, so equal requests share one resource.
 */
#include "content/SceneKit.h"

#include <map>
#include <tuple>

#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"

namespace content {

engine::GameObject* AddMesh(engine::Transform* parent, const std::string& name,
                            std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> material,
                            const engine::Vector3& localPos, const engine::Vector3& eulerDeg) {
    engine::GameObject* o = engine::GameObject::Create(name, parent);
    o->transform().SetLocalPosition(localPos);
    o->transform().SetLocalEulerAngles(eulerDeg);
    o->AddComponent<engine::MeshRenderer>(std::move(mesh), std::move(material));
    return o;
}

engine::GameObject* AddBox(engine::Transform* parent, const std::string& name, const engine::Vector3& size,
                           std::shared_ptr<engine::Material> material, const engine::Vector3& localPos,
                           Solid solid, const engine::Vector3& eulerDeg) {
    // Kept for the whole process and never torn down, so no mesh outlives the object registry.
    static auto* boxes = new std::map<std::tuple<float, float, float>, std::shared_ptr<engine::Mesh>>;
    // Keyed by the exact float sizes: two boxes of {1, 2, 3} share one mesh, while {1, 2, 3.5}
    // gets its own. A new size inserts an empty pointer, filled just below.
    auto& mesh = (*boxes)[{size.x, size.y, size.z}];
    if (!mesh) mesh = engine::Mesh::Box(size);
    engine::GameObject* o = material ? AddMesh(parent, name, mesh, std::move(material), localPos, eulerDeg)
                                     : engine::GameObject::Create(name, parent);
    // Without a material there is no renderer, so together with a solid kind this makes an
    // invisible collider.
    if (!material) {
        o->transform().SetLocalPosition(localPos);
        o->transform().SetLocalEulerAngles(eulerDeg);
    }
    if (solid != Solid::None) {
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->SetSize(size);
        box->SetTrigger(solid == Solid::Trigger);
    }
    return o;
}

engine::Transform* AddPoint(engine::Transform* parent, const std::string& name,
                            const engine::Vector3& localPos, const engine::Vector3& eulerDeg) {
    engine::GameObject* o = engine::GameObject::Create(name, parent);
    o->transform().SetLocalPosition(localPos);
    o->transform().SetLocalEulerAngles(eulerDeg);
    return &o->transform();
}

std::shared_ptr<engine::Material> SharedMaterial(const std::string& name, engine::Color color,
                                                 engine::Shading shading, bool transparent) {
    static auto* materials = new std::map<std::string, std::shared_ptr<engine::Material>>;
    auto& m = (*materials)[name];
    // The name alone is the key: the first call fixes colour, shading and transparency, and later
    // calls with other values get that same material unchanged.
    if (!m) {
        m = std::make_shared<engine::Material>(name, color);
        m->SetShading(shading);
        if (transparent) m->SetRenderMode(engine::RenderMode::Transparent);
    }
    return m;
}

}  // namespace content
