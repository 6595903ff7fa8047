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

    // Asks the frame loop to stop after the current frame.
    static void Quit();
    static bool quitRequested();
    static void ResetQuit();

    // Opens an http(s) address in the platform's browser or store. The address is
    // percent-encoded and handed to the platform's opener as one value (never through a shell).
    // With opening switched off (headless runs, tests) it is only logged and listed. False
    // when refused.
    static bool OpenURL(const std::string& url);
    // Percent-encodes what must not appear raw in an address (spaces, quotes, controls, ...).
    static std::string EncodeUrl(const std::string& url);
    // The last address OpenURL accepted (tests and headless runs open nothing).
    static const std::string& lastOpenedUrl();
    // Every address accepted in this process, in order (the run report's urlsOpened).
    static const std::vector<std::string>& openedUrls();
    static void SetOpenUrlEnabled(bool enabled);

    // -1 never sleep, -2 the system setting; otherwise seconds.
    static void SetSleepTimeout(int value);
    static int sleepTimeout();

    static const std::string& persistentDataPath();
    static void SetPersistentDataPath(const std::string& path);
    static void SetIdentity(const std::string& identifier, const std::string& version);
};

}  // namespace engine
