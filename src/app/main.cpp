// coachway: the game's entry point.
#include <cstdio>

#include "app/CommandLine.h"
#include "app/Program.h"

int main(int argc, char** argv) {
    app::ParseResult parsed = app::ParseCommandLine(argc, argv);
    if (parsed.exitNow) {
        std::fputs(parsed.output.c_str(), parsed.exitCode == 0 ? stdout : stderr);
        return parsed.exitCode;
    }
#if defined(__EMSCRIPTEN__)
    // A page's run: an autopilot route ends it as in a headless run, and the report goes to
    // the console, where the page's tests read it.
    parsed.options.autopilotEndsRun = true;
    parsed.options.reportToConsole = true;
#endif
    return app::Program(std::move(parsed.options)).Run();
}
