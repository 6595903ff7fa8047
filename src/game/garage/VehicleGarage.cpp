/*
 * Runs the garage stand: it shows one catalogue bus at a time and lets the player step through,
 * buy, unlock by video, select and upgrade. The member index names the bus on show, and the stats,
 * lock state, purchases and upgrades all work on it through Shown or PrefManager. Actions change
 * the stored values first and then call the refresh methods, which read them back to redraw the
 * widgets. Fields and Handlers tie widgets and button names to the garage, and kTracks lets one
 * Upgrade method serve engine, tyres and suspension.
 */
#include "game/garage/VehicleGarage.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFields.h"
#include "engine/ui/UiHandlers.h"
#include "game/PrefManager.h"
#include "game/audio/AudioManager.h"
#include "game/garage/GarageMenu.h"
#include "game/garage/UpgradeLevels.h"
#include "services/ads/AdService.h"

namespace game {

namespace {
// These helpers skip a widget that is not there, so a layout may leave some out without the garage
// logic having to test each one.
void SetText(engine::Text* t, std::string s) {
    if (t) t->SetText(std::move(s));
}
void SetText(const engine::Ref<engine::Text>& t, std::string s) {
    SetText(t.Get(), std::move(s));
}
void SetFill(const engine::Ref<engine::Image>& i, float amount) {
    if (i) i->SetFillAmount(amount);
}
void SetActive(const engine::Ref<engine::GameObject>& o, bool active) {
    if (o) o->SetActive(active);
}

// A stored level as a whole number 0..10; a damaged value reads as the nearest sound one.
float StoredLevel(float stored) {
    // NaN compares false with everything, so it needs its own test. NaN, infinities and negatives
    // give 0; 7.8 gives 7 and 12 gives 10.
    if (!std::isfinite(stored) || stored < 0) return 0;
    return std::min(std::trunc(stored), 10.f);
}

// Going to level n costs n times this: 500 for the first level, 5000 for the tenth, 27500 for all
// ten.
constexpr int kUpgradeStep = 500;
constexpr const char* kFull = "FULL UPGRADED";
}  // namespace

// Writes up to seven significant digits and drops trailing zeros, so 85 stays "85" and 72.5 stays
// "72.5". From ten million up the text turns to exponent form.
std::string GeneralNumber(float value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(value));
    return buf;
}

namespace {
// One upgrade track: its stored level and its widgets on the garage.
struct Track {
    // The level is reached through PrefManager functions that take the vehicle index, the widgets
    // through member pointers. One constant table therefore works with whichever garage object it
    // is applied to.
    float (*get)(int);
    void (*set)(int, float);
    engine::Ref<engine::Animator> VehicleGarage::*effect;
    engine::Ref<engine::Image> VehicleGarage::*gauge;
    engine::Ref<engine::Text> VehicleGarage::*levelText;
    engine::Ref<engine::Text> VehicleGarage::*priceText;
};
using G = VehicleGarage;
// The order is a contract: the garage.Upgrade handler, the UpgradeX methods and the repeated track
// cards count engine as 0, tyres as 1 and suspension as 2.
const Track kTracks[] = {
    {PrefManager::GetEnginUpgradeValue, PrefManager::SetEnginUpgradeValue, &G::EnginEffect,
     &G::EnginFillCircle, &G::EnginUpgradeLevelText, &G::EnginPriceText},
    {PrefManager::GetTyreUpgradeValue, PrefManager::SetTyreUpgradeValue, &G::TyreEffect, &G::TyreFillCircle,
     &G::TyreUpgradeLevelText, &G::TyrePriceText},
    {PrefManager::GetSuspensionUpgradeValue, PrefManager::SetSuspensionUpgradeValue, &G::SuspensionEffect,
     &G::SuspensionFillCircle, &G::SuspensionUpgradeLevelText, &G::SuspensionPriceText},
};
}  // namespace

void VehicleGarage::Awake() {
    Init();
}

