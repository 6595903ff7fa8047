// Everything the command line can set for one run of the game.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct AppOptions {
    bool headless = false;
    std::optional<uint64_t> frames;  // stop after this many frames
    std::optional<double> seconds;   // stop after this much unscaled time
    std::optional<uint64_t> seed;
    std::string dataDir;  // resolved, never empty after parsing
    std::string scene;    // empty: the default first scene
    std::string reportPath;
    std::string audioOut;               // record the mix to this WAV file
    std::string screenshotPath;         // write the last frame as a PNG on exit (windowed runs)
    std::vector<std::string> prefSets;  // --set KEY=VALUE, in order
    std::vector<std::string> prefGets;  // --get KEY
    bool autopilot = false;             // a driver bot drives the stored route
    double autopilotTimeout = 1800;     // headless autopilot: simulated seconds per route before giving up
    std::optional<uint32_t> repeat;     // headless autopilot: drive this many routes in a row (soak)
    std::string scriptPath;             // play this file of actions (ScriptPlayer)
    std::optional<double> monkey;       // a random player (Monkey) plays for this many seconds
    bool listUi = false;                // print every widget's name path after the first frame, then exit
    std::string ads = "watch";          // headless ad outcomes: watch, skip or none (no service)
    std::string remoteConfig;           // base address of the remote configuration; empty: assets/app.json's
    bool touchInput = false;            // --input touch: the showroom camera reads touches
    // The browser build: an autopilot run ends with its route as a headless one does, and the
    // report goes to the console as one line (a page has no file to write it to).
    bool autopilotEndsRun = false;
    bool reportToConsole = false;
    int width = 1280;
    int height = 720;
};

}  // namespace app
