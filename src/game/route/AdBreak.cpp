/*
 * Runs the break's countdown display and its hand-over to an interstitial. The count and the ad
 * start on separate calls, so reaching zero triggers nothing by itself.
 */
#include "game/route/AdBreak.h"
#include "engine/ui/UiFields.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "services/ads/AdService.h"

namespace game {

void AdBreak::OnEnable() {
    // Starts over on each enable; otherwise the count left by the previous break would carry on.
    time_ = 3;
    if (timeText) timeText->SetText("3");
    if (BGFill) BGFill->SetActive(false);
}

void AdBreak::ChnageTime() {
    time_ -= 1;
    if (timeText) timeText->SetText(std::to_string(time_));
}

void AdBreak::ShowAd() {
    StartSequence(DisplayAds());
}

engine::Sequence AdBreak::DisplayAds() {
    if (BGFill) BGFill->SetActive(true);
    co_await engine::Wait(1);
    services::AdService::Get().ShowInterstitial();
    if (commercialAdObj) commercialAdObj->SetActive(false);
}

void AdBreak::Fields(engine::UiFields& f) {
    f.Add("BGFill", "BGFill", BGFill);
    f.Add("commercialAdObj", "CommercialBreak", commercialAdObj);
    f.Add("timeText", "CountText", timeText);
}

}  // namespace game
