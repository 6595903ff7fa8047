/*
 * Reads the frame timing held by the current Runtime; each accessor fetches that state afresh, so
 * nothing is cached here.
 */
#include "engine/core/Time.h"

#include "engine/core/Runtime.h"

namespace engine {

static TimeState& T() {
    return Runtime::Current().time();
}

float Time::deltaTime() {
    return T().inFixedStep ? T().fixedDeltaTime : T().deltaTime;
}
float Time::unscaledDeltaTime() {
    return T().unscaledDeltaTime;
}
float Time::smoothDeltaTime() {
    return T().smoothDeltaTime;
}
float Time::fixedDeltaTime() {
    return T().fixedDeltaTime;
}
float Time::time() {
    // The stored clock stays a double; only the returned copy is narrowed to float.
    return static_cast<float>(T().time);
}
float Time::unscaledTime() {
    return static_cast<float>(T().unscaledTime);
}
float Time::timeScale() {
    return T().timeScale;
}
void Time::SetTimeScale(float scale) {
    T().timeScale = scale < 0 ? 0 : scale;
}
uint64_t Time::frameCount() {
    return T().frameCount;
}

}  // namespace engine
