// coachway: the game's entry point.
#include <cstdio>

#include "app/CommandLine.h"
#include "app/Program.h"

// Either prints what the command-line parser asked for and exits with its code, or runs the game
// with the parsed options.
int main(int argc, char** argv) {
    app::ParseResult parsed = app::ParseCommandLine(argc, argv);
    if (parsed.exitNow) {
        std::fputs(parsed.output.c_str(), parsed.exitCode == 0 ? stdout : stderr);
        return parsed.exitCode;
    }
    return app::Program(std::move(parsed.options)).Run();
}
