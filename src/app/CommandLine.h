// Parses the program's command line into AppOptions.
#pragma once

#include <string>

#include "app/AppOptions.h"

namespace app {

struct ParseResult {
    AppOptions options;
    // Set when the program should exit right away (help, version, a usage error).
    bool exitNow = false;
    int exitCode = 0;
    std::string output;  // what to print before exiting (stdout for 0, stderr otherwise)
};

ParseResult ParseCommandLine(int argc, const char* const* argv);
// $XDG_DATA_HOME/coachway, else ~/.local/share/coachway, else ./coachway-data.
std::string DefaultDataDir();

}  // namespace app
