// The commercial-break timer of route play: every five minutes of game time it brings up the
// break panel (which counts down and shows the interstitial itself, `AdBreak`), when an
// advertisement is ready, the player allows them and the level is still being played. A check
// that finds nothing to show waits for the next one.
#pragma once

#include <functional>

#include "engine/core/Sequence.h"
#include "game/route/RouteServices.h"

namespace engine {
class GameObject;
}

namespace game {

class CommercialBreakTimer {
public:
    static constexpr double kInterval = 300;  // seconds of scaled game time between checks

    struct Parts {
        engine::GameObject* panel = nullptr;  // the break panel
        RouteServices services;
        std::function<bool()> adsAllowed;  // the stored `IsShowAd`
    };

    // `isLevelComplete` is the controller's field: an ended level shows no break.
    CommercialBreakTimer(Parts parts, const bool& isLevelComplete);

    // The timer itself, run on the route controller for as long as it lives.
    engine::Sequence Run();
    // One check; true when it brought the panel up.
    bool Check();

private:
    Parts parts_;
    const bool& isLevelComplete_;
};

}  // namespace game
