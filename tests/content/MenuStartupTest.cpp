// The menu's start-up: the advertising service gets its consent and is initialised before the
// menu's first banner, and the update pop-up is a real panel with update and close controls.
#include <gtest/gtest.h>

#include "content/Content.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/frontend/ConfigSetting.h"
#include "game/frontend/StorePages.h"
#include "services/ads/AdService.h"

namespace {

// Notes every call, in order.
class RecordingAds : public services::AdService {
public:
    // True once any decision has been recorded, even a refusal: after SetConsent(false) this still
    // answers true. The decision itself is kept only in calls.
    bool HasConsent() const override { return consentRecorded; }
    void SetConsent(bool granted) override {
        consentRecorded = true;
        calls.push_back(granted ? "consent:true" : "consent:false");
    }
    void Initialize() override { calls.push_back("initialize"); }
    // Stays false even after Initialize, so start-up is proved by the order of calls, not by this
    // answer.
    bool IsInitialized() const override { return false; }
    void ShowBanner() override { calls.push_back("banner"); }
    // Leaves no entry in calls, and neither do the queries or the rewarded video.
    void HideBanner() override {}
    bool IsBannerOnScreen() const override { return false; }
    bool IsInterstitialReady() const override { return false; }
    void ShowInterstitial() override { calls.push_back("interstitial"); }
    void ShowRewardedVideo(RewardHandler) override {}
    bool consentRecorded = false;
    std::vector<std::string> calls;
};

// Returns the first object with that name, or nullptr. Inactive objects are found too, which the
// hidden pop-up depends on.
engine::GameObject* Find(engine::Runtime& rt, const std::string& name) {
    for (const auto& o : rt.objects())
        if (o && o->name() == name) return o.get();
    return nullptr;
}

struct MenuRun {
    MenuRun() {
        engine::PlayerPrefs::OpenInMemory();
        // Must come before the scene load, or the consent, initialize and banner calls made during
        // start-up would miss the recorder.
        services::AdService::SetInstance(&ads);
        engine::Application::SetOpenUrlEnabled(false);
        // The list outlives a single test, and the pop-up test compares it whole, so earlier
        // entries would make it fail.
        engine::Application::ClearOpenedUrls();
        runtime.AddSystem<engine::PhysicsWorld>();
        runtime.AddSystem<engine::AudioSystem>();
        content::RegisterAll();
        runtime.LoadSceneNow("Garage");
        runtime.Frame(1.f / 60.f);
    }
    ~MenuRun() {
        services::AdService::SetInstance(nullptr);
        engine::Application::ClearOpenedUrls();
        // The store pages are shared by the process; emptying them keeps one test's address out of
        // the next.
        game::StorePages::Configure({});
        engine::PlayerPrefs::Close();
    }
    // Declared before runtime and so destroyed after it: the scene's objects are gone before the
    // recorder is.
    RecordingAds ads;
    engine::Runtime runtime;
};

}  // namespace

TEST(MenuStartup, ConsentAndStartUpComeBeforeTheFirstBanner) {
    MenuRun run;
    // Stops the test on a short list, since begin() + 3 would otherwise run past the end.
    ASSERT_GE(run.ads.calls.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(run.ads.calls.begin(), run.ads.calls.begin() + 3),
              (std::vector<std::string>{"consent:true", "initialize", "banner"}));
}

TEST(MenuStartup, TheUpdatePopUpIsAPanelOfTheMenuWithUpdateAndCloseControls) {
    MenuRun run;
    // After the menu's own set-up, which configures the store pages from assets/app.json.
    game::StorePages::Configure({"https://store.test", ""});
    engine::GameObject* popUp = Find(run.runtime, "UpdatePopUp");
    ASSERT_NE(popUp, nullptr);
    EXPECT_FALSE(popUp->activeSelf());  // as authored, until a fetch says otherwise
    engine::Transform* parent = popUp->transform().parent();
    ASSERT_NE(parent, nullptr);
    EXPECT_NE(parent->gameObject().GetComponent<engine::Canvas>(), nullptr);  // drawn on the menu's canvas
    auto* config = Find(run.runtime, "ConfigSetting")->GetComponent<game::ConfigSetting>();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->PopUp.Get(), popUp);
    EXPECT_EQ(config->EnvironmentID, "production");

    popUp->SetActive(true);
    Find(run.runtime, "UpdateBtn")->GetComponent<engine::Button>()->onClick.Invoke();
    // The configured base address followed by the store path. Comparing the whole list also fails
    // if one press opens two pages.
    EXPECT_EQ(engine::Application::openedUrls(),
              (std::vector<std::string>{"https://store.test/store/apps/details?id=com.coachway.game"}));
    Find(run.runtime, "UpdateCloseBtn")->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_FALSE(popUp->activeSelf());
}
