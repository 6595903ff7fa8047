// The commercial break: the 300 s timer and its checks, the panel's countdown and the
// interstitial at its end.
#include <gtest/gtest.h>

#include "RouteFixture.h"

using game::PrefManager;
using route_test::Options;
using route_test::RouteWorld;

namespace {
// The break needs only the controller and its panel: the bus and the stands go to sleep, so
// that minutes of play stay quick.
void Quiet(RouteWorld& w) {
    w.bus()->SetActive(false);
    w.level0->SetActive(false);
}
// Long stretches in quarter-second frames, never past `untilSeconds`; the break's waits are
// plain scaled time.
bool RunUntilBreak(RouteWorld& w, double untilSeconds) {
    while (w.Now() + 0.25 <= untilSeconds + 1e-9) {
        w.runtime.Frame(0.25f);
        if (w.ui->CommercialBreak->activeSelf()) return true;
    }
    return false;
}
// Plays the panel's animation: three count steps a second apart, then the end of the count.
void PlayCountdown(RouteWorld& w) {
    for (int i = 0; i < 3; ++i) {
        w.Run(1.f);
        w.adBreak->ChnageTime();
    }
    w.adBreak->ShowAd();
}
}  // namespace

TEST(CommercialBreak, TheFirstBreakComesAtThreeHundredSeconds) {
    RouteWorld w;
    w.Load();
    Quiet(w);
    EXPECT_FALSE(RunUntilBreak(w, 299.9));
    ASSERT_TRUE(RunUntilBreak(w, 301));
    EXPECT_GE(w.Now(), 300.0);
    EXPECT_LT(w.Now(), 300.3);
    EXPECT_EQ(w.ads.interstitials, 0);         // only the panel so far
    EXPECT_TRUE(w.controlsCanvas->enabled());  // driving goes on
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
}

TEST(CommercialBreak, ALevelCompletedBeforeTheBreakNeverShowsOne) {
    RouteWorld w;
    w.Load();
    Quiet(w);
    ASSERT_FALSE(RunUntilBreak(w, 299));
    w.gm()->LevelComplete(500);
    EXPECT_FALSE(RunUntilBreak(w, 620));  // past the checks at 300 and 600
}

TEST(CommercialBreak, ACheckThatFindsNothingWaitsForTheNext) {
    struct Case {
        bool ready, showAd, ads;
    };
    for (const Case& c : {Case{false, true, true}, Case{true, false, true}, Case{true, true, false}}) {
        SCOPED_TRACE(testing::Message()
                     << "ready " << c.ready << ", IsShowAd " << c.showAd << ", ads " << c.ads);
        RouteWorld w({.ads = c.ads});
        w.Load();
        Quiet(w);
        PrefManager::SetIsShowAd(c.showAd);
        w.ads.ready = c.ready;
        EXPECT_FALSE(RunUntilBreak(w, 305));
        // Everything in place by the next check.
        w.ads.ready = true;
        PrefManager::SetIsShowAd(true);
        if (!c.ads) services::AdService::SetInstance(&w.ads);
        EXPECT_FALSE(RunUntilBreak(w, 599.9));
        ASSERT_TRUE(RunUntilBreak(w, 601));
        EXPECT_GE(w.Now(), 600.0);
    }
}

TEST(CommercialBreak, EachShowingCountsDownFromThreeThenShowsAnInterstitial) {
    RouteWorld w;
    w.Load();
    Quiet(w);
    ASSERT_TRUE(w.bgFill->activeSelf());  // as the scene left it
    for (int showing = 1; showing <= 2; ++showing) {
        SCOPED_TRACE(showing);
        ASSERT_TRUE(RunUntilBreak(w, 300.0 * showing + 1));
        EXPECT_EQ(w.adBreak->time(), 3);
        EXPECT_EQ(w.countText->text(), "3");
        EXPECT_FALSE(w.bgFill->activeSelf());
        PlayCountdown(w);
        EXPECT_EQ(w.adBreak->time(), 0);
        EXPECT_EQ(w.countText->text(), "0");
        // The fill for a second, then the advertisement and the panel goes.
        EXPECT_TRUE(w.bgFill->activeSelf());
        const int before = w.ads.interstitials;
        w.Run(0.9f);
        EXPECT_EQ(w.ads.interstitials, before);
        EXPECT_TRUE(w.ui->CommercialBreak->activeSelf());
        w.Run(0.2f);
        EXPECT_EQ(w.ads.interstitials, before + 1);
        EXPECT_FALSE(w.ui->CommercialBreak->activeSelf());
    }
}

TEST(CommercialBreak, TheAdvertisementIsAskedForEvenIfNoLongerReady) {
    RouteWorld w;
    w.Load();
    Quiet(w);
    ASSERT_TRUE(RunUntilBreak(w, 301));
    w.ads.ready = false;
    PlayCountdown(w);
    w.Run(1.1f);
    EXPECT_EQ(w.ads.interstitials, 1);
}
