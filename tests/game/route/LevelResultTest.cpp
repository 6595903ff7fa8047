// The level result: the slow-motion banner, the tally of time, route, earnings and penalty,
// the wallet, and the rewarded videos for double cash, skipping and premium currency.
#include <gtest/gtest.h>

#include <limits>

#include "RouteFixture.h"

using game::PrefManager;
using route_test::Options;
using route_test::RouteWorld;

namespace {
// Runs until the continue control appears; false after `maxSeconds`.
bool RunToContinue(RouteWorld& w, float maxSeconds = 30.f) {
    // Continue normally marks the end of the tally, but X2Cash shows it at its own end too, so
    // this wait proves nothing about the tally once X2Cash has run early.
    return w.RunUntil([&] { return w.ui->ContinueBtn->activeSelf(); }, maxSeconds);
}
// Reads the first run of digits and drops what stands before it, so "- 45" gives 45 and the minus
// is lost. A label without digits gives -1.
int Number(const std::string& label) {
    const size_t at = label.find_first_of("0123456789");
    return at == std::string::npos ? -1 : std::stoi(label.substr(at));
}
}  // namespace

TEST(LevelResult, TheTimeLabelShowsWholeMinutesAndSeconds) {
    // Seconds are cut, not rounded (59.9 stays 00:59), and minutes never roll over into hours. For
    // 125.7, two whole minutes leave 5.7 s, shown as 02:05.
    const std::vector<std::pair<float, std::string>> cases = {
        {59.9f, "00:59"}, {3600.f, "60:00"}, {125.7f, "02:05"}, {6000.f, "100:00"}, {0.f, "00:00"}};
    for (const auto& [clock, label] : cases) {
        SCOPED_TRACE(clock);
        RouteWorld w;
        w.Load();
        w.Frame();
        // Set directly before completion, with no frame between, so that no frame time is added to
        // the value under test.
        w.gm()->timeValue = clock;
        w.gm()->LevelComplete(1000);
        ASSERT_TRUE(w.RunUntil([&] { return !w.ui->timeText->text().empty(); }, 10.f));
        EXPECT_EQ(w.ui->timeText->text(), label);
        // Exact equality is intended: a single frame of a running clock would change the value.
        EXPECT_EQ(w.gm()->timeValue, clock);  // the clock stopped with the completion
    }
}

TEST(LevelResult, CompletionEndsTheDriveAndSlowsTimeOnlyDuringTheBanner) {
    RouteWorld w({.audio = true});
    // The map must be chosen before Load; it decides the route label checked at the end.
    PrefManager::SetMapId(1);
    w.Load();
    w.Run(2.f);  // the engine has started
    ASSERT_TRUE(w.controller()->engineRunning());
    w.gm()->LevelComplete(1000);
    EXPECT_FALSE(w.controlsCanvas->enabled());
    EXPECT_FALSE(w.controller()->engineRunning());
    EXPECT_FALSE(w.gm()->isShowTime);
    EXPECT_TRUE(w.gm()->isLevelComplete);
    EXPECT_TRUE(game::AudioManager::Instance->audioDatas[5]._mySource->isPlaying());  // "MissionCompelte"
    EXPECT_TRUE(w.ui->GameCompletePanel->activeSelf());
    EXPECT_TRUE(w.ui->GameFinishPanel->activeSelf());
    EXPECT_FALSE(w.ui->ResultPanel->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 0.5f);
    const double start = w.Now();
    // Two seconds of scaled time are four real ones.
    ASSERT_TRUE(w.RunUntil([] { return engine::Time::timeScale() == 1.f; }, 10.f));
    // The tolerance is two frames at 60 a second, since the end of the banner is only noticed at a
    // frame.
    EXPECT_NEAR(w.Now() - start, 4.0, 2.0 / 60.0);
    EXPECT_FALSE(w.ui->GameFinishPanel->activeSelf());
    EXPECT_TRUE(w.ui->ResultPanel->activeSelf());
    // The result panel opens with blank labels; the tally fills them later, which is why other
    // tests can wait for a label to become non-empty.
    EXPECT_TRUE(w.ui->timeText->text().empty());
    EXPECT_TRUE(w.ui->earningText->text().empty());
    while (!w.ui->ContinueBtn->activeSelf() && w.Now() - start < 30) {
        w.Frame();
        // Checked on each frame up to the continue control, so slow motion that came back briefly
        // during the tally would be caught.
        ASSERT_EQ(engine::Time::timeScale(), 1.f);
    }
    EXPECT_EQ(w.ui->routText->text(), "EASTON - MARLOW");  // route 1's label in upper case
    // The manager is reached through a static Instance, so it is destroyed here and not left to a
    // later test.
    game::AudioManager::Instance->DestroyAudioManager();
    w.Frame();
}

