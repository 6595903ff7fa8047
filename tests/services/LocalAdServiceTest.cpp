// The house-ad service: readiness pacing, rewarded outcomes delivered once, consent kept.
#include <gtest/gtest.h>

#include "services/ads/LocalAdService.h"
#include "support/TempDir.h"

using services::AdOutcome;
using services::AdSettings;
using services::LocalAdService;

namespace {
// Feeds the house-ad service time in ticks of 0.1 s and checks when ads become ready, how they end
// and what is remembered. The outcome given at construction decides whether a scripted run watches
// or skips by itself or the test acts as the player. Results of rewarded videos come back through
// a handler, which the tests record in a vector so that both number and order can be checked.
void Advance(LocalAdService& ads, double seconds) {
    // Rounds up to whole ticks: 3.05 s gives 31 of them. The small margin stops rounding error in
    // the sum from adding one more when the time is an exact multiple of 0.1.
    for (double t = 0; t < seconds - 1e-9; t += 0.1) ads.Tick(0.1);
}
}  // namespace

TEST(LocalAdService, InterstitialsFollowTheLoadDelayAndTheMinimumGap) {
    LocalAdService ads(AdSettings{3, 45, 3, 5, ""}, AdOutcome::Watch);
    ads.Initialize();
    EXPECT_FALSE(ads.IsInterstitialReady());
    Advance(ads, 3.05);
    EXPECT_TRUE(ads.IsInterstitialReady());
    ads.ShowInterstitial();
    EXPECT_TRUE(ads.interstitialOnScreen());
    EXPECT_EQ(ads.counts().interstitialsShown, 1);
    ads.ShowInterstitial();  // not ready while one is on screen
    EXPECT_EQ(ads.counts().interstitialsShown, 1);
    Advance(ads, 3.1);
    EXPECT_FALSE(ads.interstitialOnScreen());  // scripted runs close it once the close control appears
    // This makes 33.1 s since the showing, still inside the gap of 45 s; the next 15 s make 48.1 s
    // and pass it.
    Advance(ads, 30);
    EXPECT_FALSE(ads.IsInterstitialReady());
    Advance(ads, 15);
    EXPECT_TRUE(ads.IsInterstitialReady());
}

TEST(LocalAdService, NothingIsReadyBeforeInitialisation) {
    LocalAdService ads(AdSettings{}, AdOutcome::Watch);
    Advance(ads, 100);
    EXPECT_FALSE(ads.IsInterstitialReady());
}

TEST(LocalAdService, PlayerClosesTheInterstitialOnlyOnceTheCloseControlIsThere) {
    LocalAdService ads(AdSettings{0, 0, 3, 5, ""}, AdOutcome::Player);
    ads.Initialize();
    ads.Tick(0.1);
    ads.ShowInterstitial();
    // The close control needs 3 s to appear, so this early request has no effect.
    ads.CloseInterstitial();
    EXPECT_TRUE(ads.interstitialOnScreen());
    Advance(ads, 3.1);
    // With the player outcome nothing closes the ad by itself, even once the control is there.
    EXPECT_TRUE(ads.interstitialOnScreen());
    ads.CloseInterstitial();
    EXPECT_FALSE(ads.interstitialOnScreen());
}

// The skip flag is apart from the outcome because a player may do either: left alone, the video
// runs to its end and pays out; skipped, it reports false.
struct RewardCase {
    AdOutcome outcome;
    bool playerSkips;
    bool expected;
};

class RewardedOutcomes : public ::testing::TestWithParam<RewardCase> {};

TEST_P(RewardedOutcomes, HandlerIsCalledOnceWithTheOutcome) {
    const RewardCase c = GetParam();
    LocalAdService ads(AdSettings{}, c.outcome);
    ads.Initialize();
    std::vector<bool> calls;
    ads.ShowRewardedVideo([&calls](bool done) { calls.push_back(done); });
    EXPECT_TRUE(calls.empty());  // never from inside the request
    if (c.playerSkips) ads.SkipRewarded();
    // Runs well past the end of the video, so a second answer arriving late would be caught too.
    Advance(ads, 10);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], c.expected);
    EXPECT_EQ(ads.counts().rewardedRequested, 1);
    EXPECT_EQ(ads.counts().rewardedCompleted, c.expected ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Table, RewardedOutcomes,
                         ::testing::Values(RewardCase{AdOutcome::Watch, false, true},
                                           RewardCase{AdOutcome::Skip, false, false},
                                           RewardCase{AdOutcome::Player, false, true},
                                           RewardCase{AdOutcome::Player, true, false}));

TEST(LocalAdService, ASecondVideoWhileOnePlaysIsRefused) {
    LocalAdService ads(AdSettings{}, AdOutcome::Watch);
    std::vector<int> order;
    ads.ShowRewardedVideo([&](bool done) { order.push_back(done ? 1 : -1); });
    ads.ShowRewardedVideo([&](bool done) { order.push_back(done ? 2 : -2); });
    Advance(ads, 6);
    // The sign tells the outcome and the digit the request. The second request is answered false
    // while the first still plays, so -2 comes before 1.
    EXPECT_EQ(order, (std::vector<int>{-2, 1}));
}

TEST(LocalAdService, ConsentIsRecordedAcrossRuns) {
    testing_support::TempDir dir;
    AdSettings settings;
    settings.consentFile = dir.str() + "/ads-consent";
    {
        // The inner scope destroys the first service before the second is made, so the answer can
        // only come through the consent file.
        LocalAdService first(settings, AdOutcome::Watch);
        EXPECT_FALSE(first.HasConsent());
        first.SetConsent(true);
    }
    LocalAdService second(settings, AdOutcome::Watch);
    EXPECT_TRUE(second.HasConsent());
    EXPECT_TRUE(second.consent());
}

TEST(LocalAdService, BannerCountsEachShowing) {
    LocalAdService ads(AdSettings{}, AdOutcome::Watch);
    ads.ShowBanner();
    // Showing a banner that is already up adds nothing; the count reaches 2 only through the hide
    // and the new showing below.
    ads.ShowBanner();
    EXPECT_TRUE(ads.IsBannerOnScreen());
    ads.HideBanner();
    ads.ShowBanner();
    EXPECT_EQ(ads.counts().bannersShown, 2);
}
