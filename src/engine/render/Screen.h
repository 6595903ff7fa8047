// The size of the window's drawable area in pixels, as the renderer last saw it (the UI lays
// out against it). Headless runs report the --size they were given.
#pragma once

namespace engine {

class Screen {
public:
    static int width();
    static int height();
    // Set by the render system each frame.
    static void SetSize(int width, int height);
};

}  // namespace engine
