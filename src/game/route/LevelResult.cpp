/*
 * Ends a level and hands out its rewards. LevelComplete records the cash as owed and starts
 * ResultTally on the host component, which reveals the panels in timed steps and calls
 * PayRouteCash before counting the earnings up. The video rewards go through the advertising
 * service and come back later as a completed flag. Results are written straight into the
 * controller's fields through the references in fields_, so the controller must outlive this
 * object.
 */
#include "game/route/LevelResult.h"

#include <cctype>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/route/ControlsVisibility.h"
#include "game/route/PlayerVehicle.h"
#include "game/route/RouteFormat.h"
#include "game/route/RouteStats.h"
#include "game/route/UIManager.h"
#include "services/ads/AdService.h"

namespace game {

namespace {
// A null label is passed over, as is a null object in Show, so the tally still runs when the
// layout lacks some of them.
void SetLabel(engine::Text* text, const std::string& value) {
    if (text) text->SetText(value);
}

void Show(engine::GameObject* o, bool active) {
    if (o) o->SetActive(active);
}

// One step of a counting label that must end on what was paid: the last step stops on it
// instead of passing it.
int CountStep(int shown, int step, int paid) {
    // With 950 shown, a step of 120 and 1000 paid, the result is 1000, not 1070.
    return shown + step < paid ? shown + step : paid;
}

std::string Upper(std::string s) {
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

LevelResult::LevelResult(Parts parts, Fields fields, engine::Component& host)
    : parts_(std::move(parts)), fields_(fields), host_(host) {
    // The pay and reward code dereferences the wallet without a check, so one left out of the
    // parts is replaced by the stored one.
    if (!parts_.wallet) parts_.wallet = RouteWallet::Stored();
}

void LevelResult::LevelComplete(int cash) {
    if (parts_.controls) parts_.controls->Hide(ControlsVisibility::Reason::LevelEnded);
    SetVehicleEngineRunning(parts_.bus.Get(), false);
    fields_.isShowTime = false;
    fields_.isLevelComplete = true;
    RouteStats::Current().routeCompleted = true;
    RouteStats::Current().routeCash = cash;
    // The debt is recorded before the tally starts, because PayRouteCash does nothing until
    // cashOwed_ is set. Each call sets up a new payment, so call this once per finished level.
    cashOwed_ = true;
    cashDue_ = cash;
    host_.StartSequence(ResultTally(cash));
    if (AudioManager* audio = parts_.services.audio()) audio->AudioOneShot("MissionCompelte");
}

void LevelResult::Tick() {
    engine::AudioSource* source = fields_.audioSource;
    if (source && fields_.countClip) {
        source->SetClip(fields_.countClip);
        source->Play();
    }
}

engine::Sequence LevelResult::ResultTally(int cash) {
    // Without a UI the tally ends here, before its payment step; the cash then stays owed until
    // PayRouteCash is called from elsewhere.
    UIManager* ui = parts_.ui;
    if (!ui) co_return;
    SetLabel(ui->timeText, "");
    SetLabel(ui->routText, "");
    SetLabel(ui->earningText, "");
    SetLabel(ui->penalityText, "");
    Show(ui->GameCompletePanel, true);
    // The finish banner plays in slow motion.
    engine::Time::SetTimeScale(0.5f);
    Show(ui->GameFinishPanel, true);
    co_await engine::Wait(2);

    engine::Time::SetTimeScale(1);
    Show(ui->GameFinishPanel, false);
    Show(ui->ResultPanel, true);
    co_await engine::Wait(0.5);

    SetLabel(ui->timeText, FormatRouteTime(fields_.timeValue));
    co_await engine::Wait(1);

    if (parts_.routeLabel) SetLabel(ui->routText, Upper(*parts_.routeLabel));
    co_await engine::Wait(1);

    // The cash is kept before it is shown (unless leaving has paid it already).
    PayRouteCash();
    int shown = 0;
    // One random step per frame: 1000 takes between 4 and 10 frames. With zero cash the loop is
    // skipped and the label stays empty.
    while (shown < cash) {
        shown = CountStep(shown, engine::Random::Range(100, 300), cash);
        SetLabel(ui->earningText, std::to_string(shown));
        Tick();
        co_await engine::NextFrame();
    }
    co_await engine::Wait(1);

    // This figure is drawn at random for display and is not deducted from the wallet or
    // playerCash. Its count has no exact end to meet, so it may run a little past the drawn value.
    const int penalty = engine::Random::Range(500, 2000);
    shown = 0;
    while (shown < penalty) {
        shown += engine::Random::Range(30, 60);
        SetLabel(ui->penalityText, "- " + std::to_string(shown));
        Tick();
        co_await engine::NextFrame();
    }
    co_await engine::Wait(1);
    Show(ui->ContinueBtn, true);
}

void LevelResult::PayRouteCash() {
    if (!cashOwed_) return;
    // Cleared before paying, so a later call finds nothing owed. playerCash is set here too, and
    // DoubleCashCount takes its bonus from it.
    cashOwed_ = false;
    fields_.playerCash = cashDue_;
    parts_.wallet->AddCash(cashDue_);
}

std::function<void(bool)> LevelResult::WhileHosted(void (LevelResult::*handler)(bool)) {
    // The result lives as long as its host: a video that ends after the scene is gone does nothing.
    engine::Ref<engine::Component> host(&host_);
    return [host, this, handler](bool completed) {
        if (host.Get()) (this->*handler)(completed);
    };
}

void LevelResult::X2Cash() {
    // The typed pointer selects the bool overload; the bare name would be ambiguous.
    void (LevelResult::*handler)(bool) = &LevelResult::X2Cash;
    parts_.services.ads().ShowRewardedVideo(WhileHosted(handler));
}

void LevelResult::X2Cash(bool completed) {
    if (completed) host_.StartSequence(DoubleCashCount());
}

engine::Sequence LevelResult::DoubleCashCount() {
    UIManager* ui = parts_.ui;
    SetLabel(ui ? ui->earningText : nullptr, "");
    // The level's cash once more: the wallet then holds twice what the route pays.
    parts_.wallet->AddCash(fields_.playerCash);
    int shown = 0;
    // For a route that paid 1000, the wallet has just received another 1000 and the label counts
    // up to 2000. Paying before the count means that leaving midway does not lose the bonus.
    const int target = 2 * fields_.playerCash;
    while (shown < target) {
        shown = CountStep(shown, engine::Random::Range(30, 60), target);
        SetLabel(ui ? ui->earningText : nullptr, std::to_string(shown));
        co_await engine::NextFrame();
    }
    if (ui) {
        Show(ui->DoubleCashBtn, false);
        Show(ui->NoThanksBtn, false);
    }
    co_await engine::Wait(1);
    if (ui) Show(ui->ContinueBtn, true);
}

void LevelResult::SkipLevel() {
    void (LevelResult::*handler)(bool) = &LevelResult::SkipLevel;
    parts_.services.ads().ShowRewardedVideo(WhileHosted(handler));
}

void LevelResult::SkipLevel(bool completed) {
    // An unfinished video changes nothing. A finished one marks the level complete without going
    // through LevelComplete, so no route cash becomes owed and no tally runs.
    if (!completed) return;
    fields_.isShowTime = false;
    fields_.isLevelComplete = true;
    if (parts_.goHome) parts_.goHome();
}

void LevelResult::InGameReward() {
    // The grant is the player's whatever the scene does next: the handler holds the wallet itself.
    parts_.services.ads().ShowRewardedVideo(
        [wallet = parts_.wallet](bool completed) { GrantInGameReward(*wallet, completed); });
}

// Static, so the video callback needs just the wallet it holds and not a living LevelResult.
void LevelResult::GrantInGameReward(RouteWallet& wallet, bool completed) {
    if (completed) wallet.AddPremium(kInGameReward);
}

}  // namespace game
