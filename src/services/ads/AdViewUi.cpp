/*
 * Shows and hides the parts of one canvas that is loaded on first use and then reused for each ad.
 * The service drives it through the Show, Hide and progress calls, while the player's clicks
 * travel back through the named handlers bound in the layout. The Show calls and SetBannerVisible
 * build the canvas when needed; the others only touch parts already there.
 */
#include "services/ads/AdViewUi.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiLayout.h"

namespace services {

engine::UiHandlers AdViewUi::Handlers(LocalAdService* service) {
    engine::UiHandlers h;
    h.Add("ads.CloseInterstitial", [service] {
        if (service) service->CloseInterstitial();
    });
    h.Add("ads.SkipRewarded", [service] {
        if (service) service->SkipRewarded();
    });
    return h;
}

bool AdViewUi::Ensure() {
    if (root_) return true;
    if (failed_) return false;  // said once; the game runs on without the ads' canvas
    const engine::UiHandlers handlers = Handlers(&service_);
    engine::UiLayout::Options options;
    options.handlers = &handlers;
    engine::UiScreen screen = engine::UiLayout::Load(kLayoutPath, options);
    banner_ = screen.Require("Banner");
    interstitial_ = screen.Require("Interstitial");
    close_ = screen.Require("CloseBtn");
    rewarded_ = screen.Require("Rewarded");
    progress_ = screen.Get<engine::Image>("Progress");
    // One missing part rejects the whole layout: its canvases are destroyed and failed_ stops
    // later calls from loading it again.
    if (!screen.ok()) {
        for (engine::GameObject* c : screen.canvases()) engine::GameObject::Destroy(c);
        failed_ = true;
        return false;
    }
    engine::GameObject::DontDestroyOnLoad(screen.root());
    // Set last, because a non-null root_ is what marks the canvas as complete.
    root_ = screen.root();
    return true;
}

void AdViewUi::SetBannerVisible(bool visible) {
    if (Ensure() && banner_) banner_->SetActive(visible);
}

// The callback goes unused, since the close button reaches the service through
// "ads.CloseInterstitial".
void AdViewUi::ShowInterstitial(std::function<void()>) {
    if (!Ensure()) return;
    // The previous interstitial may have left the button visible on this reused canvas.
    if (close_) close_->SetActive(false);
    if (interstitial_) interstitial_->SetActive(true);
}

void AdViewUi::SetInterstitialCloseAvailable() {
    if (close_) close_->SetActive(true);
}

void AdViewUi::HideInterstitial() {
    if (interstitial_) interstitial_->SetActive(false);
}

void AdViewUi::ShowRewarded(std::function<void()>) {
    if (!Ensure()) return;
    if (progress_) progress_->SetFillAmount(0);
    if (rewarded_) rewarded_->SetActive(true);
}

void AdViewUi::SetRewardedProgress(float progress01) {
    if (progress_) progress_->SetFillAmount(progress01);
}

void AdViewUi::HideRewarded() {
    if (rewarded_) rewarded_->SetActive(false);
}

}  // namespace services
