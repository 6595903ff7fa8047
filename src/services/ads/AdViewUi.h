// What the player sees of the house ads: a banner strip at the top, a full-screen
// interstitial whose close control appears after a few seconds, and a rewarded "video" with
// a progress bar and a skip control. Drawn on a canvas of its own, above the game's, kept
// across scene loads.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/UiFields.h"
#include "engine/ui/UiHandlers.h"
#include "services/ads/LocalAdService.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace services {

class AdViewUi : public AdView {
public:
    explicit AdViewUi(LocalAdService& service) : service_(service) {}
    void SetBannerVisible(bool visible) override;
    void ShowInterstitial(std::function<void()> onClose) override;
    void SetInterstitialCloseAvailable() override;
    void HideInterstitial() override;
    void ShowRewarded(std::function<void()> onSkip) override;
    void SetRewardedProgress(float progress01) override;
    void HideRewarded() override;

    // The handlers assets/ui/ads.json binds ("ads.CloseInterstitial", "ads.SkipRewarded").
    static engine::UiHandlers Handlers(LocalAdService* service);
    // The widgets of ads.json it shows and hides.
    void Fields(engine::UiFields& f);

private:
    // Builds the canvas from its layout on first use (a scene must exist by then).
    bool Ensure();
    LocalAdService& service_;
    engine::Ref<engine::GameObject> root_, banner_, interstitial_, close_, rewarded_;
    engine::Ref<engine::Image> progress_;
    bool failed_ = false;
};

}  // namespace services
