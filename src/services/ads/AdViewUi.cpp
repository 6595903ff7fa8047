#include "services/ads/AdViewUi.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiLayout.h"

namespace services {

namespace {
engine::GameObject* FindIn(engine::GameObject* root, const std::string& name) {
    engine::Transform* t = root ? root->transform().FindDeep(name) : nullptr;
    return t ? &t->gameObject() : nullptr;
}

// The layout of the ad canvas; small and fixed, so it lives with the service.
const char* kLayout = R"({
 "name": "Ads", "kind": "canvas", "referenceResolution": [1920, 1080], "sortingOrder": 100, "children": [
  {"name": "Banner", "kind": "panel", "color": "#F4F4F4", "anchor": [0.5, 0], "pivot": [0.5, 0], "position": [0, 0],
   "size": [960, 96], "active": false, "children": [
    {"name": "BannerText", "kind": "text", "text": "COACHWAY GOLD - drive further, earn more!", "fontSize": 34,
     "color": "#1B1B1B", "align": "middleCenter", "stretch": 0}]},
  {"name": "Interstitial", "kind": "panel", "color": "#0B2A4AF8", "stretch": 0, "active": false, "children": [
    {"name": "InterstitialText", "kind": "text", "text": "NEW ROUTES EVERY WEEK\nCome back and drive!", "fontSize": 72,
     "color": "#F2B705", "align": "middleCenter", "anchor": [0.5, 0.5], "size": [1400, 400]},
    {"name": "CloseBtn", "kind": "button", "text": "X", "fontSize": 48, "color": "#FFFFFF", "textColor": "#1B1B1B",
     "anchor": [1, 0], "pivot": [1, 0], "position": [-40, 40], "size": [110, 110], "active": false}]},
  {"name": "Rewarded", "kind": "panel", "color": "#101010FA", "stretch": 0, "active": false, "children": [
    {"name": "RewardedText", "kind": "text", "text": "REWARDED VIDEO", "fontSize": 64, "color": "#FFFFFF",
     "align": "middleCenter", "anchor": [0.5, 0.5], "size": [1200, 200]},
    {"name": "ProgressBack", "kind": "panel", "color": "#444444", "anchor": [0.5, 1], "pivot": [0.5, 1],
     "position": [0, -120], "size": [1200, 30], "children": [
      {"name": "Progress", "kind": "image", "color": "#F2B705", "stretch": 0,
       "fill": {"method": "horizontal", "origin": "left", "amount": 0}}]},
    {"name": "SkipBtn", "kind": "button", "text": "SKIP", "fontSize": 36, "color": "#FFFFFF", "textColor": "#1B1B1B",
     "anchor": [1, 0], "pivot": [1, 0], "position": [-40, 40], "size": [200, 90]}]}
 ]})";
}  // namespace

bool AdViewUi::Ensure() {
    if (root_) return true;
    engine::GameObject* root = engine::UiLayout::Parse(kLayout, nullptr, {}, "ads");
    if (!root) return false;
    engine::GameObject::DontDestroyOnLoad(root);
    root_ = root;
    banner_ = FindIn(root, "Banner");
    interstitial_ = FindIn(root, "Interstitial");
    close_ = FindIn(root, "CloseBtn");
    rewarded_ = FindIn(root, "Rewarded");
    if (engine::GameObject* p = FindIn(root, "Progress")) progress_ = p->GetComponent<engine::Image>();
    LocalAdService* service = &service_;
    if (close_)
        if (auto* b = close_->GetComponent<engine::Button>())
            b->onClick.AddListener([service] { service->CloseInterstitial(); });
    if (engine::GameObject* skip = FindIn(root, "SkipBtn"))
        if (auto* b = skip->GetComponent<engine::Button>())
            b->onClick.AddListener([service] { service->SkipRewarded(); });
    return true;
}

void AdViewUi::SetBannerVisible(bool visible) {
    if (Ensure() && banner_) banner_->SetActive(visible);
}

void AdViewUi::ShowInterstitial(std::function<void()>) {
    if (!Ensure()) return;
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