// Ties each reference to a widget name in the layout. A renamed widget has to be renamed here too.
void VehicleGarage::Fields(engine::UiFields& f) {
    f.Add("SpeedText", "SpeedText", SpeedText);
    f.Add("HandlingText", "HandlingText", HandlingText);
    f.Add("BreakText", "BreakText", BreakText);
    f.Add("SpeedFill", "SpeedFill", SpeedFill);
    f.Add("HandlingFill", "HandlingFill", HandlingFill);
    f.Add("BreakFill", "BreakFill", BreakFill);
    f.Add("buySelectAction", "BuySelect", buySelectAction);
    f.Add("buySelectText", "BuySelect/Text", buySelectText);
    f.Add("lockObj", "Lock", lockObj);
    f.Add("localMoneyObj", "PriceTag", localMoneyObj);
    f.Add("localMoneyText", "PriceText", localMoneyText);
    f.Add("UnlockWiithAdText", "UnlockAd/Text", UnlockWiithAdText);
    f.Add("carPurchasePanel", "PurchasePanel", carPurchasePanel);
    f.Add("carPurchasePanelLocalMoney", "CashLine", carPurchasePanelLocalMoney);
    f.Add("carPurchasePanelLocalMoenyText", "CashLineText", carPurchasePanelLocalMoenyText);
    f.Add("carPurchasePanelPremiumMoney", "PremiumLine", carPurchasePanelPremiumMoney);
    f.Add("moneyLackAlert", "MoneyLack", moneyLackAlert);
    f.Add("busName", "BusCard/BusName", busName);
    // The upgrade tracks are one repeated card: engine, tyres, suspension.
    engine::Ref<engine::Image>* gauges[] = {&EnginFillCircle, &TyreFillCircle, &SuspensionFillCircle};
    engine::Ref<engine::Text>* levels[] = {&EnginUpgradeLevelText, &TyreUpgradeLevelText,
                                           &SuspensionUpgradeLevelText};
    engine::Ref<engine::Text>* prices[] = {&EnginPriceText, &TyrePriceText, &SuspensionPriceText};
    const char* names[] = {"Engin", "Tyre", "Suspension"};
    // The three arrays above share one order. At i = 1 the field TyreFillCircle is paired with the
    // TrackFill widget of index 1.
    for (int i = 0; i < 3; ++i) {
        const std::string n = names[i];
        f.Add(n + "FillCircle", engine::UiFields::Indexed("TrackFill", i), *gauges[i]);
        f.Add(n + "UpgradeLevelText", engine::UiFields::Indexed("TrackLevel", i), *levels[i]);
        f.Add(n + "PriceText", engine::UiFields::Indexed("TrackPrice", i), *prices[i]);
    }
    // MakeUpgradeEffects pairs these two lists by position, card i with glow i.
    f.AddEach("trackCards", "Track", 3, trackCards);
    f.AddEach("trackGlows", "TrackGlow", 3, trackGlows);
}

