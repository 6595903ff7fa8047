// Application services: identity, platform, quitting, opening an address, the screen's
// sleep timeout and the folder for kept data.
#pragma once

#include <string>
#include <vector>

namespace engine {

class Application {
public:
    static const std::string& identifier();
    static const std::string& version();
    // "Linux", "Windows", "macOS" or "Android".
    static std::string platform();
    static bool isMobilePlatform();

    // Asks the frame loop to stop after the current frame. A page has nothing to quit: there
    // it is logged and ignored (the player closes the tab).
    static void Quit();
    static bool quitRequested();
    static void ResetQuit();

    // Opens an http(s) address in the desktop's browser. The address is percent-encoded and
    // handed to the opener as one argument (never through a shell). False when refused.
    // With opening switched off (headless runs, tests) the address is logged and kept only.
    static bool OpenURL(const std::string& url);
    // Percent-encodes what must not appear raw in an address (spaces, quotes, controls, ...).
    static std::string EncodeUrl(const std::string& url);
    // The last address OpenURL accepted, and every one of the run in order (the report's
    // "urlsOpened"); tests and headless runs open nothing.
    static const std::string& lastOpenedUrl();
    static const std::vector<std::string>& openedUrls();
    static void ClearOpenedUrls();
    static void SetOpenUrlEnabled(bool enabled);

    // Runs the device's vibration motor for `seconds`: a browser's navigator.vibrate; the
    // desktop has none (gamepads rumble through the input system).
    static void Vibrate(float seconds);

    // -1 never sleep, -2 the system setting; otherwise seconds.
    static void SetSleepTimeout(int value);
    static int sleepTimeout();

    // Told after the data folder's files changed (the store committed): a browser copies the
    // folder to its lasting storage then. Nothing to do on the desktop.
    static void PersistentDataChanged();
    // Why the data folder's lasting copy fails now (a browser's storage refused it: full,
    // private browsing); empty while it is kept. The save notice shows it.
    static const std::string& persistentDataProblem();
    static void SetPersistentDataProblem(const std::string& problem);

    static const std::string& persistentDataPath();
    static void SetPersistentDataPath(const std::string& path);
    static void SetIdentity(const std::string& identifier, const std::string& version);
};

}  // namespace engine
