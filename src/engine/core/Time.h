// Frame and fixed-step timing of the current runtime.
#pragma once

#include <cstdint>

namespace engine {

struct TimeState {
    double time = 0;          // scaled seconds since start
    double unscaledTime = 0;  // unscaled seconds since start
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float smoothDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.f / 3.f;  // a long frame advances the game by at most this
    float timeScale = 1;
    uint64_t frameCount = 0;
    bool inFixedStep = false;
};

class Time {
public:
    // Scaled frame delta; inside FixedUpdate, the fixed delta.
    static float deltaTime();
    static float unscaledDeltaTime();
    static float smoothDeltaTime();
    static float fixedDeltaTime();
    static float time();
    static float unscaledTime();
    static float realtimeSinceStartup() { return unscaledTime(); }
    static float timeScale();
    // Negative values are treated as 0.
    static void SetTimeScale(float scale);
    static uint64_t frameCount();
};

}  // namespace engine
