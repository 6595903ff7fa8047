// The game started on a copy of its data files with one file damaged. A file the game cannot
// run without (the routes, the catalogue, a screen) stops the run with exit 1 and one line
// naming the file and the field; a file with a fallback runs on it (exit 0, one line). Either
// way the store keeps the player's values.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "support/RunGame.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Meant for intact files: parse throws on a missing or malformed one, which fails the test before
// the game starts.
json Read(const fs::path& p) {
    std::ifstream in(p);
    return json::parse(in);
}
void Write(const fs::path& p, const json& j) {
    // The temporary stream closes at the end of the statement, so the whole file is written before
    // the game is started on it.
    std::ofstream(p) << j.dump();
}
// Writes the text untouched, which lets a case store something that is not JSON at all.
void WriteText(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// A layout nested `depth` nodes deep.
std::string NestedLayout(int depth) {
    // Built as text, so the test itself never holds or walks so deep a tree. A depth of 2 gives
    // the root, an N inside it and an N inside that, each with its own closing "]}"; the root's is
    // added last.
    std::string s = R"({"name": "Deep", "kind": "canvas", "children": [)";
    for (int i = 0; i < depth; ++i) s += R"({"name": "N", "children": [)";
    for (int i = 0; i < depth; ++i) s += "]}";
    return s + "]}";
}

// The first node named `name` anywhere in a layout.
json* FindNode(json& j, const std::string& name) {
    // The object check must come first, because value() throws on other kinds. The pointer
    // returned leads into the caller's document, so a change made through it is what Write then
    // saves.
    if (j.is_object() && j.value("name", "") == name) return &j;
    // Only containers are entered: iterating over a string or number yields that same value once,
    // and the search would recurse without end.
    if (j.is_object() || j.is_array())
        for (auto& child : j)
            if (json* found = FindNode(child, name)) return found;
    // The callers dereference the result directly, so a name they pass must exist in the layout
    // they read.
    return nullptr;
}

// One row of the table: a change made to a private copy of the assets, and what the run on it must
// give. An empty inLine skips the search for an error line, and extra adds arguments, such as a
// scene, to the run.
struct Damage {
    const char* what;
    std::function<void(const fs::path& assets)> damage;
    int exitCode;
    std::vector<const char*> inLine;  // all in one error line
    std::vector<std::string> extra = {};
};

// Runs the game on `assets` with the data folder `data`.
testing_support::GameRun RunOn(const fs::path& assets, const std::string& data,
                               std::vector<std::string> extra, const std::string& scratch) {
    ::setenv("COACHWAY_ASSET_DIR", assets.c_str(), 1);
    std::vector<std::string> args = {"--headless", "--frames", "300", "--data-dir", data};
    args.insert(args.end(), extra.begin(), extra.end());
    // The run sits between setting and unsetting the variable, so the runs that store and read
    // back the player's values do not get the damaged folder through it.
    auto run = testing_support::RunGameCapturing(args, scratch);
    ::unsetenv("COACHWAY_ASSET_DIR");
    return run;
}

// Keeps the lines that begin with "[error]", so "[error] a\n[info] b\n[error] c" gives the first
// and the third. Lines about the remote configuration are dropped, so they do not count against
// the one line a case allows.
std::vector<std::string> ErrorLines(const std::string& err) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < err.size()) {
        std::size_t end = err.find('\n', start);
        // A last line without a newline still counts; start then moves past the end and the loop
        // stops.
        if (end == std::string::npos) end = err.size();
        const std::string line = err.substr(start, end - start);
        if (line.rfind("[error]", 0) == 0 && line.find("remote configuration") == std::string::npos)
            lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

TEST(DamagedDataRun, EachDamagedFileIsOneLineAndLeavesTheStoreAsItWas) {
    const Damage cases[] = {
        {"routes: map not an object",
         [](const fs::path& a) {
             // Read, changed and written back, the file stays valid JSON, so the refusal must come
             // from the field's kind and not from parsing.
             json r = Read(a / "routes.json");
             r["map"] = 5;
             Write(a / "routes.json", r);
         },
         1,
         {"routes.json", "map"}},
        {"routes: map.pinAt not a number",
         [](const fs::path& a) {
             json r = Read(a / "routes.json");
             r["map"]["pinAt"] = "middle";
             Write(a / "routes.json", r);
         },
         1,
         {"routes.json", "map.pinAt"}},
        {"routes: a directory",
         [](const fs::path& a) {
             // The file has to go first, since a directory cannot be created under a name already
             // taken by a file.
             fs::remove(a / "routes.json");
             fs::create_directory(a / "routes.json");
         },
         1,
         {"routes.json", "not a regular file"}},
        {"catalogue: not JSON",
         [](const fs::path& a) { WriteText(a / "vehicles.json", "{\"buses\": [ {"); },
         1,
         {"vehicles.json", "not valid JSON"}},
        {"catalogue: a value of the wrong kind",
         [](const fs::path& a) {
             json v = Read(a / "vehicles.json");
             // Indices count from 0, so this is the fourth bus, and the error must give the same
             // path, buses[3].mass.
             v["buses"][3]["mass"] = "heavy";
             Write(a / "vehicles.json", v);
         },
         1,
         {"vehicles.json", "buses[3].mass"}},
        {"menu: 20,000 nested nodes",
         [](const fs::path& a) { WriteText(a / "ui" / "menu.json", NestedLayout(20000)); },
         1,
         {"menu.json", "nested deeper"}},
        {"hud: 100,000 nested nodes",
         [](const fs::path& a) { WriteText(a / "ui" / "hud.json", NestedLayout(100000)); },
         1,
         {"hud.json", "nested deeper"}},
        {"hud: a handler the screen does not have",
         [](const fs::path& a) {
             // This row names no scene, so the bad handler must be refused on a default start; the
             // next row starts on the route, where the binding is needed.
             json h = Read(a / "ui" / "hud.json");
             (*FindNode(h, "ContinueBtn"))["onClick"] = "gm.NoSuchHandler";
             Write(a / "ui" / "hud.json", h);
         },
         1,
         {"hud.json", "gm.NoSuchHandler"}},
        {"hud: a widget the route binds is missing",
         [](const fs::path& a) {
             // The new name does not contain "ContinueBtn", so a match in the error line can only
             // be the name that was looked for.
             json h = Read(a / "ui" / "hud.json");
             (*FindNode(h, "ContinueBtn"))["name"] = "ContinueButton";
             Write(a / "ui" / "hud.json", h);
         },
         1,
         {"hud.json", "ContinueBtn"},
         {"--scene", "GamePlay"}},
        {"splash: missing",
         [](const fs::path& a) { fs::remove(a / "ui" / "splash.json"); },
         1,
         {"splash.json"}},
        // Fallbacks: the game plays on them.
        {"settings: a slider's range is not numbers",
         [](const fs::path& a) {
             json s = Read(a / "ui" / "settings.json");
             // Points into s, so both edits are in the document when it is written. Only "min" is
             // required in the error line.
             json* slider = FindNode(s, "SteerSensSlider");
             (*slider)["min"] = "low";
             (*slider)["max"] = "high";
             Write(a / "ui" / "settings.json", s);
         },
         0,
         {"settings.json", "min"},
         {"--scene", "GamePlay"}},
        {"app settings: not JSON (the built-in addresses)",
         [](const fs::path& a) { WriteText(a / "app.json", "[["); },
         0,
         {"app.json"}},
        {"showroom: a million lamps (the built-in count)",
         [](const fs::path& a) {
             json s = Read(a / "showroom.json");
             // Taken literally, 1e6 rows of 1e6 columns would be 10^12 lamps. The width of 1e39 is
             // a finite double but lies beyond the range of a float, about 3.4e38.
             s["ceilingLamps"]["rows"] = 1e6;
             s["ceilingLamps"]["columns"] = 1e6;
             s["room"]["width"] = 1e39;
             Write(a / "showroom.json", s);
         },
         0,
         {}},
        {"audio: not JSON (a silent game)",
         [](const fs::path& a) { WriteText(a / "audio.json", "{"); },
         0,
         {"audio.json"}},
    };
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TempDir dir;
        // Each case gets its own copy of the assets, so no damage carries over or reaches the
        // originals. The player's data lies beside the copy, out of reach of the damage.
        const fs::path assets = dir.path() / "assets";
        fs::copy(COACHWAY_ASSET_DIR, assets, fs::copy_options::recursive);
        const std::string data = dir.str() + "/data";
        // The player's own values, stored with the data intact.
        auto seeded = testing_support::RunGameCapturing(
            {"--headless", "--frames", "1", "--data-dir", data, "--set", "PlayerSelectedCar=3", "--set",
             "IsCarPurchasedOrUnlocked3=1", "--set", "SettingSteeringSensitivity=2.5", "--set",
             "PlayerLocalMoney=777"},
            dir.str());
        // Without the stored values the final comparison means nothing, so a failure here ends the
        // whole test, not just this case.
        ASSERT_EQ(seeded.exitCode, 0) << seeded.err;
        c.damage(assets);
        const auto run = RunOn(assets, data, c.extra, dir.str());
        // Error output is cut to 2000 characters in messages, in case a damaged file makes the
        // game print a great deal.
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.substr(0, 2000);
        const auto errors = ErrorLines(run.err);
        if (!c.inLine.empty()) {
            EXPECT_FALSE(errors.empty()) << run.err.substr(0, 2000);
            // All the parts must appear in a single line: "routes.json" in one and "map.pinAt" in
            // another does not count.
            bool named = false;
            for (const std::string& line : errors) {
                bool all = true;
                for (const char* part : c.inLine) all = all && line.find(part) != std::string::npos;
                named = named || all;
            }
            EXPECT_TRUE(named) << run.err.substr(0, 2000);
        }
        // Exactly one line is required only when the game stops. For a run on a fallback this test
        // sets no upper limit on their number.
        if (c.exitCode != 0) {
            EXPECT_EQ(errors.size(), 1u) << run.err.substr(0, 2000);
        }
        // Keeps an error from quoting a damaged file at length.
        for (const std::string& line : errors) EXPECT_LT(line.size(), 500u) << line.substr(0, 500);
        // Reads the values back through the game itself, after the damaged run. They print one per
        // line in the order asked for, which the expected text relies on.
        auto stored =
            testing_support::RunGameCapturing({"--data-dir", data, "--get", "PlayerSelectedCar", "--get",
                                               "SettingSteeringSensitivity", "--get", "PlayerLocalMoney"},
                                              dir.str());
        EXPECT_EQ(stored.out, "3\n2.5\n777\n");
    }
}

