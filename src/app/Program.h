// One run of the game: sets up the runtime and its systems from the options, loads the first
// scene and drives frames until a stop condition, then writes the report.
#pragma once

#include "app/AppOptions.h"

namespace app {

class Program {
public:
    explicit Program(AppOptions options) : options_(std::move(options)) {}
    // Returns the process exit code.
    int Run();

private:
    // The run itself; Run closes the preference store after it, whatever way it ended.
    int RunGame();
    AppOptions options_;
};

}  // namespace app
