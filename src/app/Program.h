// One run of the game: sets up the runtime and its systems from the options, loads the first
// scene and drives frames until a stop condition, then writes the report.
#pragma once

#include "app/AppOptions.h"

namespace app {

class Program {
public:
    explicit Program(AppOptions options) : options_(std::move(options)) {}
    // Returns the process exit code. In a browser it returns once the first scene is loaded,
    // and the page's frame callback runs the rest.
    int Run();

private:
    // Closes the preference store after the run, whatever way it ended; the exit code.
    static int CloseStore(int code);
    AppOptions options_;
};

}  // namespace app
