// The advertising service of a run without advertisements: shows nothing, is never ready, and
// answers every rewarded video at once as not watched. Callers use it like any other service.
#pragma once

#include "services/ads/AdService.h"

namespace services {

class NullAdService : public AdService {
public:
    bool HasConsent() const override { return false; }
    void SetConsent(bool) override {}
    void Initialize() override {}
    bool IsInitialized() const override { return false; }
    void ShowBanner() override {}
    void HideBanner() override {}
    bool IsBannerOnScreen() const override { return false; }
    bool IsInterstitialReady() const override { return false; }
    void ShowInterstitial() override {}
    void ShowRewardedVideo(RewardHandler onDone) override {
        if (onDone) onDone(false);
    }
};

}  // namespace services
