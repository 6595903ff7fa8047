// The desktop window and its GL context. Only the platform layer sees SDL; the rest of the
// engine asks this class for the drawable size, the events of the frame and the swap.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

struct WindowSettings {
    std::string title = "Coachway";
    int width = 1280;
    int height = 720;
    bool resizable = true;
    bool visible = true;  // hidden windows still draw (benchmarks, tests)
    // For a renderer that draws 3D straight into the window; one that draws into buffers of
    // its own and only copies colour over needs none (a window-sized allocation saved).
    bool depthBuffer = false;
};

class Window {
public:
    // Starts loading the GL libraries and the driver on a worker thread, so the linking of
    // the driver (tens of milliseconds, most of it the compiler it carries) overlaps the rest
    // of start-up instead of the window's opening. Open waits for it; harmless when the
    // libraries are not there (the window loads what it needs itself).
    static void PreloadDriver();
    // Opens the window; null when no display or GL 3.3 context can be had, with why in
    // `error` (logged as an error line when no `error` is given). A window meant to be seen
    // needs a display: when SDL finds none and falls back to drawing off screen, a visible
    // window is refused; a hidden one (tests, benchmarks) may still draw there.
    static std::unique_ptr<Window> Open(const WindowSettings& settings, std::string* error = nullptr);
    ~Window();

    // Handles pending window events; false once the player closed the window. Every event is
    // also handed to the listener (the input system), as an SDL_Event pointer.
    bool PumpEvents();
    void SetEventListener(std::function<void(const void* sdlEvent)> listener) {
        listener_ = std::move(listener);
    }
    // Told false when the window loses focus or the app goes to the background, true when back.
    void SetFocusListener(std::function<void(bool focused)> listener) {
        focusListener_ = std::move(listener);
    }
    void Clear(float r, float g, float b);
    void Swap();
    // Drawable size in pixels (follows resizes by the player).
    int width() const;
    int height() const;
    // Resizes the window (in window units); sizes under 64 are raised to 64.
    void SetSize(int width, int height);
    // 0: present at once, 1 or more: wait for the display's refresh.
    void SetVSync(int count);
    // The SDL window and GL context for the engine's own input and renderer code.
    void* nativeWindow() const { return window_; }
    void* glContext() const { return context_; }

private:
    Window() = default;
    void* window_ = nullptr;
    void* context_ = nullptr;
    bool open_ = true;
    std::function<void(const void*)> listener_;
    std::function<void(bool)> focusListener_;
};

}  // namespace engine
