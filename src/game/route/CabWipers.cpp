/*
 * Drives the cab's blades from the bus's "wipe" parameter through WiperSweep and records what each
 * stroke covered. Start gathers the renderers of both wiper pairs once; afterwards LateUpdate
 * picks the visible pair from the camera mode, then moves the blades. The blades keep moving while
 * hidden, so they are in step when the cab view is taken.
 */
#include "game/route/CabWipers.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "game/settings/GenralManager.h"
#include "vehicle/DrivingCamera.h"

namespace game {

void CabWipers::Start() {
    if (outsideWipers) outside_ = outsideWipers->GetComponentsInChildren<engine::MeshRenderer>(true);
    for (engine::GameObject* arm : arms)
        if (arm)
            for (engine::MeshRenderer* r : arm->GetComponentsInChildren<engine::MeshRenderer>(true)) own_.push_back(r);
    // Seen from outside until the cab view is taken.
    outsideShown_ = false;
    // ShowOutside returns early when its flag already matches. The flag starts true, so without
    // clearing it first the cab's own blades would stay visible.
    ShowOutside(true);
    for (size_t i = 0; i < arms.size(); ++i)
        if (arms[i]) arms[i]->transform().SetLocalEulerAngles({0, 0, parkDegrees});
}

// Works out the tip for any travel without moving the arm, so one frame can give both ends of a
// stroke. With the default angles, travel 0 is 82 degrees, 0.5 is 32 and 1 is -18. The arm must
// not be null.
engine::Vector3 CabWipers::TipOf(size_t arm, float travel) const {
    const engine::Transform& t = arms[arm]->transform();
    const float deg = parkDegrees - sweepDegrees * travel;
    // The arm's rotation about z, applied to its blade along +y, in its parent's frame.
    const engine::Vector3 local = engine::Euler(0, 0, deg) * engine::Vector3(0, bladeLength, 0);
    const engine::Transform* parent = t.parent();
    const engine::Vector3 inParent = t.localPosition() + local;
    return parent ? parent->TransformPoint(inParent) : inParent;
}

engine::Vector3 CabWipers::glassFootWorld() const {
    return transform().parent() ? transform().parent()->TransformPoint(glassFoot) : glassFoot;
}

void CabWipers::ShowOutside(bool on) {
    if (on == outsideShown_) return;
    outsideShown_ = on;
    for (engine::MeshRenderer* r : outside_) r->SetEnabled(on);
    for (engine::MeshRenderer* r : own_) r->SetEnabled(!on);
}

void CabWipers::LateUpdate() {
    // Looked up until found, as the manager or its camera may not be there yet; until then the
    // view counts as outside.
    if (!camera_) {
        GenralManager* gm = GenralManager::Instance.Get();
        if (gm && gm->VehicleCamera) camera_ = gm->VehicleCamera->GetComponent<vehicle::DrivingCamera>();
    }
    const vehicle::DrivingCamera* view = camera_.Get();
    inCab_ = view && view->mode() == vehicle::CameraMode::FirstPerson;
    ShowOutside(!inCab_);

    // Must be read before Update advances the sweep, or the stroke would have no width.
    const float before = sweep_.travel();
    const float now = sweep_.Update(wipe && wipe->GetBool("wipe"), engine::Time::deltaTime());
    strokes_.clear();
    for (size_t i = 0; i < arms.size(); ++i) {
        if (!arms[i]) continue;
        arms[i]->transform().SetLocalEulerAngles({0, 0, parkDegrees - sweepDegrees * now});
        // Still blades add no stroke, and null arms are passed over, so an index here need not
        // match one in `arms`.
        if (now != before) strokes_.push_back({arms[i]->transform().position(), TipOf(i, before), TipOf(i, now)});
    }
}

}  // namespace game
