// Plays the wiper's sweep sound; the wiper animation calls it on each sweep.
#pragma once

#include "engine/core/Component.h"

namespace game {

class WiperSound : public engine::Component {
public:
    // Plays "wiper" through the audio manager when one is live.
    void PlayWiperSound();
};

}  // namespace game
