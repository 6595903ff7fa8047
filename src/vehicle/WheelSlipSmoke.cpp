/*
 * Gives each wheel of the bus a hidden box and shows it while the controller reports smoke for
 * that wheel. Start builds the boxes in wheel order, and LateUpdate relies on that order to match
 * box i with wheel i.
 */
#include "vehicle/WheelSlipSmoke.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "vehicle/VehicleController.h"

namespace vehicle {

engine::GameObject* WheelSlipSmoke::Puff(int wheel) const {
    return wheel >= 0 && wheel < static_cast<int>(puffs_.size()) ? puffs_[static_cast<size_t>(wheel)].Get()
                                                                 : nullptr;
}

void WheelSlipSmoke::Start() {
    auto* controller = GetComponent<VehicleController>();
    // With no controller or material the list stays empty, so LateUpdate shows nothing and Puff
    // returns null.
    if (!controller || !material) return;
    static const auto mesh = engine::Mesh::Box({0.9f, 0.6f, 1.2f});
    for (const WheelSetup& w : controller->wheels) {
        engine::GameObject* puff = engine::GameObject::Create("SlipSmoke" + w.name, &transform());
        puff->AddComponent<engine::MeshRenderer>(mesh, material)->SetCastShadows(false);
        puff->SetActive(false);
        puffs_.emplace_back(puff);
    }
}

void WheelSlipSmoke::LateUpdate() {
    auto* controller = GetComponent<VehicleController>();
    if (!controller) return;
    // Both bounds are needed, since the puffs were counted once in Start and the controller is
    // asked anew.
    for (int i = 0; i < static_cast<int>(puffs_.size()) && i < controller->WheelCount(); ++i) {
        engine::GameObject* puff = puffs_[static_cast<size_t>(i)].Get();
        if (!puff) continue;
        const bool on = controller->WheelSmoke(i);
        // Switches only on a change of state.
        if (puff->activeSelf() != on) puff->SetActive(on);
        if (!on) continue;
        const WheelSetup& w = controller->wheels[static_cast<size_t>(i)];
        // Just behind the tyre's contact, in the bus's frame.
        puff->transform().SetLocalPosition({w.position.x, 0.3f, w.position.z - 0.6f});
    }
}

}  // namespace vehicle
