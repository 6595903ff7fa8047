// The advertising service as the game sees it: consent, start-up, a top banner, interstitials
// and rewarded videos. Optional: a run without advertisements has none installed, and Get()
// then gives the null service, so callers need no test before each use.
#pragma once

#include <functional>

namespace services {

class AdService {
public:
    using RewardHandler = std::function<void(bool completed)>;
    virtual ~AdService() = default;

    // The one service of the run, or null when the game runs without advertisements.
    static AdService* Instance() { return instance_; }
    // The service of the run, or the null service (nothing shown, no video watched).
    static AdService& Get();
    static void SetInstance(AdService* service) { instance_ = service; }

    virtual bool HasConsent() const = 0;  // whether a consent was ever recorded
    virtual void SetConsent(bool granted) = 0;
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;

    virtual void ShowBanner() = 0;  // at the top of the screen
    virtual void HideBanner() = 0;
    virtual bool IsBannerOnScreen() const = 0;

    virtual bool IsInterstitialReady() const = 0;
    virtual void ShowInterstitial() = 0;

    // The handler is called once, on the main thread, with true when the video was watched
    // to the end and false when it was skipped or could not be shown.
    virtual void ShowRewardedVideo(RewardHandler onDone) = 0;

private:
    static inline AdService* instance_ = nullptr;
};

}  // namespace services