TEST(LevelResult, TheWalletGrowsByTheCashOnceAndAgainPerDoubleCashVideo) {
    // The count's steps vary with the seed, and the money paid must not.
    for (uint64_t seed : {3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        RouteWorld w({.seed = seed});
        PrefManager::SetPlayerLocalMoney(500);
        w.Load();
        w.Frame();
        w.gm()->LevelComplete(1500);
        // Paid at the start of the earnings count, before anything is shown.
        int walletWhenShown = -1;
        // The wallet is sampled once, the first time the earnings label has text. It must already
        // hold 500 + 1500 = 2000, so payment comes before the count and not at its end.
        ASSERT_TRUE(w.RunUntil([&] {
            if (!w.ui->earningText->text().empty() && walletWhenShown < 0)
                walletWhenShown = PrefManager::PlayerLocalMoney();
            return w.ui->ContinueBtn->activeSelf();
        }));
        EXPECT_EQ(walletWhenShown, 2000);
        EXPECT_EQ(PrefManager::PlayerLocalMoney(), 2000);
        EXPECT_EQ(w.gm()->playerCash, 1500);
        const int shown = Number(w.ui->earningText->text());
        EXPECT_GE(shown, 1500);
        // This allows an overshoot of less than one step; TheEarningsCountEndsOnTheCashPaid holds
        // the label to the exact figure.
        EXPECT_LT(shown, 1500 + 300);

        w.gm()->X2Cash();
        ASSERT_EQ(w.ads.pending.size(), 1u);
        EXPECT_EQ(PrefManager::PlayerLocalMoney(), 2000);  // nothing until the video is watched
        w.ads.FinishVideo(true);
        // The wallet grows as soon as the video ends, with no frame run, while the label and
        // buttons follow later.
        EXPECT_EQ(PrefManager::PlayerLocalMoney(), 3500);
        ASSERT_TRUE(w.RunUntil([&] { return !w.ui->DoubleCashBtn->activeSelf(); }, 10.f));
        EXPECT_GE(Number(w.ui->earningText->text()), 3000);
        EXPECT_FALSE(w.ui->NoThanksBtn->activeSelf());
        w.ads.calls.clear();
        w.gm()->X2Cash();
        w.ads.FinishVideo(true);
        w.Run(3.f);
        // Each video adds the level's own cash, not the doubled figure: 2000, 3500, then 5000. The
        // second one pays although the button is already hidden.
        EXPECT_EQ(PrefManager::PlayerLocalMoney(), 5000);
        EXPECT_TRUE(w.ui->ContinueBtn->activeSelf());
    }
}

// The earnings label counts up in steps of 100 to 299 and its last step lands on the cash
// paid, so the figure left on screen is the figure added to the wallet; the double-cash count
// likewise ends on twice the cash.
TEST(LevelResult, TheEarningsCountEndsOnTheCashPaid) {
    struct Case {
        int cash;
        uint64_t seed;
    };
    // 40 is smaller than the smallest step and 250 may need one or two, so these rows exercise a
    // count that must cut its very first or second step short.
    const std::vector<Case> cases = {{1600, 1}, {1600, 2}, {1300, 3}, {2357, 4},
                                     {250, 5},  {40, 6},   {3000, 7}};
    for (const auto& [cash, seed] : cases) {
        SCOPED_TRACE(testing::Message() << "cash " << cash << " seed " << seed);
        RouteWorld w({.seed = seed});
        PrefManager::SetPlayerLocalMoney(100);
        w.Load();
        w.Frame();
        w.gm()->LevelComplete(cash);
        std::vector<int> shown;
        ASSERT_TRUE(w.RunUntil([&] {
            const std::string& t = w.ui->earningText->text();
            // Only changes are recorded, so a figure that stays up for several frames counts as
            // one step.
            if (!t.empty() && (shown.empty() || Number(t) != shown.back())) shown.push_back(Number(t));
            return w.ui->ContinueBtn->activeSelf();
        }));
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back(), cash);
        EXPECT_EQ(shown.back(), PrefManager::PlayerLocalMoney() - 100);
        for (size_t i = 0; i < shown.size(); ++i) {
            const int step = shown[i] - (i == 0 ? 0 : shown[i - 1]);
            // Only the last step may be under 100, because it is cut to land on the cash. With
            // 250, a first step of 180 leaves a last one of 70.
            EXPECT_GE(step, i + 1 == shown.size() ? 1 : 100) << "step " << i;
            EXPECT_LT(step, 300) << "step " << i;
        }

        w.gm()->X2Cash();
        w.ads.FinishVideo(true);
        ASSERT_TRUE(w.RunUntil([&] { return !w.ui->DoubleCashBtn->activeSelf(); }, 10.f));
        // With 1600 the label ends at 3200 and the wallet at 100 + 3200 = 3300, so screen and
        // wallet agree again.
        EXPECT_EQ(Number(w.ui->earningText->text()), 2 * cash);
        EXPECT_EQ(PrefManager::PlayerLocalMoney(), 100 + 2 * cash);
    }
}

