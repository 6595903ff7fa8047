// ConfigSetting over a real loopback server: the ad switch and the update pop-up from the
// served values, the kept values (or the defaults) on every fault, the handler once per
// fetch, frames coming all the while, and nothing done once the component is gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>

#include "RemoteConfigFixture.h"
#include "game/PrefManager.h"
#include "services/remoteconfig/KeptConfig.h"
#include "support/LogCapture.h"
#include "support/LoopbackHttp.h"
#include "support/TempDir.h"

using testing_support::FrontendRun;

namespace {

// These are complete log lines, the trailing space included, because Count compares them by
// equality. The tests read them as the trace of the handler: the first goes to the error log when
// the pop-up is due, the second to the info log when it is not.
const std::string kUpgrade = "Upgrade Game ";
const std::string kCool = "EveryThing Is Cool No need To upgrade Game";

// Counts lines equal to the given one, not lines that contain it, so a longer line that quotes the
// text is not taken for a run of the handler.
int Count(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

// Splits the alternatives at each bar and succeeds on the first one found in the error log. With
// "SSL|Timeout" it looks for "SSL" from 0 to the bar at 3, then sets start to 4, finds no further
// bar and looks for "Timeout".
bool HasAnyError(const testing_support::LogCapture& log, const std::string& alternatives) {
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = alternatives.find('|', start);
        // For the last alternative bar is npos, and the huge length this gives is cut by substr to
        // what remains of the string.
        if (log.HasErrorContaining(alternatives.substr(start, bar - start))) return true;
        if (bar == std::string::npos) return false;
        start = bar + 1;
    }
}

// The body is copied into the handler, but the type is kept as a bare pointer, so it must outlive
// the server. String literals, as passed here, do.
void Serve(httplib::Server& http, const std::string& path, const std::string& body,
           const char* type = "application/json") {
    http.Get(path,
             [body, type](const httplib::Request&, httplib::Response& res) { res.set_content(body, type); });
}

// One server with a route per way a fetch can go wrong, and a few good documents.
class FaultServer {
public:
    // Registers the routes first and starts the server last, so no request can meet a half-filled
    // table. Each path ends in production.json, the name the service asks for under its base
    // address.
    FaultServer() {
        auto& http = server.http;
        // The body is a good document that turns ads off. If the status were ignored, the switch
        // would become false and the test that keeps it true would notice.
        http.Get("/status500/production.json", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content(R"({"AndroidShowAd": false})", "application/json");
        });
        Serve(http, "/html/production.json", "<html><body>Sign in to the hotel network</body></html>",
              "text/html");
        Serve(http, "/invalid/production.json", R"({"AndroidShowAd": tru)");
        Serve(http, "/array/production.json", R"([{"AndroidShowAd": false}])");
        // Well-formed JSON of a little over 1048576 bytes, so its size alone can be the ground for
        // refusing it.
        const std::string big = R"({"AndroidShowAd": false, "pad": ")" + std::string(1 << 20, 'x') + "\"}";
        Serve(http, "/big/production.json", big);
        // A chunked reply announces no length, so the limit has to be enforced on the bytes as
        // they arrive. The body is captured by value because the provider still runs after this
        // handler has returned.
        http.Get("/bigchunked/production.json", [big](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider(
                "application/json", [big](size_t offset, httplib::DataSink& sink) {
                    // The offset is the number of bytes already sent. Pieces of 16384 bytes go out
                    // until it reaches the size, the last one cut to what is left, and done() then
                    // ends the body.
                    if (offset >= big.size()) {
                        sink.done();
                        return true;
                    }
                    return sink.write(big.data() + offset, std::min<size_t>(16384, big.size() - offset));
                });
        });
        // This body never ends by itself. Bytes keep trickling in, so a client that waits only for
        // silence would not give up; a limit on the whole transfer is needed.
        http.Get("/slow/production.json", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/json", [this](size_t, httplib::DataSink& sink) {
                if (!sink.write("{", 1)) return false;  // one byte a second
                // Twenty naps of 50 ms make up the second, and the flag is looked at between them,
                // so shutdown waits for about one nap and not for the full second.
                for (int i = 0; i < 20 && !stopping; ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                // Returning false cancels the response, which lets the server's thread finish once
                // the fixture is going away.
                return !stopping.load();
            });
        });
        http.Get("/loop/production.json", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/loop/production.json");
        });
        http.Get("/tofile/production.json", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/hostname");
        });
        Serve(http, "/ok/production.json", R"({"AndroidShowAd": false, "AndroidVersion": "0.1"})");
        // Neither value has its proper type here, while the next document has one good value and
        // one bad. The first counts as a failed fetch, the second as a success with one default.
        Serve(http, "/wrongtypes/production.json", R"({"AndroidShowAd": "yes", "AndroidVersion": 2})");
        Serve(http, "/onegood/production.json", R"({"AndroidShowAd": true, "AndroidVersion": 2})");
        Serve(http, "/newer/production.json", R"({"AndroidShowAd": true, "AndroidVersion": "1.2.4"})");
        Serve(http, "/same/production.json", R"({"AndroidShowAd": true, "AndroidVersion": "1.2.3"})");
        Serve(http, "/unparsable/production.json", R"({"AndroidShowAd": true, "AndroidVersion": "1.a"})");
        server.Start();
    }
    ~FaultServer() {
        // The flag must be set before Stop, or a slow response still in progress would go on
        // feeding its client while the server tries to shut down.
        stopping = true;
        server.Stop();
    }
    // Gives the base address that the settings take, without the file name.
    std::string at(const std::string& path) const { return server.base() + path; }

    testing_support::LoopbackServer server;
    // Atomic because the test's thread sets it while a server thread reads it in the slow route.
    std::atomic<bool> stopping{false};
};

