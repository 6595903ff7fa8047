// Starts the advertising service when created: records a consent of true when the player
// never gave one (an earlier answer, yes or no, stays), then initialises the service. Sits in
// the menu scene, whose first banner and interstitial come after it.
#pragma once

#include "engine/core/Component.h"

namespace game {

class AdsIntialize : public engine::Component {
public:
    void Awake() override { StartAdvertising(); }
    // The start-up itself; a run that opens on another scene (--scene) calls it directly.
    static void StartAdvertising();
};

}  // namespace game
