// The device's motion sensor in a browser, for tilt steering: the page's devicemotion events
// go to the input system as the accelerometer readings SDL gives elsewhere. Nothing on the
// desktop, where SDL's sensors are read.
#pragma once

namespace engine {
class InputSystem;
}

namespace app {

// Starts or stops (null) handing the readings to `input`.
void ConnectPageSensors(engine::InputSystem* input);

}  // namespace app