// Opens the preference store in memory for one scope. Declare it before the FrontendRun, as the
// tests do: locals are destroyed in reverse order, so the store then outlives the components that
// write to it.
struct Prefs {
    Prefs() { engine::PlayerPrefs::OpenInMemory(); }
    ~Prefs() { engine::PlayerPrefs::Close(); }
};

services::RemoteConfigSettings Settings(const std::string& base, const std::string& kept) {
    return {base, kept, testing_support::QuickLimits()};
}

}  // namespace

TEST(ConfigSetting, EveryFaultLeavesTheKeptValuesCallsTheHandlerOnceAndFramesKeepComing) {
    FaultServer faults;
    testing_support::StalledListener stalled;
    const std::string refused = "http://127.0.0.1:" + std::to_string(testing_support::RefusingPort());
    const struct {
        const char* name;
        std::string base;
        const char* reason;  // in the log line of the failed fetch; "a|b" for either
        bool slow;           // takes one of the timeouts (0.4 s or 1.5 s) to fail
    } cases[] = {
        {"refused connection", refused, "connect", false},
        {"connect timeout", "http://127.0.0.1:" + std::to_string(stalled.port()), "Timeout", true},
        {"one byte a second", faults.at("/slow"), "Timeout", true},
        {"status 500", faults.at("/status500"), "HTTP status 500", false},
        {"status 404", faults.at("/absent"), "HTTP status 404", false},
        {"HTML body", faults.at("/html"), "not JSON", false},
        {"invalid JSON", faults.at("/invalid"), "not JSON", false},
        {"JSON array", faults.at("/array"), "not a JSON object", false},
        {"1 MiB body", faults.at("/big"), "larger than 65536 bytes", false},
        {"1 MiB body without a length", faults.at("/bigchunked"), "larger than 65536 bytes", false},
        {"redirect loop", faults.at("/loop"), "redirects", false},
        {"redirect to file://", faults.at("/tofile"), "protocol", false},
        // The server may wait for a request line that the handshake never sends.
        {"https to a plain port", "https://127.0.0.1:" + std::to_string(faults.server.port()) + "/ok",
         "SSL|Timeout", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir dir;
        const std::string kept = dir.str() + "/remote-config.json";
        // Chosen to be visible: version 9.0 is above the installed 1.2.3, so the pop-up must show,
        // and the ad switch is true where the refused documents say false or the defaults would.
        const nlohmann::json keptConfig = {{"AndroidShowAd", true}, {"AndroidVersion", "9.0"}};
        // The record names the address this run is going to ask, so the kept values belong to the
        // same source as the failing fetch.
        ASSERT_TRUE(services::SaveKeptConfig(kept, {c.base + "/production.json", "", keptConfig}));
        Prefs prefs;
        testing_support::LogCapture log;
        FrontendRun run(Settings(c.base, kept));
        game::ConfigSetting* config = run.Spawn();
        run.RunUntilFetched(1);

        EXPECT_EQ(run.service.fetchesCompleted(), 1);
        EXPECT_EQ(Count(log.errors, kUpgrade), 1);  // the handler ran once, on the kept values
        EXPECT_EQ(Count(log.infos, kCool), 0);
        EXPECT_TRUE(log.HasErrorContaining("remote configuration fetch failed"));
        EXPECT_TRUE(HasAnyError(log, c.reason)) << (log.errors.empty() ? "" : log.errors.front());
        EXPECT_TRUE(run.PopUpShown());
        EXPECT_TRUE(game::PrefManager::IsShowAd());
        EXPECT_EQ(config->versionCode, "9.0");
        EXPECT_EQ(run.service.source(), services::ConfigSource::Kept);
        // A failed fetch must not rewrite or remove the file either, or the next run would have
        // nothing to fall back on.
        EXPECT_EQ(services::LoadKeptConfig(kept)->config, keptConfig);
        // The main thread never waited on the network: no frame took as long as the shortest
        // timeout, and frames went on all the while a slow fetch was waiting.
        EXPECT_LT(run.longestFrame, std::chrono::milliseconds(300));
        // A quick failure may be over within a few frames, so the count is checked just for the
        // cases sure to wait for a timeout. The https case may end either way and is left out.
        if (c.slow) {
            EXPECT_GT(run.framesUntilFetched, 20);
        }
    }
}

TEST(ConfigSetting, WithNothingKeptAFailedFetchAppliesTheDefaults) {
    Prefs prefs;
    // Starts as the opposite of the default, so that the false expected below proves that the
    // defaults were applied.
    game::PrefManager::SetIsShowAd(true);
    testing_support::LogCapture log;
    FrontendRun run(Settings("http://127.0.0.1:" + std::to_string(testing_support::RefusingPort()), ""));
    // The argument spawns the pop-up shown. Default version 0.0.0 is below the installed 1.2.3, so
    // the handler has to hide it.
    game::ConfigSetting* config = run.Spawn(true);
    EXPECT_EQ(config->versionCode, "");  // until the first fetch completes
    EXPECT_TRUE(run.PopUpShown());       // as authored until then
    run.RunUntilFetched(1);
    EXPECT_FALSE(game::PrefManager::IsShowAd());
    EXPECT_EQ(config->versionCode, "0.0.0");
    EXPECT_FALSE(run.PopUpShown());
    EXPECT_EQ(Count(log.infos, kCool), 1);
    EXPECT_EQ(run.service.source(), services::ConfigSource::Defaults);
}

TEST(ConfigSetting, ServedValuesDecideTheSwitchAndThePopUp) {
    FaultServer server;
    const struct {
        const char* path;
        bool showAd;
        const char* version;
        bool popUp;
        int upgrades, cools;
        // The initializer lets most rows leave the source out; the row that falls back to the
        // defaults names its own.
        services::ConfigSource source = services::ConfigSource::Network;
    } cases[] = {
        {"/newer", true, "1.2.4", true, 1, 0},     // higher third component than 1.2.3
        {"/same", true, "1.2.3", false, 0, 1},     // equal
        {"/ok", false, "0.1", false, 0, 1},        // lower
        {"/onegood", true, "0.0.0", false, 0, 1},  // a value of the wrong type reads as its default
        // No value of its kind at all: a failed fetch, and with nothing kept, the defaults.
        {"/wrongtypes", false, "0.0.0", false, 0, 1, services::ConfigSource::Defaults},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        testing_support::TempDir dir;
        Prefs prefs;
        testing_support::LogCapture log;
        FrontendRun run(Settings(server.at(c.path), dir.str() + "/remote-config.json"));
        // The pop-up starts in the state opposite to the expected one, so a handler that left it
        // alone would fail in each row.
        game::ConfigSetting* config = run.Spawn(!c.popUp);
        run.RunUntilFetched(1);
        EXPECT_EQ(game::PrefManager::IsShowAd(), c.showAd);
        EXPECT_EQ(config->versionCode, c.version);
        EXPECT_EQ(run.PopUpShown(), c.popUp);
        EXPECT_EQ(Count(log.errors, kUpgrade), c.upgrades);
        EXPECT_EQ(Count(log.infos, kCool), c.cools);
        EXPECT_EQ(run.service.source(), c.source);
    }
}

// Pins the order of work in the handler: the switch is stored and versionCode set before the
// versions are compared. "1.a" then fails in its second component, so neither outcome is logged
// and the pop-up is not touched.
TEST(ConfigSetting, AnUnparsableVersionStopsAfterTheAdSwitchIsStored) {
    FaultServer server;
    Prefs prefs;
    testing_support::LogCapture log;
    FrontendRun run(Settings(server.at("/unparsable"), ""));
    game::ConfigSetting* config = run.Spawn(true);
    run.RunUntilFetched(1);
    EXPECT_TRUE(game::PrefManager::IsShowAd());
    EXPECT_EQ(config->versionCode, "1.a");
    EXPECT_TRUE(run.PopUpShown());  // keeps its state
    EXPECT_EQ(Count(log.errors, kUpgrade), 0);
    EXPECT_EQ(Count(log.infos, kCool), 0);
    EXPECT_TRUE(log.HasErrorContaining("cannot compare the versions"));
}

TEST(ConfigSetting, AnInstalledVersionOfTwoComponentsIsOlderThanTheSameWithAThirdZero) {
    testing_support::TempDir dir;
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the service reads it.
    std::ofstream(dir.path() / "production.json") << R"({"AndroidVersion": "1.2.0"})";
    Prefs prefs;
    testing_support::LogCapture log;
    FrontendRun run(Settings("file://" + dir.str(), ""));
    // Replaces the installed version for this test, before Spawn and thus before any comparison. A
    // missing third component ranks below a zero, so 1.2 is older than 1.2.0 and the pop-up is
    // due.
    engine::Application::SetIdentity("com.coachway.game", "1.2");
    run.Spawn();
    run.RunUntilFetched(1);
    EXPECT_TRUE(run.PopUpShown());
    EXPECT_EQ(Count(log.errors, kUpgrade), 1);
}

// The first run fetches and keeps 1.2.4 with ads on. Its block then closes, which ends the run,
// the store and the server in that order, and the second run asks the same address in vain.
TEST(ConfigSetting, AShownPopUpAndTheSwitchComeBackInTheNextRunWithTheServerGone) {
    testing_support::TempDir dir;
    const std::string kept = dir.str() + "/remote-config.json";
    std::string base;
    {
        FaultServer server;
        base = server.at("/newer");
        Prefs prefs;
        FrontendRun run(Settings(base, kept));
        run.Spawn();
        run.RunUntilFetched(1);
        ASSERT_TRUE(run.PopUpShown());
        ASSERT_TRUE(game::PrefManager::IsShowAd());
    }
    // A fresh store, so the switch can only come from the kept document.
    Prefs prefs;
    testing_support::LogCapture log;
    FrontendRun run(Settings(base, kept));
    // Checked before any frame has run: the kept document is already the source once the service
    // exists, without waiting for the fetch to fail.
    EXPECT_EQ(run.service.source(), services::ConfigSource::Kept);
    game::ConfigSetting* config = run.Spawn();
    run.RunUntilFetched(1);
    EXPECT_TRUE(log.HasErrorContaining("remote configuration fetch failed"));
    EXPECT_TRUE(run.PopUpShown());
    EXPECT_TRUE(game::PrefManager::IsShowAd());
    EXPECT_EQ(config->versionCode, "1.2.4");
}

// The slow route holds the fetch open while the component is destroyed. The fetch then fails with
// nothing kept; a handler still running would turn the switch off, hide the pop-up and log the
// second line, so all three are checked.
TEST(ConfigSetting, AFetchCompletingAfterTheComponentIsGoneChangesNothing) {
    FaultServer server;
    Prefs prefs;
    game::PrefManager::SetIsShowAd(true);
    testing_support::LogCapture log;
    services::RemoteConfigSettings settings = Settings(server.at("/slow"), "");
    FrontendRun run(settings);
    game::ConfigSetting* config = run.Spawn(true);
    run.Frame();
    run.Frame();
    // The config pointer is not to be used after this statement, which is why the checks below
    // read the store, the pop-up and the log.
    engine::GameObject::Destroy(&config->gameObject());
    run.RunUntilFetched(1);
    EXPECT_EQ(run.service.fetchesCompleted(), 1);
    EXPECT_TRUE(game::PrefManager::IsShowAd());
    EXPECT_TRUE(run.PopUpShown());
    EXPECT_EQ(Count(log.errors, kUpgrade), 0);
    EXPECT_EQ(Count(log.infos, kCool), 0);
}

// Server text that would forge a log line or drive the terminal is escaped and cut.
TEST(ConfigSetting, AnUnparsableVersionIsLoggedEscapedAndCut) {
    testing_support::TempDir dir;
    const std::string version =
        "1.0\n[info] EveryThing Is Cool No need To upgrade Game\x1b[2J" + std::string(5000, 'v');
    // dump() writes the newline and the escape character as JSON escapes, so the file is valid and
    // the parser gives the raw characters back to the code under test.
    std::ofstream(dir.path() / "production.json") << nlohmann::json{{"AndroidVersion", version}}.dump();
    Prefs prefs;
    testing_support::LogCapture log;
    FrontendRun run(Settings("file://" + dir.str(), ""));
    run.Spawn();
    run.RunUntilFetched(1);
    // An assertion that stops the test, since the loop below would pass without checking anything
    // if no error had been logged.
    ASSERT_TRUE(log.HasErrorContaining("cannot compare the versions"));
    for (const std::string& line : log.errors) {
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        EXPECT_EQ(line.find('\x1b'), std::string::npos) << line;
        EXPECT_LT(line.size(), 400u);
    }
    EXPECT_EQ(Count(log.infos, kCool), 0);
}

// A document that gives neither value in its kind is a failed fetch: the kept one stays.
TEST(ConfigSetting, ADocumentOfWrongTypesLeavesTheKeptOne) {
    const char* documents[] = {
        R"({"AndroidShowAd": "yes", "AndroidVersion": 3})",
        R"({"androidshowad": true})",
        R"({})",
    };
    for (const char* document : documents) {
        testing_support::TempDir dir;
        std::ofstream(dir.path() / "production.json") << document;
        const std::string kept = dir.str() + "/remote-config.json";
        // The kept version 0.1 differs from the default 0.0.0, so versionCode shows which of the
        // two was used after the refusal.
        ASSERT_TRUE(services::SaveKeptConfig(kept, {"file://" + dir.str() + "/production.json",
                                                    "",
                                                    {{"AndroidShowAd", true}, {"AndroidVersion", "0.1"}}}));
        Prefs prefs;
        testing_support::LogCapture log;
        {
            // The run ends with this block, so the file is read back after the service is gone and
            // a write made during shutdown would be seen too.
            FrontendRun run(Settings("file://" + dir.str(), kept));
            game::ConfigSetting* config = run.Spawn();
            run.RunUntilFetched(1);
            EXPECT_TRUE(game::PrefManager::IsShowAd()) << document;
            EXPECT_EQ(config->versionCode, "0.1") << document;
            EXPECT_EQ(run.service.source(), services::ConfigSource::Kept) << document;
            EXPECT_TRUE(log.HasErrorContaining("no usable value")) << document;
        }
        const auto again = services::LoadKeptConfig(kept);
        // Must stop here on failure, because the next line dereferences the result.
        ASSERT_TRUE(again) << document;
        EXPECT_EQ(again->config["AndroidShowAd"], true) << document;
    }
}
