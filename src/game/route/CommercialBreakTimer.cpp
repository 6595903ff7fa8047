/*
 * Waits out the interval, makes one check and starts over; the loop has no exit of its own, so it
 * runs until its host drops it.
 */
#include "game/route/CommercialBreakTimer.h"

#include "engine/core/GameObject.h"
#include "services/ads/AdService.h"

namespace game {

CommercialBreakTimer::CommercialBreakTimer(Parts parts, const bool& isLevelComplete)
    : parts_(std::move(parts)), isLevelComplete_(isLevelComplete) {}

engine::Sequence CommercialBreakTimer::Run() {
    for (;;) {
        co_await engine::Wait(kInterval);
        Check();
    }
}

bool CommercialBreakTimer::Check() {
    // An unset adsAllowed function counts as a refusal and is never called.
    if (!parts_.services.ads().IsInterstitialReady() || !(parts_.adsAllowed && parts_.adsAllowed()) ||
        isLevelComplete_ || !parts_.panel)
        return false;
    parts_.panel->SetActive(true);
    return true;
}

}  // namespace game