namespace {
std::string Upper(std::string s) {
    // The cast to unsigned char is required: toupper is undefined for negative char values, which
    // bytes outside ASCII can be.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

// The handlers hold a Ref and not a plain pointer, so a press that arrives after the garage is
// gone finds nothing and does nothing.
void VehicleGarage::Handlers(engine::UiHandlers& h, engine::Ref<VehicleGarage> self) {
    auto step = [self](bool isNext) {
        VehicleGarage* g = self.Get();
        if (!g) return;
        g->ChooseVehicle(isNext);
        if (g->busName && g->Shown()) g->busName->SetText(Upper(g->Shown()->CarName));
    };
    h.Add("garage.Previous", [step] { step(false); });
    h.Add("garage.Next", [step] { step(true); });
    // This helper captures h by reference and is used only within this call. The handler it
    // registers copies self and fn, as it outlives the call.
    auto on = [&h, self](const std::string& name, void (VehicleGarage::*fn)()) {
        h.Add("garage." + name, [self, fn] {
            if (VehicleGarage* g = self.Get()) (g->*fn)();
        });
    };
    on("BuySelect", &VehicleGarage::BuySelect);
    on("BuyVehicle", &VehicleGarage::BuyVehicle);
    on("CancelPurchase", &VehicleGarage::CancelPurchase);
    on("CloseMoneyLackAlert", &VehicleGarage::CloseMoneyLackAlert);
    on("UnlockWithRewardedAd", &VehicleGarage::UnlockWithRewardedAd);
    // The repeated cards share one handler and pass their position; a number outside 0 to 2 does
    // nothing.
    h.Add("garage.Upgrade", [self](int track) {
        VehicleGarage* g = self.Get();
        if (!g) return;
        if (track == 0) g->UpgradeEngin();
        if (track == 1) g->UpgradeTireGrip();
        if (track == 2) g->UpgradeSuspension();
    });
}

// Per track (engine, tyres, suspension): a flash over the gauge when a level is bought.
void VehicleGarage::MakeUpgradeEffects() {
    engine::Ref<engine::Animator>* effects[] = {&EnginEffect, &TyreEffect, &SuspensionEffect};
    // Stops at the shorter list, so a layout with fewer cards or glows gets fewer effects.
    for (size_t i = 0; i < 3 && i < trackCards.size() && i < trackGlows.size(); ++i) {
        engine::GameObject* card = trackCards[i].Get();
        engine::GameObject* glow = trackGlows[i].Get();
        // A track that already has its effect is skipped, so a second call adds no second Animator
        // to the card.
        if (*effects[i] || !card || !glow) continue;
        auto* a = card->AddComponent<engine::Animator>();
        a->AddState("Idle");
        // The glow is switched on at time 0 and off at 0.4. Upgrade plays this state by name, so
        // the text must match there.
        a->AddState("Upgrade Animation").Active(glow, {{0, true}, {0.4f, false}});
        *effects[i] = a;
    }
}

// Gives null when index lies outside the catalogue, including an empty one. Callers test for that
// and leave.
const CarManagers* VehicleGarage::Shown() const {
    const auto& cars = vehicleManager.carManager;
    if (index < 0 || index >= static_cast<int>(cars.size())) return nullptr;
    return &cars[static_cast<size_t>(index)];
}

void VehicleGarage::Init() {
    MakeUpgradeEffects();
    index = PrefManager::PlayerSelectedCar();
    // A set lock status means the bus is owned, despite the name. Bus 0 is granted before the
    // ownership test below, so the fallback to it lands on an owned bus.
    PrefManager::SetCarLockStatus(0);
    if (!PrefManager::HasPlayerSelectedCar()) PrefManager::SetPlayerSelectedCar(0);
    const int count = static_cast<int>(vehicleManager.carManager.size());
    if (count == 0) {
        engine::Log::Error("the garage has an empty catalogue");
        return;
    }
    // A selection from the store that is not a bus of this catalogue, or not the player's.
    if (index < 0 || index >= count || !PrefManager::GetCarLockStatus(index)) {
        engine::Log::Error("stored PlayerSelectedCar " + std::to_string(index) +
                           (index < 0 || index >= count ? " is not a bus" : " is not owned") +
                           "; showing bus 0");
        index = 0;
        PrefManager::SetPlayerSelectedCar(0);
    }
    PlaceShownVehicle();
    UpdateStats();
    CheckLockStatus();
    UpGradeStats();
}

// Only creates the new bus and records it in carObj. Whoever changes the bus must destroy the old
// one first, or both would stand on the spot.
void VehicleGarage::PlaceShownVehicle() {
    const CarManagers* e = Shown();
    if (!e) return;
    const engine::Vector3 pos = SpawnPoint ? SpawnPoint->position() : engine::Vector3{0, 0, 0};
    const engine::Quaternion rot = SpawnPoint ? SpawnPoint->rotation() : engine::Quaternion{1, 0, 0, 0};
    engine::GameObject* car = engine::GameObject::Instantiate(e->CarObj, pos, rot);
    carObj = car;
    if (car) car->SetActive(true);
}

void VehicleGarage::ChooseVehicle(bool isNext) {
    const int count = static_cast<int>(vehicleManager.carManager.size());
    if (count == 0) return;
    // Stepping stops at the ends and does not wrap: with 3 buses, Next on index 2 stays at 2 and
    // the same bus is simply placed again.
    index = std::clamp(index + (isNext ? 1 : -1), 0, count - 1);
    // The old bus is destroyed while carObj still points to it; PlaceShownVehicle then overwrites
    // that reference.
    if (engine::GameObject* old = carObj.Get()) engine::GameObject::Destroy(old);
    carObj.Reset();
    PlaceShownVehicle();
    UpdateStats();
    UpGradeStats();
    CheckLockStatus();
    SFX("ChooseVehicle");
}

void VehicleGarage::UpdateStats() {
    const CarManagers* e = Shown();
    if (!e) return;
    // The figures the bus drives with: its own, with its upgrades on top.
    const CarStats s = UpgradedStats(*e, StoredUpgradeLevels(index));
    SetText(SpeedText, GeneralNumber(s.Speed));
    SetText(HandlingText, GeneralNumber(s.Handling) + " %");
    SetText(BreakText, GeneralNumber(s.Break) + " %");
    // The gauge is full at a speed of 500: a speed of 120 gives 0.24. The two below take
    // percentages, so 85 gives 0.85.
    SetFill(SpeedFill, s.Speed / 1000.f * 2.f);
    SetFill(HandlingFill, s.Handling / 100.f);
    SetFill(BreakFill, s.Break / 100.f);
}

// Redraws the buy or select button, the lock and the price tag from the stored ownership. It also
// has effects beyond drawing: it stores an owned bus as the player's selection and sets
// buySelects_. Run it after each change of index or ownership.
void VehicleGarage::CheckLockStatus() {
    const CarManagers* e = Shown();
    if (!e) return;
    engine::Image* buttonImage = buySelectAction ? buySelectAction->GetComponent<engine::Image>() : nullptr;
    if (PrefManager::GetCarLockStatus(index)) {
        PrefManager::SetPlayerSelectedCar(index);  // showing an owned bus selects it
        // BuySelect reads this flag to decide what a press means, so it must change together with
        // the button's text.
        buySelects_ = true;
        if (buySelectText) buySelectText->color = engine::Color{0, 0, 0, 1};
        SetText(buySelectText, "SELECT");
        if (buttonImage) buttonImage->color = engine::Color{1, 1, 1, 1};
        SetActive(lockObj, false);
        SetActive(localMoneyObj, false);
        if (buySelectAction)
            buySelectAction->gameObject().SetActive(index != PrefManager::PlayerSelectedCar());
    } else {
        if (buySelectText) buySelectText->color = engine::Color{1, 1, 1, 1};
        SetText(buySelectText, "BUY");
        if (buySelectAction) buySelectAction->gameObject().SetActive(true);
        SetActive(lockObj, true);
        buySelects_ = false;
        if (buttonImage) buttonImage->color = engine::Color{1, 0, 0, 1};
        // The tag shows the catalogue's displayPrice, while the checks and the charge use
        // CarPrice.
        SetText(localMoneyText, e->displayPrice);
        SetActive(localMoneyObj, true);
        // The unlock-by-video button shows how far this bus is.
        SetText(UnlockWiithAdText,
                std::to_string(PrefManager::GetCarRVCount(index)) + "/" + std::to_string(e->rewardCount));
    }
}

// One button does two jobs; CheckLockStatus set the flag when the bus was last drawn.
void VehicleGarage::BuySelect() {
    if (buySelects_)
        SelectVehicle();
    else
        BuyVehicleConfirm();
}

// Only opens a panel and charges nothing; the purchase itself is BuyVehicle.
void VehicleGarage::BuyVehicleConfirm() {
    const CarManagers* e = Shown();
    if (!e) return;
    // A wallet that exactly equals the price is enough: 22000 buys a bus at 22000 and leaves 0.
    if (PrefManager::PlayerLocalMoney() < e->CarPrice) {
        SetActive(moneyLackAlert, true);
    } else {
        SetText(carPurchasePanelLocalMoenyText, "- " + std::to_string(e->CarPrice));
        SetActive(carPurchasePanel, true);
        SetActive(carPurchasePanelLocalMoney, true);
        SetActive(carPurchasePanelPremiumMoney, false);
    }
    SFX("Garage Category");
}

void VehicleGarage::BuyVehicle() {
    const CarManagers* e = Shown();
    if (!e) return;
    // The panel can only be confirmed for a locked bus the wallet covers; a second press of a
    // stale panel must not charge again or run the wallet below zero.
    if (PrefManager::GetCarLockStatus(index)) {
        SetActive(carPurchasePanel, false);
        return;
    }
    if (PrefManager::PlayerLocalMoney() < e->CarPrice) {
        SetActive(carPurchasePanel, false);
        SetActive(moneyLackAlert, true);
        return;
    }
    // The charge and the bus are kept together, or neither is.
    PrefManager::Batch purchase;
    // The batch lives until the method returns, so the charge and the ownership below both fall
    // inside it. Moving either out of this scope would split them.
    PrefManager::SetPlayerLocalMoney(PrefManager::PlayerLocalMoney() - e->CarPrice);
    PrefManager::SetCarLockStatus(index);
    SetActive(carPurchasePanel, false);
    // Must follow the ownership write: it now finds the bus owned, clears the lock and the price
    // tag, and stores the bus as selected.
    CheckLockStatus();
    if (menuManager) menuManager->UpdateDisplayCash();
    SFX("Garage Category");
}

void VehicleGarage::SelectVehicle() {
    PrefManager::SetPlayerSelectedCar(index);
    if (buySelectAction) buySelectAction->gameObject().SetActive(false);
    SFX("Select Vehicle");
}

void VehicleGarage::UnlockWithRewardedAd() {
    services::AdService* ads = services::AdService::Instance();
    const CarManagers* e = Shown();
    // Without an ad service or a valid bus, or for a bus already owned, no video is started.
    if (!ads || !e || PrefManager::GetCarLockStatus(index)) return;
    engine::Ref<VehicleGarage> self(this);
    // The result arrives through a callback, and the player may step to another bus in between, so
    // the index is copied now and compared then.
    const int forIndex = index;
    ads->ShowRewardedVideo([self, forIndex](bool completed) {
        VehicleGarage* g = self.Get();
        // Counted for the bus it was watched for, while that bus is still on the stand.
        if (g && g->index == forIndex) g->CompleteMethod(completed);
    });
}

// Counts one finished video toward the shown bus and unlocks it at rewardCount. A video that was
// not completed changes nothing. The callback above has already checked that index is still the
// bus the video was watched for.
void VehicleGarage::CompleteMethod(bool completed) {
    const CarManagers* e = Shown();
    if (!completed || !e) return;
    // The count that unlocks the bus is kept with the unlock.
    PrefManager::Batch unlock;
    // This call takes only the bus, not a number, so the new count is read back below.
    PrefManager::SetCarRVCount(index);
    const int count = PrefManager::GetCarRVCount(index);
    // At (or, after a catalogue change, past) the bus's count it is unlocked.
    if (count >= e->rewardCount) {
        PrefManager::SetCarLockStatus(index);
        SetActive(carPurchasePanel, false);
    }
    SetText(UnlockWiithAdText, std::to_string(count) + "/" + std::to_string(e->rewardCount));
    // Runs after the possible unlock, so a bus just won switches from BUY to its owned state at
    // once.
    CheckLockStatus();
}

void VehicleGarage::SFX(const std::string& str) {
    // With no live AudioManager the garage works on in silence.
    if (AudioManager* audio = AudioManager::Instance.Get()) audio->AudioOneShot(str);
}

void VehicleGarage::CloseMoneyLackAlert() {
    SetActive(moneyLackAlert, false);
    SFX("Button Click");
}

void VehicleGarage::CancelPurchase() {
    SetActive(carPurchasePanel, false);
    SFX("Button Click");
}

// Redraws the three tracks from the stored levels. Level 3 gives a gauge of 0.3, the text "3" and
// a next price of 2000.
void VehicleGarage::UpGradeStats() {
    for (const Track& t : kTracks) {
        const float level = StoredLevel(t.get(index));
        SetFill(this->*t.gauge, level / 10.f);
        SetText(this->*t.levelText, GeneralNumber(level));
        SetText(this->*t.priceText, GeneralNumber((level + 1) * kUpgradeStep));
    }
    // This pass must come second: at level 10 the loop above has written 5500, the price of a
    // level that does not exist, and it is replaced here. Levels are whole, so above 9 means 10.
    for (const Track& t : kTracks)
        if (StoredLevel(t.get(index)) > 9) SetText(this->*t.priceText, kFull);
}

// Buys one level of a track for the shown bus. The track number indexes kTracks without a check,
// so it must be 0, 1 or 2.
void VehicleGarage::Upgrade(int track) {
    const Track& t = kTracks[track];
    const float level = StoredLevel(t.get(index));
    if (level > 9) {
        SetText(this->*t.priceText, kFull);
        return;
    }
    // The same formula as the price text in UpGradeStats; change both together, or the player is
    // charged something other than the price shown. At level 3 it is 4 times 500, so 2000.
    const int price = static_cast<int>(level + 1) * kUpgradeStep;
    if (PrefManager::PlayerLocalMoney() < price) {
        // A wallet that is too small opens the store here, unlike a bus purchase, which shows the
        // money alert.
        if (menuManager) menuManager->GameStore();
        return;
    }
    // The charge and the new level are kept together, or neither is.
    PrefManager::Batch upgrade;
    PrefManager::SetPlayerLocalMoney(PrefManager::PlayerLocalMoney() - price);
    // Follows the wallet write, so the display picks up the reduced sum.
    if (menuManager) menuManager->UpdateDisplayCash();
    // The level was at most 9 here, so the stored result never passes 10. It builds on the cleaned
    // level, so a stored 3.7 becomes 4.
    t.set(index, level + 1);
    if (engine::Animator* effect = (this->*t.effect).Get()) effect->Play("Upgrade Animation");
    // Both refreshes read the stored levels and so must come after the new level is set.
    UpGradeStats();
    UpdateStats();  // the stats show the upgraded bus
    SFX("Upgrade");
}

void VehicleGarage::UpgradeEngin() {
    Upgrade(0);
}
void VehicleGarage::UpgradeTireGrip() {
    Upgrade(1);
}
void VehicleGarage::UpgradeSuspension() {
    Upgrade(2);
}

}  // namespace game
