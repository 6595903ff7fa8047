/*
 * Each frame Update turns the vehicle's engine speed and throttle into the pitch and volume of a
 * looping source that Awake finds or adds. While no vehicle is found or its engine is off, the
 * loop plays on at volume 0, so a start needs only new values.
 */
#include "game/audio/EngineSound.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "vehicle/VehicleController.h"

namespace game {

float EngineSound::PitchFor(float rpm, float idleRpm) {
    // Written as a negated test so that a NaN idle speed is refused too.
    if (!(idleRpm > 0) || !std::isfinite(rpm)) return 1.f;
    // With an idle of 600, 1500 rpm gives 2.5 before the upper limit applies, and 200 rpm gives
    // 0.5 instead of 0.33.
    return std::clamp(rpm / idleRpm, 0.5f, engine::AudioSource::kMaxPitch);
}

float EngineSound::VolumeFor(float throttle) const {
    const float t = std::isfinite(throttle) ? std::clamp(throttle, 0.f, 1.f) : 0.f;
    return idleVolume + (fullVolume - idleVolume) * t;
}

void EngineSound::Awake() {
    auto* s = GetComponent<engine::AudioSource>();
    if (!s) s = gameObject().AddComponent<engine::AudioSource>();
    source_ = s;
    s->SetLoop(true);
    s->SetVolume(0);
    if (clip) s->SetClip(clip);
}

void EngineSound::OnEnable() {
    // Deactivating the object stops its player; showing it again starts the loop anew.
    if (engine::AudioSource* s = source_.Get(); s && s->clip() && !s->isPlaying()) {
        s->SetLoop(true);
        s->Play();
    }
}

vehicle::VehicleController* EngineSound::Vehicle() {
    if (vehicle::VehicleController* v = vehicle.Get()) return v;
    auto* v = gameObject().GetComponentInParent<vehicle::VehicleController>();
    // Keeps the controller found so later frames skip the search; a failed search is repeated on
    // the next call.
    if (v) vehicle = v;
    return v;
}

void EngineSound::Update() {
    engine::AudioSource* s = source_.Get();
    if (!s) return;
    if (s->clip() && !s->isPlaying()) s->Play();
    vehicle::VehicleController* v = Vehicle();
    if (!v || !v->engineRunning()) {
        s->SetVolume(0);
        return;
    }
    s->SetPitch(PitchFor(v->engineRpm(), v->tuning.idleRpm));
    s->SetVolume(VolumeFor(v->throttle()));
}

}  // namespace game