TEST(LevelResult, LeavingBeforeTheEarningsStepStillPaysTheCashExactlyOnce) {
    const std::vector<std::pair<const char*, std::function<void(RouteWorld&)>>> leaves = {
        {"Continue", [](RouteWorld& w) { w.gm()->Continue(); }},
        {"GameHome", [](RouteWorld& w) { w.gm()->GameHome(); }},
        {"SkipLevel",
         [](RouteWorld& w) {
             // Asking to skip does nothing by itself; the leaving starts when the video has been
             // watched, so the video is finished inside this step.
             w.gm()->SkipLevel();
             w.ads.FinishVideo(true);
         }},
    };
    for (const auto& [name, leave] : leaves) {
        // The banner takes four real seconds, so 4.5 s falls half a second into the tally.
        for (float after : {0.f, 0.5f, 4.5f}) {  // at once, in the banner, as the labels fill
            SCOPED_TRACE(testing::Message() << name << " after " << after << " s");
            RouteWorld w;
            PrefManager::SetPlayerLocalMoney(1000);
            w.Load();
            w.Frame();
            w.gm()->LevelComplete(1300);
            w.Run(after);
            // Guards the test itself: if the tally had already paid by this moment, the checks
            // below would say nothing about paying on the way out.
            ASSERT_EQ(PrefManager::PlayerLocalMoney(), 1000);  // the tally has not paid yet
            leave(w);
            // No frame runs between leaving and this check, so the payment has to happen inside
            // the call and cannot wait for the tally, which the scene change may cut off.
            EXPECT_EQ(PrefManager::PlayerLocalMoney(), 2300);  // paid as the leaving begins
            ASSERT_TRUE(w.RunUntil([&] { return w.runtime.activeScene() == "Garage"; }, 6.f));
            // Checked again in the garage, because the tally may go on during the wait before the
            // scene changes and must not pay a second time.
            EXPECT_EQ(PrefManager::PlayerLocalMoney(), 2300);
        }
    }
    // Leaving after the tally has paid pays nothing more.
    RouteWorld w;
    PrefManager::SetPlayerLocalMoney(1000);
    w.Load();
    w.Frame();
    w.gm()->LevelComplete(1300);
    ASSERT_TRUE(RunToContinue(w));
    w.gm()->Continue();
    ASSERT_TRUE(w.RunUntil([&] { return w.runtime.activeScene() == "Garage"; }, 3.f));
    EXPECT_EQ(PrefManager::PlayerLocalMoney(), 2300);
}

