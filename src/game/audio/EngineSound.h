// One of the bus's engine sounds (heard outside or inside the cab): a looping idle clip whose
// pitch follows the engine speed and whose loudness follows the throttle. Silent while the
// engine is off. The engine-sound camera link shows the variant that fits the camera.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vehicle {
class VehicleController;
}

namespace game {

class EngineSound : public engine::Component {
public:
    engine::Ref<vehicle::VehicleController> vehicle;  // null: the controller on a parent object
    engine::AudioClipPtr clip;
    float idleVolume = 0.35f;  // engine running, no throttle
    float fullVolume = 1.f;    // full throttle

    // Pitch for an engine speed: 1 at idle, in proportion above it.
    static float PitchFor(float rpm, float idleRpm);
    // Volume for a running engine at `throttle` (0..1).
    float VolumeFor(float throttle) const;

    engine::AudioSource* source() const { return source_.Get(); }

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    vehicle::VehicleController* Vehicle();
    engine::Ref<engine::AudioSource> source_;
};

}  // namespace game