// An installed or moved game reads every data file from its own assets, the splash included.
TEST(DamagedDataRun, TheSplashScreenComesFromTheGamesAssets) {
    testing_support::TempDir dir;
    const fs::path assets = dir.path() / "assets";
    fs::copy(COACHWAY_ASSET_DIR, assets, fs::copy_options::recursive);
    // A child with a made-up name marks this copy of the splash, so finding it in the listing
    // shows which folder was read.
    json splash = Read(assets / "ui" / "splash.json");
    (*FindNode(splash, "progressText"))["children"] =
        json::array({{{"name", "FromTheseAssets"}, {"kind", "empty"}}});
    Write(assets / "ui" / "splash.json", splash);
    const auto run = RunOn(assets, dir.str() + "/data", {"--list-ui"}, dir.str());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The newline in the search text makes the marker the end of a listed path, not the middle of
    // a longer one.
    EXPECT_NE(run.out.find("progressText/FromTheseAssets\n"), std::string::npos) << run.out;
}

// A text far longer than any screen shows is cut once, at load, with one line.
TEST(DamagedDataRun, AHugeTextInAScreenIsCutWithOneLine) {
    testing_support::TempDir dir;
    const fs::path assets = dir.path() / "assets";
    fs::copy(COACHWAY_ASSET_DIR, assets, fs::copy_options::recursive);
    // The text put in is 1,048,576 bytes, 256 times the 4096 the message gives as the limit.
    json splash = Read(assets / "ui" / "splash.json");
    (*FindNode(splash, "progressText"))["text"] = std::string(1024 * 1024, 'W');
    Write(assets / "ui" / "splash.json", splash);
    const auto run = RunOn(assets, dir.str() + "/data", {}, dir.str());
    EXPECT_EQ(run.exitCode, 0) << run.err.substr(0, 2000);
    const auto errors = ErrorLines(run.err);
    // The run lasts 300 frames, so a cut repeated while drawing would show up here as more than
    // one line. It is an ASSERT because errors[0] is read next.
    ASSERT_EQ(errors.size(), 1u) << run.err.substr(0, 2000);
    EXPECT_NE(errors[0].find("splash.json"), std::string::npos);
    EXPECT_NE(errors[0].find("longer than 4096 bytes; cut"), std::string::npos) << errors[0];
}

}  // namespace