TEST(LevelResult, EachStepOfBothCountsTicksOnceOnTheControllersOwnSource) {
    RouteWorld w;  // no audio manager: the tick does not need one
    w.Load();
    w.Frame();
    // The clip has to be in place before the count starts for its steps to be heard.
    w.gm()->countClip = route_test::Tone("tick");
    const engine::AudioSource* tick = w.gm()->audioSource;
    ASSERT_NE(tick, nullptr);
    w.gm()->LevelComplete(1500);
    int steps = 0;
    std::string earning, penalty;
    ASSERT_TRUE(w.RunUntil(
        [&] {
            // A step is seen as a changed label, so this relies on neither label changing twice
            // between two polls.
            if (w.ui->earningText->text() != earning) ++steps;
            if (w.ui->penalityText->text() != penalty) ++steps;
            earning = w.ui->earningText->text();
            penalty = w.ui->penalityText->text();
            return w.ui->ContinueBtn->activeSelf();
        },
        30.f));
    // The largest steps give the fewest: 1500 / 299 is just over 5, so 6 earnings steps, and 500 /
    // 59 is about 8.5, so 9 penalty steps.
    EXPECT_GE(steps, 6 + 9);  // at least 1500 / 299 earnings steps and 500 / 59 penalty steps
    // Both counts play on the same source, so its total must equal the steps of the two together.
    EXPECT_EQ(tick->playCount(), static_cast<uint64_t>(steps));
    EXPECT_EQ(tick->clip(), w.gm()->countClip);
}

TEST(LevelResult, DoubleCashBeforeTheEarningsStepPaysWhatWasPaidSoFar) {
    RouteWorld w;
    PrefManager::SetPlayerLocalMoney(200);
    w.Load();
    w.Frame();
    w.gm()->LevelComplete(1500);
    w.Run(1.f);  // still in the banner
    w.gm()->X2Cash();
    w.ads.FinishVideo(true);
    // Doubling adds playerCash, which stays 0 until the earnings step sets it, so a video watched
    // this early adds nothing.
    EXPECT_EQ(PrefManager::PlayerLocalMoney(), 200);  // playerCash was still 0
    // At half speed 2.5 real seconds are 1.25 scaled ones, enough for the wait, and the total of
    // 3.5 s is still inside the four-second banner.
    w.Run(2.5f);                                      // its 1 s wait, in slow motion
    EXPECT_FALSE(w.ui->DoubleCashBtn->activeSelf());
    EXPECT_TRUE(w.ui->earningText->text().empty());  // counted to 0
    EXPECT_TRUE(w.ui->ContinueBtn->activeSelf());    // its own end shows continue
    // The tally still pays the level's cash, once.
    ASSERT_TRUE(w.RunUntil([&] { return !w.ui->penalityText->text().empty(); }, 20.f));
    EXPECT_EQ(PrefManager::PlayerLocalMoney(), 200 + 1500);
    // Leaves time for a late second payment to show up.
    w.Run(5.f);
    EXPECT_EQ(PrefManager::PlayerLocalMoney(), 200 + 1500);
}

TEST(LevelResult, DoubleCashInAFreshSceneCountsToZero) {
    RouteWorld w;
    PrefManager::SetPlayerLocalMoney(200);
    w.Load();
    w.gm()->X2Cash();
    w.ads.FinishVideo(true);
    // No level has been completed, so time runs at full speed and 1.2 s covers the 1 s wait.
    w.Run(1.2f);
    EXPECT_EQ(PrefManager::PlayerLocalMoney(), 200);
    EXPECT_FALSE(w.ui->DoubleCashBtn->activeSelf());
    EXPECT_FALSE(w.ui->NoThanksBtn->activeSelf());
    EXPECT_TRUE(w.ui->ContinueBtn->activeSelf());
}

