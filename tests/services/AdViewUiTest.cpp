// The house ads on screen: the banner, the interstitial's late close control and the
// rewarded video's progress bar and skip control follow the service.
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "services/ads/AdViewUi.h"

namespace {
// Drives the ad service by ticks and checks the objects its view puts in the runtime, found by
// name even while hidden. Buttons are pressed through their click events, so a press travels from
// the widget to the service and back to the view.
engine::GameObject* Find(engine::Runtime& rt, const std::string& name) {
    for (const auto& o : rt.objects())
        if (o && o->name() == name) return o.get();
    return nullptr;
}
}  // namespace

TEST(AdViewUi, ShowsWhatTheServiceShowsAndItsControlsAct) {
    engine::Runtime rt;
    services::LocalAdService ads(services::AdSettings{0, 0, 3, 5, ""}, services::AdOutcome::Player);
    services::AdViewUi view(ads);
    ads.SetView(&view);
    ads.Initialize();

    ads.ShowBanner();
    ASSERT_NE(Find(rt, "Banner"), nullptr);
    EXPECT_TRUE(Find(rt, "Banner")->activeSelf());
    ads.HideBanner();
    EXPECT_FALSE(Find(rt, "Banner")->activeSelf());

    ads.Tick(0.1);
    ads.ShowInterstitial();
    EXPECT_TRUE(Find(rt, "Interstitial")->activeSelf());
    EXPECT_FALSE(Find(rt, "CloseBtn")->activeSelf());  // not before a few seconds
    // 31 ticks of 0.1 s make 3.1 s, just past the 3 s wait for the close control.
    for (int i = 0; i < 31; ++i) ads.Tick(0.1);
    ASSERT_TRUE(Find(rt, "CloseBtn")->activeSelf());
    Find(rt, "CloseBtn")->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_FALSE(Find(rt, "Interstitial")->activeSelf());
    EXPECT_FALSE(ads.interstitialOnScreen());

    std::vector<bool> outcome;
    ads.ShowRewardedVideo([&outcome](bool done) { outcome.push_back(done); });
    EXPECT_TRUE(Find(rt, "Rewarded")->activeSelf());
    // 2.5 s of a 5 s video fills the bar to 0.5.
    for (int i = 0; i < 25; ++i) ads.Tick(0.1);
    auto* bar = Find(rt, "Progress")->GetComponent<engine::Image>();
    EXPECT_NEAR(bar->fillAmount(), 0.5f, 0.03f);
    Find(rt, "SkipBtn")->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_FALSE(Find(rt, "Rewarded")->activeSelf());
    EXPECT_EQ(outcome, std::vector<bool>{false});
    // The view is declared after the service and so destroyed before it; detaching it keeps the
    // service from holding a pointer to a dead view.
    ads.SetView(nullptr);
}
