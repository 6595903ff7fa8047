// The bus's air brakes: a hiss of released pressure when the bus comes to rest at a stand.
// A sound effect like the one-shots, so it stays silent while sound effects are off.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class AirBrakeSound : public engine::Component {
public:
    engine::AudioClipPtr clip;
    float volume = 0.9f;

    // Plays the hiss once (from the start when it is already sounding).
    void Hiss();
    engine::AudioSource* source() const { return source_.Get(); }

    void Awake() override;

private:
    engine::Ref<engine::AudioSource> source_;
};

}  // namespace game
