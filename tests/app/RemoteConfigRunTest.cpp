// The remote configuration over real headless runs: a served switch and a newer version show
// the update pop-up and turn the ads on, and the next run with the server gone does the same
// from the kept document; the report says where the values came from.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "support/LoopbackHttp.h"
#include "support/RunGame.h"
#include "support/TempDir.h"

namespace {
nlohmann::json RunMenu(const testing_support::TempDir& dir, const std::string& address,
                       std::vector<std::string> extra = {}) {
    // Headless frames take well under a millisecond: enough of them for the fetch's thread to
    // finish on a loaded machine.
    std::vector<std::string> args = {"--headless", "--frames", "2400", "--data-dir", dir.str() + "/data"};
    if (!address.empty()) {
        args.push_back("--remote-config");
        args.push_back(address);
    }
    args.insert(args.end(), extra.begin(), extra.end());
    auto run = testing_support::RunGame(args, dir.str() + "/report.json");
    EXPECT_EQ(run.exitCode, 0);
    return run.report;
}
}  // namespace

TEST(RemoteConfigRun, ServedValuesHoldInTheNextRunWithTheServerGone) {
    testing_support::TempDir dir;
    std::string address;
    {
        testing_support::LoopbackServer server;
        server.http.Get("/production.json", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"AndroidShowAd": true, "AndroidVersion": "99.0"})", "application/json");
        });
        server.Start();
        address = server.base();
        const auto report = RunMenu(dir, address);
        EXPECT_EQ(report["remoteConfig"],
                  (nlohmann::json{{"source", "network"}, {"showAd", true}, {"version", "99.0"}}));
        EXPECT_EQ(report["updatePopUpShown"], true);
        EXPECT_EQ(report["urlsOpened"], nlohmann::json::array());
    }
    // The switch is stored off here, so only the kept document can turn it on again.
    const auto report = RunMenu(dir, address, {"--set", "IsShowAd=0"});
    EXPECT_EQ(report["remoteConfig"],
              (nlohmann::json{{"source", "kept"}, {"showAd", true}, {"version", "99.0"}}));
    EXPECT_EQ(report["updatePopUpShown"], true);
}

TEST(RemoteConfigRun, AFileAddressServesPlayTestsAndNoAddressMeansTheDefaults) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir.path() / "config");
    std::ofstream(dir.path() / "config" / "production.json")
        << R"({"AndroidShowAd": true, "AndroidVersion": "0.0.1"})";
    auto report = RunMenu(dir, "file://" + dir.str() + "/config");
    EXPECT_EQ(report["remoteConfig"],
              (nlohmann::json{{"source", "network"}, {"showAd", true}, {"version", "0.0.1"}}));
    EXPECT_EQ(report["updatePopUpShown"], false);

    testing_support::TempDir fresh;
    report = RunMenu(fresh, "");  // assets/app.json names no address
    EXPECT_EQ(report["remoteConfig"],
              (nlohmann::json{{"source", "defaults"}, {"showAd", false}, {"version", "0.0.0"}}));
}

TEST(RemoteConfigRun, OnlyHttpHttpsAndFileAddressesAreAccepted) {
    testing_support::TempDir dir;
    auto run = testing_support::RunGame({"--headless", "--frames", "1", "--data-dir", dir.str(),
                                         "--remote-config", "ftp://127.0.0.1/config"});
    EXPECT_EQ(run.exitCode, 2);
}

// A fresh install names no address: its runs say so once and print no error.
TEST(RemoteConfigRun, NoAddressIsOneLineOfInformationAndNoError) {
    testing_support::TempDir dir;
    const auto run = testing_support::RunGameCapturing(
        {"--headless", "--frames", "300", "--data-dir", dir.str() + "/data"}, dir.str());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err.find("[error]"), std::string::npos) << run.err;
    const std::string line = "[info]  no remote configuration address is set; the defaults apply\n";
    const auto at = run.err.find(line);
    EXPECT_NE(at, std::string::npos) << run.err;
    EXPECT_EQ(run.err.find(line, at + 1), std::string::npos) << run.err;
}

// A headless run is on a simulated clock: it waits for the fetch as it waits for load work, so a
// slow server (or a busy machine) still gives the served values within the same eight seconds.
TEST(RemoteConfigRun, AHeadlessRunWaitsForTheFetchItStarted) {
    testing_support::LoopbackServer server;
    server.http.Get("/production.json", [](const httplib::Request&, httplib::Response& res) {
        // Far longer than the whole run takes without waiting.
        std::this_thread::sleep_for(std::chrono::seconds(3));
        res.set_content(R"({"AndroidShowAd": true, "AndroidVersion": "99.0"})", "application/json");
    });
    server.Start();
    testing_support::TempDir dir;
    const auto run = testing_support::RunGame(
        {"--headless", "--seconds", "8", "--data-dir", dir.str() + "/data", "--remote-config", server.base()},
        dir.str() + "/report.json");
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.report["remoteConfig"],
              (nlohmann::json{{"source", "network"}, {"showAd", true}, {"version", "99.0"}}));
    EXPECT_EQ(run.report["updatePopUpShown"], true);
}
