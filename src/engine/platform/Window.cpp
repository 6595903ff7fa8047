#include "engine/platform/Window.h"

#include <SDL2/SDL.h>

#include "engine/core/Background.h"
#include "engine/core/Log.h"
#include "engine/platform/GlApi.h"

#if defined(__linux__)
#include <dlfcn.h>
#endif

#include <cstdlib>
#include <future>

namespace engine {

namespace {
std::future<void>& DriverPreload() {
    static std::future<void> preload;
    return preload;
}
// The GL libraries and Mesa's driver, loaded for good: the window's own loading then finds
// them in place, and sanitizer builds can still name the driver's frames at exit.
void LoadGlDriver() {
#if defined(__linux__)
    for (const char* lib : {"libGL.so.1", "libGLX.so.0", "libGLX_mesa.so.0", "libdbus-1.so.3"})
        dlopen(lib, RTLD_NOW | RTLD_NODELETE);
    // Mesa's drivers are one file under several names, so the software one loads them all.
    for (const char* dir :
         {"/usr/lib/x86_64-linux-gnu/dri/", "/usr/lib/aarch64-linux-gnu/dri/", "/usr/lib/dri/"})
        for (const char* drv : {"swrast_dri.so", "kms_swrast_dri.so"})
            if (dlopen((std::string(dir) + drv).c_str(), RTLD_NOW | RTLD_NODELETE)) return;
#endif
}
}  // namespace

void Window::PreloadDriver() {
    if (!DriverPreload().valid()) DriverPreload() = RunInBackground(LoadGlDriver);
}

#if defined(__SANITIZE_ADDRESS__) && defined(__linux__)
// Sanitizer builds only. The GL driver and the desktop libraries keep some allocations for
// the life of the process; the leak checker reports them once the driver is unloaded and
// its frames can no longer be named. Keeping the driver loaded lets these lines match.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:libGLX_mesa.so\nleak:libGL.so\nleak:libGLX.so\nleak:_dri.so\n"
           "leak:libgallium\nleak:libLLVM\nleak:libX11.so\nleak:libxcb\nleak:libSDL2\n";
}

// The sanitizer runtime of this compiler takes a dynamic TLS block whose start happens to sit
// at a certain offset in its page for an old glibc's, reads a made-up range before it, and the
// leak checker's tracer dies at exit (exit code 1 after a run that went well) whenever the
// heap happens to lay out that way. Not watching the TLS look-ups avoids it.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
#endif

namespace {
// SDL's last resorts when it reaches no display: windows nobody can see.
bool IsUnseenVideoDriver(const char* driver) {
    const std::string name = driver ? driver : "";
    return name == "offscreen" || name == "dummy";
}

std::string NoDisplayText() {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return "no display to show the window on (DISPLAY is not set)";
    return std::string("no display to show the window on (cannot reach DISPLAY ") + display + ")";
}
}  // namespace

std::unique_ptr<Window> Window::Open(const WindowSettings& settings, std::string* error) {
    const auto fail = [error](const std::string& why) -> std::unique_ptr<Window> {
        if (error)
            *error = why;
        else
            Log::Error(why);
        return nullptr;
    };
    const bool init = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) == 0;
    // The window's GL comes next: the driver's loading must be over (or happen now).
    if (DriverPreload().valid())
        DriverPreload().get();
    else
        LoadGlDriver();
    if (!init) return fail(std::string("cannot start the video system: ") + SDL_GetError());
    // Off screen by SDL's own fallback, not because SDL_VIDEODRIVER asked for it.
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (settings.visible && IsUnseenVideoDriver(SDL_GetCurrentVideoDriver()) && !(asked && *asked)) {
        SDL_Quit();
        return fail(NoDisplayText());
    }
#if defined(__EMSCRIPTEN__)
    // WebGL 2 on the page's canvas.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, settings.depthBuffer ? 24 : 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= settings.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    SDL_Window* w = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     settings.width, settings.height, flags);
    if (!w) {
        const std::string why = std::string("cannot open a window: ") + SDL_GetError();
        SDL_Quit();
        return fail(why);
    }
    SDL_GLContext ctx = SDL_GL_CreateContext(w);
    if (!ctx) {
        const std::string why = std::string("cannot create a GL 3.3 context: ") + SDL_GetError();
        SDL_DestroyWindow(w);
        SDL_Quit();
        return fail(why);
    }
    std::unique_ptr<Window> win(new Window());
    win->window_ = w;
    win->context_ = ctx;
    // Presenting waits for the display only when the quality settings ask for it.
    win->SetVSync(0);
    return win;
}

Window::~Window() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    SDL_Quit();
}

bool Window::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (listener_) listener_(&e);
        if (focusListener_) {
            if (e.type == SDL_APP_WILLENTERBACKGROUND ||
                (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST))
                focusListener_(false);
            else if (e.type == SDL_APP_DIDENTERFOREGROUND ||
                     (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED))
                focusListener_(true);
        }
        if (e.type == SDL_QUIT) open_ = false;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) open_ = false;
    }
    return open_;
}

void Window::Clear(float r, float g, float b) {
    glViewport(0, 0, width(), height());
    glClearColor(r, g, b, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Window::Swap() {
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_));
}

int Window::width() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &w, &h);
    return w;
}

int Window::height() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &w, &h);
    return h;
}

void Window::SetSize(int width, int height) {
    SDL_SetWindowSize(static_cast<SDL_Window*>(window_), width < 64 ? 64 : width, height < 64 ? 64 : height);
}

void Window::SetVSync(int count) {
#if defined(__EMSCRIPTEN__)
    // A page presents on the browser's animation frame, whatever the setting: an interval of
    // 0 would move SDL's frame driver to timers, drawing frames no one sees.
    (void)count;
#else
    SDL_GL_SetSwapInterval(count > 0 ? 1 : 0);
#endif
}

}  // namespace engine