TEST(LevelResult, ThePenaltyIsOnlyShown) {
    for (uint64_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        RouteWorld w({.seed = seed});
        PrefManager::SetPlayerLocalMoney(700);
        w.Load();
        w.Frame();
        w.gm()->LevelComplete(300);
        std::vector<int> shown;
        ASSERT_TRUE(w.RunUntil([&] {
            const std::string& t = w.ui->penalityText->text();
            if (!t.empty() && (shown.empty() || Number(t) != shown.back())) {
                // Searching backwards from position 0 can only match at the start, so this is a
                // prefix test.
                EXPECT_EQ(t.rfind("- ", 0), 0u) << t;
                shown.push_back(Number(t));
            }
            return w.ui->ContinueBtn->activeSelf();
        }));
        ASSERT_FALSE(shown.empty());
        // The first figure is the first step, so it lies in the step range of 30 to 59.
        EXPECT_GE(shown.front(), 30);
        EXPECT_LT(shown.front(), 60);
        EXPECT_GE(shown.back(), 500);
        EXPECT_LE(shown.back(), 2057);
        // The last step is included: the penalty count may run past its target, while the earnings
        // count cuts its last step to fit.
        for (size_t i = 1; i < shown.size(); ++i) EXPECT_GE(shown[i] - shown[i - 1], 30);
        // 700 + 300 = 1000 although the penalty shown is at least 500, so nothing is taken from
        // the wallet.
        EXPECT_EQ(PrefManager::PlayerLocalMoney(), 700 + 300);
    }
}

TEST(LevelResult, NoCashCountsNothingAndTheTallyGoesOn) {
    RouteWorld w;
    w.Load();
    w.Frame();
    const int wallet = PrefManager::PlayerLocalMoney();
    w.gm()->LevelComplete(0);
    ASSERT_TRUE(RunToContinue(w));
    // With nothing to count the label is never written, but the tally must still reach the penalty
    // and the continue control and not wait for a first step.
    EXPECT_TRUE(w.ui->earningText->text().empty());
    EXPECT_FALSE(w.ui->penalityText->text().empty());
    EXPECT_EQ(PrefManager::PlayerLocalMoney(), wallet);
}

TEST(LevelResult, ASkippedLevelReturnsToTheMenuWithTheWalletUnchanged) {
    RouteWorld w;
    PrefManager::SetPlayerLocalMoney(900);
    w.Load();
    w.Run(1.f);
    w.gm()->SkipLevel();
    ASSERT_EQ(w.ads.pending.size(), 1u);
    w.ads.FinishVideo(false);  // skipped video: nothing happens
    // Longer than the 2 s a successful skip takes, so a scene change started by mistake would be
    // seen.
    w.Run(3.f);
    EXPECT_EQ(w.runtime.activeScene(), "GamePlay");
    EXPECT_TRUE(w.gm()->isShowTime);
    w.gm()->SkipLevel();
    w.ads.FinishVideo(true);
    EXPECT_FALSE(w.gm()->isShowTime);
    EXPECT_TRUE(w.gm()->isLevelComplete);
    // 1.9 s and then 0.2 s more bracket the two-second wait before the garage loads.
    w.Run(1.9f);
    EXPECT_EQ(w.runtime.activeScene(), "GamePlay");
    w.Run(0.2f);
    EXPECT_EQ(w.runtime.activeScene(), "Garage");
    // Skipping ends the level as LevelComplete does, but there is no level cash to settle. After a
    // LevelComplete, the same call pays what is still owed.
    EXPECT_EQ(PrefManager::PlayerLocalMoney(), 900);
}

