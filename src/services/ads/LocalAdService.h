// A self-contained advertising service: house ads shown by the game itself. A banner strip
// at the top, a full-screen interstitial whose close control appears after a few seconds,
// and a rewarded "video" with a progress bar and a skip control. Interstitial readiness
// follows a load delay and a minimum gap between two of them, so a player is never flooded.
// Runs on real (unscaled) time; completion handlers are called from its frame hook, on the
// main thread, never from inside the request.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/RuntimeSystem.h"
#include "services/ads/AdService.h"

namespace services {

struct AdSettings {
    double interstitialLoadSeconds = 3;     // an interstitial is ready this long after start or the last one
    double interstitialMinGapSeconds = 45;  // and never sooner than this after the last one was shown
    double interstitialCloseAfterSeconds = 3;  // the close control appears then
    double rewardedSeconds = 5;                // length of a rewarded video
    std::string consentFile;                   // where the consent is kept; empty keeps it in memory
};

// How the outcome of an ad is decided: by the player (windowed), or scripted for headless
// runs and tests: every video watched, every video skipped.
enum class AdOutcome { Player, Watch, Skip };

// What the player sees; the UI side implements it. A null view shows nothing.
class AdView {
public:
    virtual ~AdView() = default;
    virtual void SetBannerVisible(bool visible) = 0;
    // Interstitial: shown with the close control hidden; closeAvailable() turns it on.
    virtual void ShowInterstitial(std::function<void()> onClose) = 0;
    virtual void SetInterstitialCloseAvailable() = 0;
    virtual void HideInterstitial() = 0;
    virtual void ShowRewarded(std::function<void()> onSkip) = 0;
    virtual void SetRewardedProgress(float progress01) = 0;
    virtual void HideRewarded() = 0;
};

struct AdCounts {
    int bannersShown = 0;
    int interstitialsShown = 0;
    int rewardedRequested = 0;
    int rewardedCompleted = 0;
};

class LocalAdService : public AdService {
public:
    LocalAdService(AdSettings settings, AdOutcome outcome);

    bool HasConsent() const override { return consentRecorded_; }
    void SetConsent(bool granted) override;
    void Initialize() override { initialized_ = true; }
    bool IsInitialized() const override { return initialized_; }
    void ShowBanner() override;
    void HideBanner() override;
    bool IsBannerOnScreen() const override { return bannerOn_; }
    bool IsInterstitialReady() const override;
    void ShowInterstitial() override;
    void ShowRewardedVideo(RewardHandler onDone) override;

    // Advances the ad on screen by real seconds; calls a finished video's handler.
    void Tick(double realSeconds);
    void SetView(AdView* view) { view_ = view; }
    // Player actions (the view's controls call these).
    void CloseInterstitial();
    void SkipRewarded();

    bool consent() const { return consent_; }
    bool interstitialOnScreen() const { return interstitialOn_; }
    bool rewardedOnScreen() const { return static_cast<bool>(rewardHandler_); }
    const AdCounts& counts() const { return counts_; }

private:
    void FinishRewarded(bool completed);

    AdSettings settings_;
    AdOutcome outcome_;
    AdView* view_ = nullptr;
    bool consentRecorded_ = false;
    bool consent_ = false;
    bool initialized_ = false;
    bool bannerOn_ = false;
    double clock_ = 0;                  // real seconds since the service started
    double lastInterstitialAt_ = -1e9;  // when the last one was shown
    bool interstitialOn_ = false;
    double interstitialShownFor_ = 0;
    bool closeAvailable_ = false;
    RewardHandler rewardHandler_;
    std::vector<RewardHandler> pendingRefusals_;  // answered false on the next tick
    double rewardedWatched_ = 0;
    AdCounts counts_;
};

// Drives a LocalAdService from the frame loop.
class AdSystem : public engine::RuntimeSystem {
public:
    explicit AdSystem(LocalAdService& service) : service_(service) {}
    void EndFrame() override;

private:
    LocalAdService& service_;
};

}  // namespace services
