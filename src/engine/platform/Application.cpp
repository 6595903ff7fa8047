/*
 * Keeps application-wide state in file-local globals and bridges it to the host through SDL, plus
 * inline JavaScript in an Emscripten build. Quit only raises a flag, which stays up until
 * ResetQuit. OpenURL runs an address through EncodeUrl, checks its scheme, records it, and hands
 * it to SDL only when opening is switched on. Trouble with the page's copy of the data folder
 * comes back through an exported C function and is kept as the text that persistentDataProblem
 * returns.
 */
#include "engine/platform/Application.h"

#include <SDL2/SDL.h>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include <atomic>
#include <cstdio>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Atomic, so a request to quit may be raised on one thread and read on another.
std::atomic<bool> g_quit{false};
std::string g_identifier = "com.coachway.game";
std::string g_version = "0.1.0";
std::string g_dataPath;
std::string g_dataProblem;
std::vector<std::string> g_openedUrls;
bool g_openEnabled = false;  // the program switches it on for windowed runs
int g_sleepTimeout = -2;
}  // namespace

const std::string& Application::identifier() {
    return g_identifier;
}
const std::string& Application::version() {
    return g_version;
}

// An Emscripten build matches none of the named systems and falls through to "Linux", so
// isMobilePlatform is false in a browser, even on a phone.
std::string Application::platform() {
#if defined(__ANDROID__)
    return "Android";
#elif defined(_WIN32)
    return "Windows";
#elif defined(__APPLE__)
    return "macOS";
#else
    return "Linux";
#endif
}

bool Application::isMobilePlatform() {
    return platform() == "Android";
}

void Application::Quit() {
#if defined(__EMSCRIPTEN__)
    Log::Info("quit: a page has nothing to quit");
#else
    g_quit = true;
#endif
}
bool Application::quitRequested() {
    return g_quit;
}
void Application::ResetQuit() {
    g_quit = false;
}

// Works byte by byte, so each byte of a UTF-8 character gets its own escape. '%' is kept as it is,
// which leaves existing escapes intact: "a b%20c" becomes "a%20b%20c".
std::string Application::EncodeUrl(const std::string& url) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Unsigned, because a negative char would give a negative index into hex below.
    for (unsigned char c : url) {
        const bool keep =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            std::string_view("-._~:/?#[]@!$&'()*+,;=%").find(static_cast<char>(c)) != std::string_view::npos;
        // A quote is kept out too: the address must never close an argument anywhere downstream.
        if (keep && c != '\'') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // High four bits first, then the low four: a quote is 0x27, giving 2 and 7, so "%27".
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

bool Application::OpenURL(const std::string& url) {
    const std::string encoded = EncodeUrl(url);
    if (encoded.rfind("https://", 0) != 0 && encoded.rfind("http://", 0) != 0 &&
        encoded.rfind("market://", 0) != 0) {
        Log::Error("refused to open an address that is not http(s): " + encoded);
        return false;
    }
    // Recorded before the switch is looked at, so runs that open nothing still list the address.
    g_openedUrls.push_back(encoded);
    if (!g_openEnabled) {
        Log::Info("open address (not opened in this run): " + encoded);
        return true;
    }
    // SDL hands the address to the desktop's opener as one argument, never through a shell.
    if (SDL_OpenURL(encoded.c_str()) != 0) {
        Log::Error("cannot open " + encoded + ": " + SDL_GetError());
        return false;
    }
    return true;
}

const std::string& Application::lastOpenedUrl() {
    // Static, so the returned reference has something to point at when the list is empty. A
    // reference to a real entry lasts only until the list next changes.
    static const std::string none;
    return g_openedUrls.empty() ? none : g_openedUrls.back();
}
const std::vector<std::string>& Application::openedUrls() {
    return g_openedUrls;
}
void Application::ClearOpenedUrls() {
    g_openedUrls.clear();
}
void Application::SetOpenUrlEnabled(bool enabled) {
    g_openEnabled = enabled;
}

void Application::Vibrate(float seconds) {
#if defined(__EMSCRIPTEN__)
    // The browser takes whole milliseconds: 0.25 seconds becomes 250, and fractions of a
    // millisecond are cut off.
    EM_ASM({ if (navigator.vibrate) navigator.vibrate($0); }, static_cast<int>(seconds * 1000));
#else
    (void)seconds;
#endif
}

void Application::SetSleepTimeout(int value) {
    g_sleepTimeout = value;
#if defined(__EMSCRIPTEN__)
    // The page holds a screen wake lock while the game asks never to sleep.
    EM_ASM({ if (Module.coachwayKeepAwake) Module.coachwayKeepAwake($0 == -1); }, value);
#endif
    // SDL's screen saver calls need the video subsystem; before it is up the value is only stored.
    // SDL has just on and off here, so a timeout in seconds acts like -2.
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        if (value == -1)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
    }
}
int Application::sleepTimeout() {
    return g_sleepTimeout;
}

void Application::PersistentDataChanged() {
#if defined(__EMSCRIPTEN__)
    // May come on any frame; the page batches the copies (see web/page/coachway-page.js).
    EM_ASM({ if (Module.coachwaySyncStore) Module.coachwaySyncStore(); });
#endif
}

const std::string& Application::persistentDataProblem() {
    return g_dataProblem;
}
void Application::SetPersistentDataProblem(const std::string& problem) {
    g_dataProblem = problem;
}

#if defined(__EMSCRIPTEN__)
// The page's word on each copy of the data folder to IndexedDB: null when it was kept.
extern "C" EMSCRIPTEN_KEEPALIVE void coachway_persistent_data_kept(const char* problem) {
    // Null turns into an empty string, so a copy that succeeds clears the problem left by an
    // earlier failure.
    Application::SetPersistentDataProblem(problem ? problem : "");
}
#endif

const std::string& Application::persistentDataPath() {
    return g_dataPath;
}
void Application::SetPersistentDataPath(const std::string& path) {
    g_dataPath = path;
}
void Application::SetIdentity(const std::string& identifier, const std::string& version) {
    g_identifier = identifier;
    g_version = version;
}

}  // namespace engine
