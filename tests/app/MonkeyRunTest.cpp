// The random player on the whole game, headless: a minute on each of a few seeds goes through
// the menu, the garage, its dialogs and the routes, confirms purchases and upgrades, and keeps
// every rule. One seed plays the same run twice, and the actions it reports play it again as
// a script.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "support/RunGame.h"
#include "support/TempDir.h"

namespace {
using testing_support::RunGame;

struct MonkeyRun {
    int exitCode;
    nlohmann::json report;
};

MonkeyRun Play(const testing_support::TempDir& dir, const std::string& name, uint64_t seed) {
    const auto run = RunGame({"--headless", "--monkey", "60", "--seed", std::to_string(seed), "--data-dir",
                              dir.str() + "/" + name, "--set", "PlayerLocalMoney=100000"},
                             dir.str() + "/" + name + ".json");
    return {run.exitCode, run.report};
}
}  // namespace

TEST(MonkeyRun, AMinuteOnEachSeedConfirmsPurchasesAndKeepsEveryRule) {
    testing_support::TempDir dir;
    int purchases = 0, upgrades = 0;
    std::set<std::string> scenes;
    for (uint64_t seed : {1, 2, 4}) {
        SCOPED_TRACE(seed);
        const MonkeyRun run = Play(dir, "seed" + std::to_string(seed), seed);
        ASSERT_EQ(run.exitCode, 0) << run.report.dump(1);
        const nlohmann::json& m = run.report["monkey"];
        EXPECT_TRUE(m["failure"].is_null());
        EXPECT_EQ(m["seed"], seed);
        EXPECT_NEAR(m["seconds"].get<double>(), 60, 0.1);
        EXPECT_GT(m["actions"].get<int>(), 200);
        EXPECT_GT(m["invariantChecks"].get<uint64_t>(), 3600u);
        for (const auto& [scene, n] : m["actionsPerScene"].items()) scenes.insert(scene);
        purchases += m["purchases"].get<int>();
        upgrades += m["upgrades"].get<int>();
        // What was bought and upgraded is what left the wallet: at least 5000 a bus, 500 a level.
        EXPECT_LE(run.report["wallet"].get<int>(), 100000 - 5000 * m["purchases"].get<int>() -
                                                       500 * m["upgrades"].get<int>() +
                                                       2000 * m["rewardsGranted"].get<int>());
    }
    EXPECT_GE(purchases, 1);
    EXPECT_GE(upgrades, 1);
    EXPECT_TRUE(scenes.count("Garage") && scenes.count("GamePlay"));
}

TEST(MonkeyRun, OneSeedPlaysTheSameRunAndItsActionsPlayItAgainAsAScript) {
    testing_support::TempDir dir;
    const MonkeyRun first = Play(dir, "first", 4);
    const MonkeyRun again = Play(dir, "again", 4);
    ASSERT_EQ(first.exitCode, 0);
    ASSERT_EQ(again.exitCode, 0);
    const nlohmann::json& script = first.report["monkey"]["script"];
    ASSERT_GT(script.size(), 200u);
    EXPECT_EQ(script, again.report["monkey"]["script"]);
    EXPECT_EQ(first.report["wallet"], again.report["wallet"]);

    // The last action is cut short by the minute; the rest, played as a script with the same
    // seed, ends with the same wallet.
    {
        std::ofstream out(dir.str() + "/replay.txt");
        for (std::size_t i = 0; i + 1 < script.size(); ++i) out << script[i].get<std::string>() << "\n";
    }
    const auto replay =
        RunGame({"--headless", "--seconds", "60", "--seed", "4", "--script", dir.str() + "/replay.txt",
                 "--data-dir", dir.str() + "/replay", "--set", "PlayerLocalMoney=100000"},
                dir.str() + "/replay.json");
    EXPECT_EQ(replay.exitCode, 0);
    EXPECT_EQ(replay.report["wallet"], first.report["wallet"]);
    EXPECT_NE(first.report["wallet"], 100000);
}
