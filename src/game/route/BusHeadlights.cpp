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

bool HeadlightsOn(int dayCycle) {
    // In the evening the low sun still lights the road; beams would only cost frame time.
    return dayCycle == 2;
}

}  // namespace game
