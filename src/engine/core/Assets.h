// Where the game's data files (assets/) are read from: the folder named by the environment
// variable COACHWAY_ASSET_DIR when set, else the one installed beside the executable
// (<prefix>/share/coachway/assets for <prefix>/bin/coachway, or assets/ next to it), else the
// source tree the program was built from. Worked out once, at first use.
#pragma once

#include <string>

namespace engine {

struct Assets {
    static const std::string& Directory();
    // Directory() + "/" + relative.
    static std::string Path(const std::string& relative);
    // The choice above for an explicit override, executable and built-in folder (tests).
    static std::string Resolve(const char* overrideDir, const std::string& executable,
                               const std::string& builtIn);
};

}  // namespace engine