TEST(LevelResult, AVideoNotWatchedToTheEndChangesNothing) {
    RouteWorld w;
    PrefManager::SetPlayerLocalMoney(100);
    PrefManager::SetPlayerPremiumMoney(10);
    w.Load();
    w.Frame();
    w.gm()->LevelComplete(1500);
    ASSERT_TRUE(RunToContinue(w));
    const std::string earning = w.ui->earningText->text();
    w.gm()->X2Cash();
    w.ads.FinishVideo(false);
    w.gm()->InGameReward();
    w.ads.FinishVideo(false);
    w.Run(2.f);
    // 100 + 1500 is the level's normal pay; neither abandoned video adds to it.
    EXPECT_EQ(PrefManager::PlayerLocalMoney(), 1600);
    EXPECT_EQ(PrefManager::PlayerPremiumMoney(), 10);
    EXPECT_EQ(w.ui->earningText->text(), earning);
    // Both controls must survive an abandoned video so that the player can try again.
    EXPECT_TRUE(w.ui->DoubleCashBtn->activeSelf());  // still on offer
    EXPECT_TRUE(w.ui->NoThanksBtn->activeSelf());
}

TEST(LevelResult, InGameRewardGrantsPremiumCurrencyEveryTime) {
    RouteWorld w;
    PrefManager::SetPlayerPremiumMoney(5);
    w.Load();
    w.gm()->InGameReward();
    w.ads.FinishVideo(true);
    // Each watched video adds 2000, with no limit per level: 5, 2005, 4005, 6005.
    EXPECT_EQ(PrefManager::PlayerPremiumMoney(), 2005);
    w.gm()->LevelComplete(100);  // whatever the level's state
    w.gm()->InGameReward();
    w.ads.FinishVideo(true);
    EXPECT_EQ(PrefManager::PlayerPremiumMoney(), 4005);
    // A video finished after the scene has gone still pays.
    w.gm()->InGameReward();
    w.gm()->GameHome();
    w.Run(5.f);  // the finish banner's slow motion stretches the wait
    ASSERT_EQ(w.runtime.activeScene(), "Garage");
    w.ads.FinishVideo(true);
    EXPECT_EQ(PrefManager::PlayerPremiumMoney(), 6005);
}

TEST(LevelResult, PayAndRewardsStopAtTheLargestWalletInsteadOfWrapping) {
    constexpr int kMost = std::numeric_limits<int>::max();
    RouteWorld w;
    // There is room for 1000 and the level pays 1500, so the sum would overflow. Signed overflow
    // is undefined in C++, so the limit has to be applied before adding.
    PrefManager::SetPlayerLocalMoney(kMost - 1000);
    PrefManager::SetPlayerPremiumMoney(kMost - 5);
    w.Load();
    w.Frame();
    w.gm()->LevelComplete(1500);
    ASSERT_TRUE(RunToContinue(w));
    EXPECT_EQ(PrefManager::PlayerLocalMoney(), kMost);
    // Now the wallet is already full, so the doubled cash must leave it exactly at the maximum.
    w.gm()->X2Cash();
    w.ads.FinishVideo(true);
    w.gm()->InGameReward();
    w.ads.FinishVideo(true);
    w.Run(2.f);
    EXPECT_EQ(PrefManager::PlayerLocalMoney(), kMost);
    EXPECT_EQ(PrefManager::PlayerPremiumMoney(), kMost);
}

TEST(LevelResult, RewardsWithoutAnAdvertisingServiceDoNothing) {
    RouteWorld w({.ads = false});
    PrefManager::SetPlayerLocalMoney(100);
    PrefManager::SetPlayerPremiumMoney(0);
    w.Load();
    // Without a service no video can be watched, so none of the three calls may act as if one had
    // been: no cash, no skip, no premium currency.
    w.gm()->X2Cash();
    w.gm()->SkipLevel();
    w.gm()->InGameReward();
    // Outlasts the two-second wait of a skip, so a level wrongly skipped would have left the scene
    // by now.
    w.Run(3.f);
    EXPECT_EQ(w.runtime.activeScene(), "GamePlay");
    EXPECT_EQ(PrefManager::PlayerLocalMoney(), 100);
    EXPECT_EQ(PrefManager::PlayerPremiumMoney(), 0);
}
