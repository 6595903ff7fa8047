/*
 * Simulates an ad service on its own clock, which moves only in Tick. Show requests set the state
 * and tell the optional view; Tick then opens the close control, advances the rewarded video and
 * delivers the results. The configured outcome decides whether interstitials close and videos are
 * skipped without the player. Consent is kept in a small text file when a path is set.
 */
#include "services/ads/LocalAdService.h"

#include <fstream>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace services {

LocalAdService::LocalAdService(AdSettings settings, AdOutcome outcome)
    : settings_(std::move(settings)), outcome_(outcome) {
    if (settings_.consentFile.empty()) return;
    std::ifstream in(settings_.consentFile);
    std::string value;
    // Any other content, like a missing file, leaves the consent unrecorded instead of counting as
    // denied.
    if (in >> value && (value == "granted" || value == "denied")) {
        consentRecorded_ = true;
        consent_ = value == "granted";
    }
}

void LocalAdService::SetConsent(bool granted) {
    consentRecorded_ = true;
    consent_ = granted;
    if (settings_.consentFile.empty()) return;
    std::ofstream out(settings_.consentFile, std::ios::trunc);
    out << (granted ? "granted" : "denied") << "\n";
    if (!out) engine::Log::Error("cannot record the advertising consent in " + settings_.consentFile);
}

void LocalAdService::ShowBanner() {
    if (bannerOn_) return;
    bannerOn_ = true;
    ++counts_.bannersShown;
    if (view_) view_->SetBannerVisible(true);
}

void LocalAdService::HideBanner() {
    if (!bannerOn_) return;
    bannerOn_ = false;
    if (view_) view_->SetBannerVisible(false);
}

// The gap runs from the moment the last interstitial was shown, not closed. With a load time of 2
// and a gap of 30, one shown at 40 allows the next at 70.
bool LocalAdService::IsInterstitialReady() const {
    if (!initialized_ || interstitialOn_) return false;
    const double since = clock_ - lastInterstitialAt_;
    return clock_ >= settings_.interstitialLoadSeconds && since >= settings_.interstitialMinGapSeconds &&
           since >= settings_.interstitialLoadSeconds;
}

void LocalAdService::ShowInterstitial() {
    // An interstitial asked for before it is ready is simply not shown.
    if (!IsInterstitialReady()) return;
    interstitialOn_ = true;
    interstitialShownFor_ = 0;
    closeAvailable_ = false;
    lastInterstitialAt_ = clock_;
    ++counts_.interstitialsShown;
    if (view_) view_->ShowInterstitial([this] { CloseInterstitial(); });
}

void LocalAdService::CloseInterstitial() {
    // A close request before the delay has passed is ignored, whichever way it arrives.
    if (!interstitialOn_ || !closeAvailable_) return;
    interstitialOn_ = false;
    if (view_) view_->HideInterstitial();
}

void LocalAdService::ShowRewardedVideo(RewardHandler onDone) {
    ++counts_.rewardedRequested;
    if (!onDone) return;
    if (rewardHandler_) {
        // One video at a time: a second request while one plays cannot be served.
        pendingRefusals_.push_back(std::move(onDone));
        return;
    }
    // A non-empty handler doubles as the sign that a video is playing, which is why a request
    // without one starts nothing.
    rewardHandler_ = std::move(onDone);
    rewardedWatched_ = 0;
    if (view_) view_->ShowRewarded([this] { SkipRewarded(); });
}

void LocalAdService::SkipRewarded() {
    if (rewardHandler_) FinishRewarded(false);
}

void LocalAdService::FinishRewarded(bool completed) {
    // The handler is moved out and the state cleared before the call, so it may request another
    // video from inside and have it accepted.
    RewardHandler handler = std::move(rewardHandler_);
    rewardHandler_ = nullptr;
    if (view_) view_->HideRewarded();
    if (completed) ++counts_.rewardedCompleted;
    if (handler) handler(completed);
}

void LocalAdService::Tick(double realSeconds) {
    clock_ += realSeconds;
    // Refusals wait for this tick, so a caller is not answered before its own request returns.
    // Taking the list out first means a handler that asks again and is refused joins a fresh list
    // for the next tick.
    for (auto& refused : std::exchange(pendingRefusals_, {})) refused(false);
    if (interstitialOn_) {
        interstitialShownFor_ += realSeconds;
        if (!closeAvailable_ && interstitialShownFor_ >= settings_.interstitialCloseAfterSeconds) {
            closeAvailable_ = true;
            if (view_) view_->SetInterstitialCloseAvailable();
            // Without a player to press the button, the interstitial closes in the tick that makes
            // closing possible.
            if (outcome_ != AdOutcome::Player) CloseInterstitial();
        }
    }
    if (rewardHandler_) {
        rewardedWatched_ += realSeconds;
        if (view_)
            view_->SetRewardedProgress(static_cast<float>(rewardedWatched_ / settings_.rewardedSeconds));
        // Tested before completion, so the skip outcome still reports false when the video lasts
        // under a second.
        if (outcome_ == AdOutcome::Skip && rewardedWatched_ >= 1.0)
            FinishRewarded(false);
        else if (rewardedWatched_ >= settings_.rewardedSeconds)
            FinishRewarded(true);
    }
}

void AdSystem::EndFrame() {
    // Unscaled time keeps ads running while the game's time scale is zero.
    service_.Tick(engine::Time::unscaledDeltaTime());
}

}  // namespace services
