#include "app/FrameDriver.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

#include <cstdio>
#include <memory>
#endif

namespace app {

#if defined(__EMSCRIPTEN__)
namespace {
struct Driver {
    std::function<bool()> frame;
    std::function<int()> finished;
};

void OnAnimationFrame(void* arg) {
    auto* driver = static_cast<Driver*>(arg);
    if (driver->frame()) return;
    emscripten_cancel_main_loop();
    const int code = driver->finished();
    delete driver;
    std::printf("coachway: the run ended with exit code %d\n", code);
    std::fflush(stdout);
    // The page keeps its last frame; the page's script hears of the end.
    EM_ASM({ if (Module.coachwayRunEnded) Module.coachwayRunEnded($0); }, code);
}
}  // namespace

void TellPage(const char* what, const std::string& value) {
    EM_ASM({ if (Module.coachwayNote) Module.coachwayNote(UTF8ToString($0), UTF8ToString($1)); }, what,
           value.c_str());
}

void DriveFrames(std::function<bool()> frame, std::function<int()> finished) {
    auto* driver = new Driver{std::move(frame), std::move(finished)};
    // 0: the browser's own rate (requestAnimationFrame); true: this call does not return.
    emscripten_set_main_loop_arg(OnAnimationFrame, driver, 0, true);
}
#else
void TellPage(const char*, const std::string&) {}

void DriveFrames(std::function<bool()> frame, std::function<int()> finished) {
    while (frame()) {
    }
    finished();
}
#endif

}  // namespace app
