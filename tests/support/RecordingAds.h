// A hand-written advertising service for tests: consent given and started, it records every
// request by name, keeps the banner's state, lets the test decide whether an interstitial is
// ready, and holds each rewarded video until the test finishes it, watched or skipped.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "services/ads/AdService.h"

namespace testing_support {

class RecordingAds : public services::AdService {
public:
    bool HasConsent() const override { return true; }
    void SetConsent(bool) override {}
    void Initialize() override {}
    bool IsInitialized() const override { return true; }
    void ShowBanner() override {
        calls.push_back("ShowBanner");
        banner = true;
    }
    void HideBanner() override {
        calls.push_back("HideBanner");
        banner = false;
    }
    bool IsBannerOnScreen() const override { return banner; }
    bool IsInterstitialReady() const override { return ready; }
    void ShowInterstitial() override {
        calls.push_back("ShowInterstitial");
        ++interstitials;
    }
    void ShowRewardedVideo(RewardHandler onDone) override {
        calls.push_back("ShowRewardedVideo");
        pending.push_back(std::move(onDone));
    }
    // Ends the oldest rewarded video on screen.
    void FinishVideo(bool completed) {
        ASSERT_FALSE(pending.empty()) << "no rewarded video was asked for";
        RewardHandler h = std::move(pending.front());
        pending.erase(pending.begin());
        h(completed);
    }
    // How many times `call` was asked for.
    int Count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls) n += c == call;
        return n;
    }

    bool banner = false;
    bool ready = true;
    int interstitials = 0;
    std::vector<std::string> calls;
    std::vector<RewardHandler> pending;
};

}  // namespace testing_support
