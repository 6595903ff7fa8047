// Drives a run's frames. On the desktop a loop calls `frame` until it says the run is over,
// then `finished`. In a browser the page's animation-frame callback calls it instead: the
// call returns to the browser at once and never comes back (the run's state must live on the
// heap), and `finished`, with its exit code, ends the run when the last frame has run.
#pragma once

#include <functional>
#include <string>

namespace app {

void DriveFrames(std::function<bool()> frame, std::function<int()> finished);

// A browser's animation frame paces the frames itself; on the desktop the run keeps its own rate.
#ifdef __EMSCRIPTEN__
inline constexpr bool kPageDrivesFrames = true;
#else
inline constexpr bool kPageDrivesFrames = false;
#endif

// Tells the page around a browser run a moment of the run ("scene" and its name, "menu" when
// the menu takes input): the page keeps each with its time, for its tests and figures.
// Nothing to tell on the desktop.
void TellPage(const char* what, const std::string& value);

}  // namespace app
