/*
 * Switches the beams and repaints the lamp faces in one call. Null entries are skipped, and
 * without a material for the new state the faces stay as they were.
 */
#include "game/route/BusHeadlights.h"

#include "engine/render/LocalLight.h"
#include "engine/render/MeshRenderer.h"

namespace game {

void BusHeadlights::SetOn(bool on) {
    on_ = on;
    for (engine::LocalLight* beam : beams)
        if (beam) beam->SetEnabled(on);
    const std::shared_ptr<engine::Material>& face = on ? lampLit : lampDark;
    if (face)
        for (engine::MeshRenderer* lamp : lamps)
            if (lamp) lamp->SetSharedMaterial(face);
}

}  // namespace game
