/*
 * Reads the bus after the frame's updates and poses the dashboard from it, with the arithmetic
 * left to the CabDials helpers. Without a bus everything keeps its last pose, and unset parts are
 * skipped one by one.
 */
#include "game/route/CabInstruments.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "vehicle/VehicleController.h"
#include "vehicle/VehicleSettings.h"

namespace game {

void CabInstruments::LateUpdate() {
    vehicle::VehicleController* v = bus.Get();
    if (!v) return;
    const bool mph = vehicle::VehicleSettings::Instance().units == vehicle::SpeedUnit::MPH;
    const Speedometer dialShown{mph ? mphTop : kmhTop};
    // A speed of 70 on a dial topping at 140 gives 120 degrees, so the z angle below is 120 - 120
    // = 0. Standing still gives 120, the top figure -120.
    needleDegrees_ = dialShown.NeedleDegrees(v->speed());
    // The needle stands up at rest and turns clockwise as the driver sees it.
    if (needle) needle->transform().SetLocalEulerAngles({0, 0, Speedometer::kSweep / 2 - needleDegrees_});
    if (dial) {
        const auto& face = mph ? mphDial : kmhDial;
        if (face && dial->sharedMaterial() != face.get()) dial->SetSharedMaterial(face);
    }

    const std::string label = CabGearLabel(v->gearbox());
    // The shown label starts empty, so the first frame always sets a face. A label with no face is
    // still recorded, and the window keeps its old one.
    if (label != gearShown_) {
        gearShown_ = label;
        const auto it = gearFaces.find(label);
        if (gearWindow && it != gearFaces.end()) gearWindow->SetSharedMaterial(it->second);
    }

    // Advanced before the wheel check, so wheelDegrees() follows the steering even with no wheel
    // object.
    wheelTurn_.Update(v->input().steer, engine::Time::deltaTime());
    if (!wheel) return;
    engine::Transform& w = wheel->transform();
    w.SetLocalEulerAngles({0, 0, -wheelTurn_.degrees()});
    if (hands) {
        hands->transform().SetPosition(w.TransformPoint(handsOnWheel));
        hands->transform().SetRotation(w.rotation());
    }
}

}  // namespace game
