/*
 * Shows and hides the house ads on a canvas built from a layout the first time one is wanted. The
 * show calls go through Ensure, while the hide and progress calls only touch widgets that are
 * already there. Player clicks go the other way, through named handlers straight to the service.
 */
#include "services/ads/AdViewUi.h"

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiLayout.h"

namespace services {

// The lambdas keep the raw pointer, so the service must outlive the canvas, which survives scene
// loads. With null the names still bind and the buttons do nothing.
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

void AdViewUi::Fields(engine::UiFields& f) {
    f.Add("banner", "Banner", banner_);
    f.Add("interstitial", "Interstitial", interstitial_);
    f.Add("close", "CloseBtn", close_);
    f.Add("rewarded", "Rewarded", rewarded_);
    f.Add("progress", "Progress", progress_);
}

bool AdViewUi::Ensure() {
    if (root_) return true;
    if (failed_) return false;  // said once; the game runs on without the ads' canvas
    const engine::UiHandlers handlers = Handlers(&service_);
    engine::UiFields fields("ads");
    Fields(fields);
    engine::UiLayout::Options options;
    options.handlers = &handlers;
    options.fields = &fields;
    engine::UiScreen screen = engine::UiLayout::Load(engine::Assets::Path("ui/ads.json"), options);
    if (!screen.ok()) {
        // A failed load may have made some canvases already; they are removed so no half-built one
        // stays on screen.
        for (engine::GameObject* c : screen.canvases()) engine::GameObject::Destroy(c);
        failed_ = true;
        return false;
    }
    engine::GameObject::DontDestroyOnLoad(screen.root());
    root_ = screen.root();
    return true;
}

void AdViewUi::SetBannerVisible(bool visible) {
    if (Ensure() && banner_) banner_->SetActive(visible);
}

// The callback is not needed: the close control calls the service through its bound handler.
void AdViewUi::ShowInterstitial(std::function<void()>) {
    if (!Ensure()) return;
    // Hidden first, since the last interstitial left it on.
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
