/*
 * Turns the command line into one result: options ready to use, or text and an exit code for a run
 * that ends at once. CLI11 writes plain values straight into the options, while those needing a
 * finer rule wait in Unchecked. Two checking passes then compare options with one another and copy
 * accepted values across. They must follow the parse, because they read flags it sets. Nothing is
 * printed here: help, version text and refusals travel back in the result.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace app {

namespace {
// Whole decimal text only: no sign, no spaces, no trailing characters, no overflow.
template <typename T>
std::optional<T> ParseWhole(std::string_view text) {
    T v{};
    const char* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, v);
    // The empty test comes before front(), which is undefined on an empty view. The minus test
    // matters for signed T, as from_chars would accept "-5" for an int. Overflow shows up in ec,
    // and "12x" parses as 12 but leaves p short of end.
    if (text.empty() || text.front() == '-' || text.front() == '+' || ec != std::errc() || p != end)
        return std::nullopt;
    return v;
}
}  // namespace

// A variable that is set but empty counts as unset. With neither variable usable, the folder is
// relative to the working directory. The path is only composed here, not created.
std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/coachway";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/coachway";
    return "coachway-data";
}

namespace {
// What the command line gives as text or as a count to be checked once it is parsed.
struct Unchecked {
    // Kept as text so ParseWhole, not CLI11's own number conversion, decides what is accepted, and
    // so a refusal can quote what was typed.
    std::string frames, seed, size, repeat, input;
    double seconds = 0, monkey = 0;
    // These point at options owned by the CLI::App, so they are good only while it lives. Their
    // count() tells an option that was given from one left at its initial value.
    CLI::Option *framesOpt = nullptr, *secondsOpt = nullptr, *seedOpt = nullptr, *dataDirOpt = nullptr,
                *repeatOpt = nullptr, *monkeyOpt = nullptr;
};

// Every option with its help text; plain values go straight into `o`, the rest into `u`.
void DeclareOptions(CLI::App& cli, AppOptions& o, Unchecked& u) {
    cli.set_version_flag("--version", std::string("coachway ") + COACHWAY_VERSION);
    cli.add_flag("--headless", o.headless, "Run without a window or sound card, at a fixed 1/60 s per frame");
    u.framesOpt = cli.add_option("--frames", u.frames, "Stop after N frames");
    u.secondsOpt = cli.add_option("--seconds", u.seconds, "Stop after S seconds of unscaled time")
                       ->check(CLI::PositiveNumber);
    u.seedOpt = cli.add_option("--seed", u.seed, "Seed of the random generator (default: from the clock)");
    u.dataDirOpt = cli.add_option("--data-dir", o.dataDir, "Folder for everything the game keeps");
    cli.add_option("--scene", o.scene, "First scene");
    cli.add_option("--report", o.reportPath, "Write a JSON report of the run to FILE on exit");
    cli.add_option("--size", u.size, "Window size as WxH (default 1280x720)");
    cli.add_flag(
        "--autopilot", o.autopilot,
        "Drive the stored route by itself; headless, exit 0 once the route is done and the menu loads, "
        "1 if it is not done in time");
    u.repeatOpt = cli.add_option(
        "--repeat", u.repeat,
        "With --autopilot --headless: drive N routes in a row in one process, back through the menu "
        "between them; the report lists each route's objects, sequences and memory");
    cli.add_option("--ads", o.ads,
                   "Advertisement outcomes in headless runs: watch, skip or none (no service)")
        ->check(CLI::IsMember({"watch", "skip", "none"}));
    cli.add_option(
           "--remote-config", o.remoteConfig,
           "Fetch the remote configuration from URL/<environment>.json (http://, https:// or file://) "
           "instead of the address in assets/app.json")
        ->check(
            [](const std::string& url) {
                for (const char* scheme : {"http://", "https://", "file://"})
                    if (url.rfind(scheme, 0) == 0) return std::string();
                return std::string("expected an http://, https:// or file:// address");
            },
            "URL");
    cli.add_option("--input", u.input,
                   "How the showroom camera is turned: mouse (desktop default) or touch (drag and pinch)")
        ->check(CLI::IsMember({"mouse", "touch"}));
    cli.add_option(
        "--script", o.scriptPath,
        "Play a FILE of actions (wait, scene, click, hold, drag, key, type, expect, shot, tap, swipe) as a "
        "player would; exit 1 naming the line when one fails");
    u.monkeyOpt =
        cli.add_option("--monkey", u.monkey,
                       "A random player touches, drags and presses keys for SECONDS (seeded by --seed), "
                       "checking the wallet and the log as it goes; exit 1 naming the first broken rule")
            ->check(CLI::PositiveNumber);
    cli.add_flag(
        "--list-ui", o.listUi,
        "Print the name path of every widget of the scene's canvases after the first frame, then exit");
    cli.add_option("--screenshot", o.screenshotPath,
                   "Write the last frame as a PNG FILE on exit (needs a window)");
    cli.add_option("--audio-out", o.audioOut,
                   "Record the whole mix, in step with the game clock, to a 16-bit WAV FILE written on exit");
    // A vector option would otherwise keep taking the arguments after its first value. With extra
    // arguments off, each --set takes exactly one, and repeats add up in order.
    cli.add_option("--set", o.prefSets, "Store KEY=VALUE before the first scene starts (repeatable)")
        ->allow_extra_args(false);
    cli.add_option("--get", o.prefGets,
                   "Print the stored value of KEY, or its default, and exit (repeatable)")
        ->allow_extra_args(false);
}

// The limits: frames, seconds, seed, routes in a row and the random player's time. The line
// that refuses the run, or nothing.
std::optional<std::string> CheckLimits(const Unchecked& u, AppOptions& o) {
    // Accepted values are copied into the options as the checks go, so after a refusal the options
    // may be partly filled; exitNow has to be looked at first.
    if (u.framesOpt->count()) {
        const auto n = ParseWhole<uint64_t>(u.frames);
        if (!n || *n == 0) return "--frames: expected a whole number from 1 to 2^64-1, got \"" + u.frames + "\"";
        o.frames = n;
    }
    if (u.secondsOpt->count()) {
        // NaN passes a "positive" check and would never be reached; infinity never ends either.
        if (!std::isfinite(u.seconds)) return "--seconds: expected a finite number of seconds";
        o.seconds = u.seconds;
    }
    if (u.seedOpt->count()) {
        const auto n = ParseWhole<uint64_t>(u.seed);
        if (!n) return "--seed: expected a whole number from 0 to 2^64-1, got \"" + u.seed + "\"";
        o.seed = n;
    }
    if (u.repeatOpt->count()) {
        const auto n = ParseWhole<uint32_t>(u.repeat);
        // The null test must stay first, since the others dereference n. A number too large for 32
        // bits is already refused by ParseWhole.
        if (!n || *n == 0 || *n > 100000) return "--repeat: expected a number of routes from 1 to 100000";
        if (!o.autopilot || !o.headless) return "--repeat needs --autopilot and --headless";
        o.repeat = n;
    }
    if (u.monkeyOpt->count()) {
        if (!std::isfinite(u.monkey)) return "--monkey: expected a finite number of seconds";
        if (!o.scriptPath.empty() || o.autopilot || o.listUi)
            return "--monkey plays by itself: it cannot be used with --script, --autopilot or --list-ui";
        o.monkey = u.monkey;
    }
    return std::nullopt;
}

// The window and the data folder. The line that refuses the run, or nothing.
std::optional<std::string> CheckPlaces(const Unchecked& u, AppOptions& o) {
    // An empty folder later means "not given" and gets the default, so an explicit --data-dir ""
    // has to be refused here or it would silently use that default.
    if (u.dataDirOpt->count() && o.dataDir.empty()) return "--data-dir: the folder name is empty";
    if (!u.size.empty()) {
        const size_t x = u.size.find('x');
        const std::string_view size(u.size);
        // Without the npos guard, "720" would pass as 720x720: substr(0, npos) is the whole text,
        // and npos + 1 wraps to 0. The split is at the first x, so "800x600x2" leaves "600x2" as
        // the height, which ParseWhole refuses.
        const auto w = x == std::string::npos ? std::nullopt : ParseWhole<int>(size.substr(0, x));
        const auto h = x == std::string::npos ? std::nullopt : ParseWhole<int>(size.substr(x + 1));
        if (!w || !h || *w < 64 || *h < 64 || *w > 16384 || *h > 16384)
            return "--size: expected WxH with each side from 64 to 16384, got \"" + u.size + "\"";
        o.width = *w;
        o.height = *h;
    }
    // A headless run draws no pixels; better said now than after the whole run.
    if (o.headless && !o.screenshotPath.empty())
        return "--screenshot needs a window; it cannot be used with --headless";
    return std::nullopt;
}
}  // namespace

// In steps: the options declared, the command line parsed (help, version and what CLI11
// refuses end here), the values it left as text checked, the data folder defaulted.
ParseResult ParseCommandLine(int argc, const char* const* argv) {
    ParseResult result;
    AppOptions& o = result.options;
    CLI::App cli{"Coachway: drive a bus between towns and serve every stand.", "coachway"};
    Unchecked u;
    // CLI11 keeps references to the fields of o and u and fills them during parse, so both must
    // outlive that call.
    DeclareOptions(cli, o, u);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        std::ostringstream out, err;
        // exit() writes into the two string streams instead of the console. Its various nonzero
        // codes are folded into 2, the same code the checks below use.
        result.exitCode = cli.exit(e, out, err);
        // CLI11 returns 0 for --help and --version, which print to out.
        if (result.exitCode != 0) result.exitCode = 2;
        result.output = out.str() + err.str();
        result.exitNow = true;
        return result;
    }
    if (!u.input.empty()) o.touchInput = u.input == "touch";
    // Only the first refusal is reported; the second pass is skipped once the first has failed.
    std::optional<std::string> refusal = CheckLimits(u, o);
    if (!refusal) refusal = CheckPlaces(u, o);
    if (refusal) {
        result.exitNow = true;
        result.exitCode = 2;
        result.output = *refusal + "\n";
        return result;
    }
    if (o.dataDir.empty()) o.dataDir = DefaultDataDir();
    return result;
}

}  // namespace app
