// Without an advertising service the game is given the null one: nothing is shown, nothing
// is ready, and each rewarded video is answered once, as not watched.
#include <gtest/gtest.h>

#include "services/ads/AdService.h"
#include "services/ads/NullAdService.h"

TEST(NullAdService, StandsInWhenNoneIsInstalledAndAnswersEveryVideoOnceAsNotWatched) {
    services::AdService::SetInstance(nullptr);
    services::AdService& ads = services::AdService::Get();
    EXPECT_NE(dynamic_cast<services::NullAdService*>(&ads), nullptr);
    ads.ShowBanner();
    EXPECT_FALSE(ads.IsBannerOnScreen());
    EXPECT_FALSE(ads.IsInterstitialReady());
    std::vector<bool> answers;
    ads.ShowRewardedVideo([&](bool completed) { answers.push_back(completed); });
    EXPECT_EQ(answers, std::vector<bool>{false});

    services::NullAdService installed;
    services::AdService::SetInstance(&installed);
    EXPECT_EQ(&services::AdService::Get(), &installed);  // an installed service is used
    services::AdService::SetInstance(nullptr);
}
