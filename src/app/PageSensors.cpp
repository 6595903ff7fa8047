#include "app/PageSensors.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten/html5.h>

#include "engine/core/Math.h"
#include "engine/input/InputSystem.h"
#endif

namespace app {

#if defined(__EMSCRIPTEN__)
namespace {
engine::InputSystem* g_input = nullptr;

EM_BOOL OnMotion(int, const EmscriptenDeviceMotionEvent* e, void*) {
    if (!g_input) return EM_FALSE;
    // m/s^2 with gravity, +9.81 up the screen's normal when lying flat: as SDL's accelerometer,
    // which the input system turns into g pointing down (0, 0, -1 flat).
    constexpr double kGravity = 9.80665;
    g_input->InjectAcceleration(-engine::Vector3(static_cast<float>(e->accelerationIncludingGravityX / kGravity),
                                                 static_cast<float>(e->accelerationIncludingGravityY / kGravity),
                                                 static_cast<float>(e->accelerationIncludingGravityZ / kGravity)));
    return EM_FALSE;
}
}  // namespace

void ConnectPageSensors(engine::InputSystem* input) {
    g_input = input;
    emscripten_set_devicemotion_callback(nullptr, EM_FALSE, input ? OnMotion : nullptr);
}
#else
void ConnectPageSensors(engine::InputSystem*) {}
#endif

}  // namespace app
