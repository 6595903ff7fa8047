// The garage on the menu's screen file: the first start, stepping through the
// catalogue, buying, unlocking with rewarded videos, selecting, a stored selection that is
// not a bus of the player's, and the three upgrade tracks.
#include "game/garage/VehicleGarage.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "game/PrefManager.h"
#include "game/audio/AudioManager.h"
#include "game/audio/AudioManagerTemplate.h"
#include "game/garage/GarageMenu.h"
#include "game/garage/UpgradeLevels.h"
#include "services/ads/AdService.h"
#include "support/LogCapture.h"
#include "support/RecordingAds.h"
#include "support/TempDir.h"

using engine::GameObject;
using game::PrefManager;
using game::VehicleGarage;

namespace {

// Stands in for the menu and counts the garage's calls, so a test can assert exactly how often the
// cash display was refreshed or the store opened.
class FakeMenu : public game::GarageMenu {
public:
    void UpdateDisplayCash() override { ++cashRefreshes; }
    void GameStore() override { ++storeOpened; }
    int cashRefreshes = 0, storeOpened = 0;
};

// The clip lasts half a second, about thirty of the 1/60 s frames used here, so a sound started by
// a call is still playing when Played looks for it.
engine::AudioClipPtr Tone(const std::string& name) {
    engine::ClipSynth s(0.5f, false);
    engine::ClipSynth::Tone t;
    t.duration = 0.5f;
    s.AddTone(t);
    return s.Build(name);
}

// These names must match the strings passed to Played exactly, because the lookup compares the
// clip's name.
const char* kClips[] = {"ChooseVehicle", "Garage Category", "Select Vehicle", "Upgrade", "Button Click"};

// Shared ground for the garage tests: an in-memory preference store, four registered show buses,
// recorded ads and a fake menu. A test first writes the preferences it needs, optionally calls
// WithAudio, then calls Open, because the garage reads its stored selection and levels while
// opening.
class Garage : public ::testing::Test {
protected:
    void SetUp() override {
        // Preferences are reached through static calls, so a fresh store here keeps one test's
        // money, ownership and levels out of the next.
        engine::PlayerPrefs::OpenInMemory();
        runtime.AddSystem<engine::AudioSystem>();
        game::AudioTemplate audio;
        audio.LoopClip = {"Music", "Rain", "Cabin", "Horn"};
        for (const char* name : kClips) {
            game::AudioData d;
            d.ClipName = name;
            d.AudioClip = Tone(name);
            audio.audioDatas.push_back(d);
        }
        game::RegisterAudioManagerTemplate(audio);
        // Registers ShowCar0 to ShowCar3, the same names Open puts into CarObj. The index is
        // captured by value, so each factory keeps its own number after the loop ends.
        for (int i = 0; i < 4; ++i)
            engine::Resources::Register("ShowCar" + std::to_string(i),
                                        [i] { return GameObject::Create("ShowCar" + std::to_string(i)); });
        // The service receives a pointer to a fixture member, which is why TearDown resets it to
        // null before the fixture is destroyed.
        services::AdService::SetInstance(&ads);
    }
    void TearDown() override {
        services::AdService::SetInstance(nullptr);
        // The audio manager is found through a static instance, so it is taken down here.
        // Otherwise a test that expects no manager could meet one from an earlier test.
        if (game::AudioManager* a = game::AudioManager::Instance.Get()) a->DestroyAudioManager();
        engine::PlayerPrefs::OpenInMemory();
    }

    // Loading the template by name brings up the audio manager, and one frame runs before the test
    // goes on. Tests that skip this call exercise the garage without sound.
    void WithAudio() {
        engine::Resources::Load(game::AudioManager::kTemplateName);
        runtime.Frame(1.f / 60.f);
    }
    // Answers whether the clip is sounding at this moment, not whether it ever was. Without a
    // manager, an entry of that name or a source on it, the answer is false.
    bool Played(const std::string& clip) const {
        const game::AudioManager* a = game::AudioManager::Instance.Get();
        if (!a) return false;
        for (const auto& d : a->audioDatas)
            if (d.ClipName == clip && d._mySource) return d._mySource->isPlaying();
        return false;
    }

    // The garage on the menu's own screen file, its fields and "garage.*" handlers from it as
    // the menu scene fills and binds them (fields first, then Init).
    VehicleGarage* Open() {
        // The scope lives until Open returns, so the catalogue, spawn point, menu and screen
        // fields are all in place before the garage's Init runs.
        engine::Runtime::BuildScope batch;
        screen = engine::UiLayout::Load(engine::Assets::Path("ui/menu.json"));
        GameObject* root = GameObject::Create("MenuManager");
        garage = root->AddComponent<VehicleGarage>();
        for (int i = 0; i < 4; ++i) {
            game::CarManagers c;
            c.CarName = "Car" + std::to_string(i);
            // Gives speeds of 90, 102.5, 110 and 120. The extra 2.5 on bus 1 provides a value with
            // a fraction, to check how the speed text is formatted.
            c.Speed = 90.f + 10.f * i + (i == 1 ? 2.5f : 0.f);
            c.Handling = 70.f + 5.f * i;
            c.Break = 60.f + 5.f * i;
            // Videos needed per bus: 0, 2, 3 and 4. Bus 0 is free, so it needs none.
            c.rewardCount = i == 0 ? 0 : i + 1;
            // Prices are 0, 1000, 4000 and 9000, for instance 1000 * 2 * 2 = 4000 for bus 2. The
            // display text below is a separate string and has to be kept in step by hand.
            c.CarPrice = i == 0 ? 0 : 1000 * i * i;
            c.displayPrice = i == 0 ? "FREE" : std::to_string(i * i) + ",000";
            c.CarObj = "ShowCar" + std::to_string(i);
            garage->vehicleManager.carManager.push_back(c);
        }
        GameObject* stand = GameObject::Create("SpawnPoint", &root->transform());
        // A position away from the origin, so a bus left at a default place would fail the
        // position check.
        stand->transform().SetPosition({3, 0, -4});
        garage->SpawnPoint = &stand->transform();
        garage->menuManager = &menu;
        engine::UiFields fields("garage");
        garage->Fields(fields);
        // EXPECT rather than ASSERT, because a fatal GoogleTest assertion needs a function
        // returning void and this one returns the garage.
        EXPECT_TRUE(screen.Fill(fields)) << screen.error();
        engine::UiHandlers handlers;
        VehicleGarage::Handlers(handlers, garage);
        EXPECT_TRUE(screen.Bind(handlers, "garage.")) << screen.error();
        return garage;
    }

    // Reads the button object's own active flag, so a hidden parent would not change the answer.
    bool ButtonShown() const { return garage->buySelectAction->gameObject().activeSelf(); }
    std::string Label() const { return garage->buySelectText->text(); }
    engine::Color ButtonColour() const {
        return garage->buySelectAction->GetComponent<engine::Image>()->color;
    }
    // Runs the listeners directly, without any pointer input, so it tests whichever action is
    // bound to the button at that moment.
    void Click() { garage->buySelectAction->onClick.Invoke(); }
    void Frame() { runtime.Frame(1.f / 60.f); }

    // Declared ahead of the screen, so it is constructed before it and destroyed after it.
    engine::Runtime runtime;
    engine::UiScreen screen;
    FakeMenu menu;
    testing_support::RecordingAds ads;
    // Null until Open is called, and replaced by each further Open. The component belongs to its
    // game object, so the fixture does not delete it.
    VehicleGarage* garage = nullptr;
};

// Exact float comparison is enough here, since the expected channels are all 0 or 1, which floats
// hold exactly.
bool Same(const engine::Color& a, const engine::Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
const engine::Color kWhite{1, 1, 1, 1}, kBlack{0, 0, 0, 1}, kRed{1, 0, 0, 1};

}  // namespace

// Nothing is stored beforehand, so the ownership and selection checked below were written by the
// garage itself while it opened.
TEST_F(Garage, FirstStartWithAnEmptyStoreShowsBusZeroOwnedAndSelected) {
    ASSERT_FALSE(PrefManager::HasPlayerSelectedCar());
    Open();
    Frame();
    EXPECT_EQ(garage->index, 0);
    EXPECT_TRUE(PrefManager::GetCarLockStatus(0));
    EXPECT_TRUE(PrefManager::HasPlayerSelectedCar());
    EXPECT_EQ(PrefManager::PlayerSelectedCar(), 0);
    ASSERT_NE(garage->carObj.Get(), nullptr);
    EXPECT_EQ(garage->carObj->name(), "ShowCar0");
    EXPECT_TRUE(garage->carObj->activeSelf());
    EXPECT_EQ(garage->carObj->transform().position(), engine::Vector3(3, 0, -4));
    // Bus 0 is already owned and selected, leaving nothing to press. The label is still set to
    // SELECT although the button is hidden.
    EXPECT_FALSE(ButtonShown());
    EXPECT_EQ(Label(), "SELECT");
    EXPECT_FALSE(garage->lockObj->activeSelf());
    EXPECT_FALSE(garage->localMoneyObj->activeSelf());
    EXPECT_EQ(garage->SpeedText->text(), "90");
    EXPECT_EQ(garage->HandlingText->text(), "70 %");
    EXPECT_EQ(garage->BreakText->text(), "60 %");
    // The speed bar uses its own scale: 90 / 1000 * 2 = 0.18. The other two stats are percentages,
    // so 70 fills 0.7 of the bar.
    EXPECT_FLOAT_EQ(garage->SpeedFill->fillAmount(), 90.f / 1000.f * 2.f);
    EXPECT_FLOAT_EQ(garage->HandlingFill->fillAmount(), 0.7f);
    EXPECT_FLOAT_EQ(garage->BreakFill->fillAmount(), 0.6f);
    // A fresh bus's gauges.
    for (const engine::Ref<engine::Image>& gauge :
         {garage->EnginFillCircle, garage->TyreFillCircle, garage->SuspensionFillCircle})
        EXPECT_FLOAT_EQ(gauge->fillAmount(), 0.f);
    for (const engine::Ref<engine::Text>& t :
         {garage->EnginUpgradeLevelText, garage->TyreUpgradeLevelText, garage->SuspensionUpgradeLevelText})
        EXPECT_EQ(t->text(), "0");
    for (const engine::Ref<engine::Text>& t :
         {garage->EnginPriceText, garage->TyrePriceText, garage->SuspensionPriceText})
        EXPECT_EQ(t->text(), "500");
}

// Covers the three ways a stored index can be unusable: 7 is past the last bus, -1 is below the
// first, and 2 exists but is not owned. In each case the stored value is corrected too, not just
// the shown bus.
TEST_F(Garage, StoredSelectionOutsideTheCatalogueOrNotOwnedShowsBusZeroWithOneErrorLine) {
    for (int stored : {7, -1, 2}) {
        // Opening writes to the store, so every round starts from an empty one to keep the
        // previous round's corrections out.
        engine::PlayerPrefs::OpenInMemory();
        PrefManager::SetPlayerSelectedCar(stored);
        // Capturing starts before Open because the error is logged during it. A new capture per
        // round keeps the count at one.
        testing_support::LogCapture log;
        Open();
        EXPECT_EQ(garage->index, 0) << stored;
        EXPECT_EQ(PrefManager::PlayerSelectedCar(), 0) << stored;
        EXPECT_EQ(garage->carObj->name(), "ShowCar0");
        EXPECT_EQ(log.errors.size(), 1u) << stored;
        // The garage and the bus on the stand are destroyed separately, and the frame after that
        // lets the destruction take effect before the next round opens a new pair.
        GameObject::Destroy(&garage->gameObject());
        GameObject::Destroy(garage->carObj.Get());
        Frame();
    }
    // An owned one is shown as stored.
    engine::PlayerPrefs::OpenInMemory();
    PrefManager::SetCarLockStatus(2);
    PrefManager::SetPlayerSelectedCar(2);
    testing_support::LogCapture log;
    Open();
    EXPECT_EQ(garage->index, 2);
    EXPECT_TRUE(log.errors.empty());
}

TEST_F(Garage, PreviousOnTheFirstAndNextOnTheLastPlaceTheSameBusAgain) {
    WithAudio();
    Open();
    Frame();
    // A Ref tests false once its object is destroyed, which is how the check after the next frame
    // proves that the old bus was replaced even though the index stayed 0.
    const engine::Ref<GameObject> first = garage->carObj;
    garage->ChooseVehicle(false);
    EXPECT_EQ(garage->index, 0);
    // The stepping sound plays even when there is no earlier bus to move to.
    EXPECT_TRUE(Played("ChooseVehicle"));
    Frame();
    EXPECT_FALSE(first);  // the old instance is gone
    ASSERT_TRUE(garage->carObj);
    EXPECT_EQ(garage->carObj->name(), "ShowCar0");
    // Five steps from bus 0 reach 1, 2 and 3, and the last two find no further bus, so the index
    // stays at 3.
    for (int i = 0; i < 5; ++i) garage->ChooseVehicle(true);
    Frame();
    EXPECT_EQ(garage->index, 3);  // no wrap-around
    EXPECT_EQ(garage->carObj->name(), "ShowCar3");
    EXPECT_EQ(garage->SpeedText->text(), "120");
    int instances = 0;
    // Adds one for each show bus name still found in the scene. A total of 1 means that the buses
    // passed on the way were removed.
    for (int i = 0; i < 4; ++i) instances += GameObject::Find("ShowCar" + std::to_string(i)) ? 1 : 0;
    EXPECT_EQ(instances, 1);
}

TEST_F(Garage, SteppingOntoAnOwnedBusSelectsItAndOntoALockedOneKeepsTheLastOwned) {
    PrefManager::SetCarLockStatus(2);
    Open();
    garage->ChooseVehicle(true);  // bus 1, locked
    // Viewing a locked bus leaves the stored selection alone, so it still names a bus the player
    // owns.
    EXPECT_EQ(PrefManager::PlayerSelectedCar(), 0);
    EXPECT_TRUE(ButtonShown());
    EXPECT_EQ(Label(), "BUY");
    EXPECT_TRUE(Same(garage->buySelectText->color, kWhite));
    EXPECT_TRUE(Same(ButtonColour(), kRed));
    EXPECT_TRUE(garage->lockObj->activeSelf());
    EXPECT_TRUE(garage->localMoneyObj->activeSelf());
    EXPECT_EQ(garage->localMoneyText->text(), "1,000");
    EXPECT_EQ(garage->UnlockWiithAdText->text(), "0/2");
    EXPECT_EQ(garage->SpeedText->text(), "102.5");
    // The button's action is replaced when the shown bus changes, not added to. With a leftover
    // listener, one click would also run the action of an earlier bus.
    EXPECT_EQ(garage->buySelectAction->onClick.listenerCount(), 1u);

    garage->ChooseVehicle(true);  // bus 2, owned
    EXPECT_EQ(PrefManager::PlayerSelectedCar(), 2);
    EXPECT_FALSE(ButtonShown());
    EXPECT_EQ(Label(), "SELECT");
    EXPECT_TRUE(Same(garage->buySelectText->color, kBlack));
    EXPECT_TRUE(Same(ButtonColour(), kWhite));
    EXPECT_FALSE(garage->lockObj->activeSelf());
    EXPECT_EQ(garage->buySelectAction->onClick.listenerCount(), 1u);

    garage->ChooseVehicle(true);  // bus 3, locked: bus 2 stays the one the route drives
    EXPECT_EQ(PrefManager::PlayerSelectedCar(), 2);
    EXPECT_EQ(garage->buySelectAction->onClick.listenerCount(), 1u);
}

// Purchase takes two steps: the button opens the panel and BuyVehicle does the charging. Having
// exactly the price tests the boundary, where the money must suffice and end at 0.
TEST_F(Garage, BuyingWithExactlyThePriceLeavesNothingAndSelectsTheBus) {
    WithAudio();
    PrefManager::SetPlayerLocalMoney(1000);
    Open();
    garage->ChooseVehicle(true);
    Click();  // BUY opens the confirmation
    EXPECT_TRUE(garage->carPurchasePanel->activeSelf());
    EXPECT_TRUE(garage->carPurchasePanelLocalMoney->activeSelf());
    EXPECT_FALSE(garage->carPurchasePanelPremiumMoney->activeSelf());
    // The panel shows the numeric price, hence no thousands comma, unlike the catalogue's "1,000"
    // beside the bus.
    EXPECT_EQ(garage->carPurchasePanelLocalMoenyText->text(), "- 1000");
    EXPECT_FALSE(garage->moneyLackAlert->activeSelf());
    EXPECT_TRUE(Played("Garage Category"));
    EXPECT_EQ(PrefManager::PlayerLocalMoney(), 1000);  // nothing yet

    garage->BuyVehicle();
    EXPECT_EQ(PrefManager::PlayerLocalMoney(), 0);
    EXPECT_TRUE(PrefManager::GetCarLockStatus(1));
    EXPECT_EQ(PrefManager::PlayerSelectedCar(), 1);
    EXPECT_FALSE(garage->carPurchasePanel->activeSelf());
    EXPECT_FALSE(ButtonShown());
    EXPECT_EQ(Label(), "SELECT");
    EXPECT_EQ(menu.cashRefreshes, 1);

    // A second press of a stale confirm charges nothing.
    garage->BuyVehicle();
    EXPECT_EQ(PrefManager::PlayerLocalMoney(), 0);
    EXPECT_EQ(menu.cashRefreshes, 1);
}

// 3999 is one short of bus 2's 4000, the closest amount that must still be refused. The check
// happens on the click, so the confirmation panel does not open.
TEST_F(Garage, TooLittleCashShowsTheAlertAndChargesNothing) {
    WithAudio();
    PrefManager::SetPlayerLocalMoney(3999);
    Open();
    garage->ChooseVehicle(true);
    garage->ChooseVehicle(true);  // bus 2 costs 4000
    Click();
    EXPECT_TRUE(garage->moneyLackAlert->activeSelf());
    EXPECT_FALSE(garage->carPurchasePanel->activeSelf());
    EXPECT_TRUE(Played("Garage Category"));
    EXPECT_EQ(PrefManager::PlayerLocalMoney(), 3999);
    EXPECT_FALSE(PrefManager::GetCarLockStatus(2));
    garage->CloseMoneyLackAlert();
    EXPECT_FALSE(garage->moneyLackAlert->activeSelf());
    // Enough again: the panel opens, and cancelling it leaves everything as it was.
    PrefManager::SetPlayerLocalMoney(4000);
    Click();
    ASSERT_TRUE(garage->carPurchasePanel->activeSelf());
    garage->CancelPurchase();
    EXPECT_FALSE(garage->carPurchasePanel->activeSelf());
    EXPECT_EQ(PrefManager::PlayerLocalMoney(), 4000);
    EXPECT_FALSE(PrefManager::GetCarLockStatus(2));
}

TEST_F(Garage, SelectHidesTheButtonAndStoresTheShownBus) {
    WithAudio();
    Open();
    // Stored selection and button are both set to the opposite of what is expected. Otherwise the
    // checks would already hold after Open, whatever SelectVehicle did.
    garage->index = 0;
    PrefManager::SetPlayerSelectedCar(3);
    garage->buySelectAction->gameObject().SetActive(true);
    garage->SelectVehicle();
    EXPECT_EQ(PrefManager::PlayerSelectedCar(), 0);
    EXPECT_FALSE(ButtonShown());
    EXPECT_TRUE(Played("Select Vehicle"));
}

TEST_F(Garage, RewardedVideosUnlockAtTheBussCountAndSkippedOnesGrantNothing) {
    Open();
    garage->ChooseVehicle(true);  // bus 1: two videos
    garage->UnlockWithRewardedAd();
    ASSERT_EQ(ads.Count("ShowRewardedVideo"), 1);
    // False reports a video that was not watched to the end, so the count stays at 0 of 2.
    ads.FinishVideo(false);
    EXPECT_EQ(PrefManager::GetCarRVCount(1), 0);
    EXPECT_EQ(garage->UnlockWiithAdText->text(), "0/2");

    garage->UnlockWithRewardedAd();
    ads.FinishVideo(true);
    EXPECT_EQ(PrefManager::GetCarRVCount(1), 1);
    EXPECT_EQ(garage->UnlockWiithAdText->text(), "1/2");
    EXPECT_FALSE(PrefManager::GetCarLockStatus(1));
    EXPECT_EQ(PrefManager::PlayerSelectedCar(), 0);

    // The panel is opened by hand to show that an unlock by video closes it as well, as a purchase
    // does.
    garage->carPurchasePanel->SetActive(true);
    garage->UnlockWithRewardedAd();
    ads.FinishVideo(true);
    EXPECT_EQ(garage->UnlockWiithAdText->text(), "2/2");
    EXPECT_TRUE(PrefManager::GetCarLockStatus(1));
    EXPECT_EQ(PrefManager::PlayerSelectedCar(), 1);
    EXPECT_FALSE(garage->carPurchasePanel->activeSelf());
    EXPECT_FALSE(ButtonShown());

    // An owned bus asks for no video; a video that ends after the player moved on is not
    // counted for the bus now on the stand.
    garage->UnlockWithRewardedAd();
    // The count is cumulative: one skipped and two finished videos make three, so the call on the
    // now owned bus added none.
    EXPECT_EQ(ads.Count("ShowRewardedVideo"), 3);
    garage->ChooseVehicle(true);
    garage->UnlockWithRewardedAd();
    // The video was requested for bus 2, but bus 3 is on the stand when it ends. Neither bus gets
    // the credit.
    garage->ChooseVehicle(true);
    ads.FinishVideo(true);
    EXPECT_EQ(PrefManager::GetCarRVCount(2), 0);
    EXPECT_EQ(PrefManager::GetCarRVCount(3), 0);

    // Without an advertising service the button does nothing.
    services::AdService::SetInstance(nullptr);
    garage->UnlockWithRewardedAd();
    // The fourth request is the one made for bus 2. The call without a service adds nothing.
    EXPECT_EQ(ads.Count("ShowRewardedVideo"), 4);
}

// The last step of a track. An upgrade costs 500 * (level + 1), so level 9 costs 5000, which is
// all the money stored here.
TEST_F(Garage, LevelNineUpgradeWithExactlyThePriceFillsTheTrack) {
    WithAudio();
    PrefManager::SetEnginUpgradeValue(0, 9);
    PrefManager::SetPlayerLocalMoney(5000);
    Open();
    EXPECT_EQ(garage->EnginPriceText->text(), "5000");
    EXPECT_EQ(garage->EnginUpgradeLevelText->text(), "9");
    EXPECT_FLOAT_EQ(garage->EnginFillCircle->fillAmount(), 0.9f);
    garage->UpgradeEngin();
    EXPECT_EQ(PrefManager::PlayerLocalMoney(), 0);
    EXPECT_FLOAT_EQ(PrefManager::GetEnginUpgradeValue(0), 10);
    EXPECT_FLOAT_EQ(garage->EnginFillCircle->fillAmount(), 1.f);
    EXPECT_EQ(garage->EnginUpgradeLevelText->text(), "10");
    EXPECT_EQ(garage->EnginPriceText->text(), "FULL UPGRADED");
    EXPECT_TRUE(garage->EnginEffect->IsInState("Upgrade Animation"));
    EXPECT_FALSE(garage->TyreEffect->IsInState("Upgrade Animation"));
    EXPECT_TRUE(Played("Upgrade"));
    EXPECT_EQ(menu.cashRefreshes, 1);
    // The stats show the upgraded engine.
    const auto shown = game::UpgradedStats(garage->vehicleManager.carManager[0], {10, 0, 0});
    // The expected text comes from the game's own stats function at engine level 10, so the test
    // does not repeat the formula. The next check makes sure that the upgrade really raised the
    // speed above 90.
    EXPECT_EQ(garage->SpeedText->text(), game::GeneralNumber(shown.Speed));
    EXPECT_GT(shown.Speed, 90.f);

    // A full track: only the price text is set, nothing is charged or played.
    PrefManager::SetPlayerLocalMoney(100000);
    // A marker text, so that finding FULL UPGRADED afterwards proves the call wrote it again.
    garage->EnginPriceText->SetText("?");
    garage->UpgradeEngin();
    EXPECT_EQ(garage->EnginPriceText->text(), "FULL UPGRADED");
    EXPECT_EQ(PrefManager::PlayerLocalMoney(), 100000);
    EXPECT_FLOAT_EQ(PrefManager::GetEnginUpgradeValue(0), 10);
    EXPECT_EQ(menu.cashRefreshes, 1);
}

// Starts one short of the first price of 500. The store opens instead, and neither money nor level
// changes.
TEST_F(Garage, ShortCashOpensTheStoreAndLevelsAreKeptPerBus) {
    PrefManager::SetPlayerLocalMoney(499);
    Open();
    garage->UpgradeTireGrip();
    EXPECT_EQ(menu.storeOpened, 1);
    EXPECT_EQ(PrefManager::PlayerLocalMoney(), 499);
    EXPECT_FLOAT_EQ(PrefManager::GetTyreUpgradeValue(0), 0);

    // Pays for tyre levels 1 and 2 at 500 and 1000, plus the first suspension level at 500. The
    // suspension starts at its own first price, which shows that the tracks are priced
    // independently.
    PrefManager::SetPlayerLocalMoney(500 + 1000 + 500);
    garage->UpgradeTireGrip();
    garage->UpgradeTireGrip();
    garage->UpgradeSuspension();
    EXPECT_EQ(PrefManager::PlayerLocalMoney(), 0);
    EXPECT_EQ(garage->TyreUpgradeLevelText->text(), "2");
    EXPECT_EQ(garage->TyrePriceText->text(), "1500");
    EXPECT_FLOAT_EQ(garage->TyreFillCircle->fillAmount(), 0.2f);
    EXPECT_EQ(garage->SuspensionUpgradeLevelText->text(), "1");
    EXPECT_EQ(garage->EnginUpgradeLevelText->text(), "0");

    garage->ChooseVehicle(true);  // another bus shows its own, untouched levels
    EXPECT_EQ(garage->TyreUpgradeLevelText->text(), "0");
    EXPECT_EQ(garage->SuspensionUpgradeLevelText->text(), "0");
    EXPECT_FLOAT_EQ(garage->TyreFillCircle->fillAmount(), 0.f);
    // Going back to bus 0 brings its level 2 back, so the levels are kept per bus and not just on
    // screen.
    garage->ChooseVehicle(false);
    EXPECT_EQ(garage->TyreUpgradeLevelText->text(), "2");
}

// Levels outside 0 to 10 are brought to the nearest end: -4 reads as 0 and 37 as 10. Price and
// gauge follow from the corrected level.
TEST_F(Garage, DamagedStoredLevelsReadAsSoundOnes) {
    PrefManager::SetEnginUpgradeValue(0, -4);
    PrefManager::SetTyreUpgradeValue(0, 37);
    PrefManager::SetPlayerLocalMoney(0);
    Open();
    EXPECT_EQ(garage->EnginUpgradeLevelText->text(), "0");
    EXPECT_EQ(garage->EnginPriceText->text(), "500");  // never a free or negative price
    EXPECT_EQ(garage->TyreUpgradeLevelText->text(), "10");
    EXPECT_EQ(garage->TyrePriceText->text(), "FULL UPGRADED");
    garage->UpgradeEngin();
    EXPECT_EQ(PrefManager::PlayerLocalMoney(), 0);
    // At level 0 the upgrade costs 500 and the player has nothing, so the request leads to the
    // store like any other short one.
    EXPECT_EQ(menu.storeOpened, 1);
}

TEST_F(Garage, EverythingRunsSilentlyWithoutAnAudioManager) {
    // Holds because this test does not call WithAudio. It guards the premise, as with a manager
    // present the test would prove nothing.
    ASSERT_FALSE(game::AudioManager::Instance);
    PrefManager::SetPlayerLocalMoney(20000);
    Open();
    garage->ChooseVehicle(true);
    garage->BuyVehicleConfirm();
    garage->BuyVehicle();
    garage->UpgradeEngin();
    garage->SelectVehicle();
    // Bus 1 costs 1000 and its first engine level 500, which leaves 18500. Every step still took
    // effect without sound.
    EXPECT_EQ(PrefManager::PlayerLocalMoney(), 20000 - 1000 - 500);
    EXPECT_EQ(PrefManager::PlayerSelectedCar(), 1);
}

namespace {
using Stored = std::map<std::string, std::optional<engine::PrefValue>>;

// The values under `keys` that the file holds right now, as the next start would read them.
Stored OnDisk(const std::string& path, const std::vector<std::string>& keys) {
    engine::PrefStore::Options o;
    o.backgroundWriter = false;
    // A second store on the same file sees what has been committed, whereas PlayerPrefs would also
    // answer with values still waiting in memory.
    engine::PrefStore file(path, o);
    Stored out;
    for (const auto& key : keys) {
        const engine::PrefValue* v = file.Find(key);
        // A missing key is recorded as empty instead of being left out, so a value that appears
        // for the first time counts as a difference.
        out[key] = v ? std::optional<engine::PrefValue>(*v) : std::nullopt;
    }
    return out;
}

// Makes a failed comparison readable. Integers and floats are printed, and a key without a stored
// value shows as absent.
std::string Describe(const Stored& stored) {
    std::string out;
    for (const auto& [key, value] : stored) {
        out += key + "=";
        if (!value)
            out += "absent";
        else if (const auto* i = std::get_if<int32_t>(&*value))
            out += std::to_string(*i);
        else if (const auto* f = std::get_if<float>(&*value))
            out += std::to_string(*f);
        out += " ";
    }
    return out;
}
}  // namespace

// A kill between two writes of one operation: at each write the operation makes, the writer
// commits what it has (as it may at any moment) and the file is read back. Every reading
// holds all of the operation's values or none of them.
TEST_F(Garage, APurchaseAnUpgradeAndAnUnlockAreEachKeptWholeOrNotAtAll) {
    testing_support::TempDir dir;
    engine::PrefStore::Options o;
    // Without the background writer, no thread commits at a time of its own, so the readings below
    // are repeatable.
    o.backgroundWriter = false;
    engine::PlayerPrefs::Open(dir.str(), o);
    const std::string path = (dir.path() / "prefs.sqlite3").string();
    PrefManager::SetPlayerLocalMoney(5000);
    // The argument is the bus index and each call adds one video. Two calls leave bus 2 one short
    // of the three it needs.
    PrefManager::SetCarRVCount(2);
    PrefManager::SetCarRVCount(2);  // bus 2 unlocks at its third video
    Open();

    // One operation with the keys that have to change together. A key left out of the list would
    // not be checked.
    struct Case {
        const char* what;
        std::function<void()> operation;
        std::vector<std::string> keys;
    };
    // The order matters, since each case continues from the one before: bus 1 is bought, its
    // engine is upgraded while it is shown, and one step further leads to bus 2.
    const Case cases[] = {
        {"buying bus 1",
         [&] {
             garage->ChooseVehicle(true);
             garage->BuyVehicle();
         },
         {"PlayerLocalMoney", "IsCarPurchasedOrUnlocked1", "PlayerSelectedCar"}},
        {"upgrading its engine", [&] { garage->UpgradeEngin(); }, {"PlayerLocalMoney", "EnginUpgradeValue1"}},
        {"unlocking bus 2 with its last video",
         [&] {
             garage->ChooseVehicle(true);
             garage->UnlockWithRewardedAd();
             ads.FinishVideo(true);
         },
         {"CarRVStatus2", "IsCarPurchasedOrUnlocked2", "PlayerSelectedCar"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Commits everything pending first, so the reading taken as "before" is the complete state
        // ahead of the operation.
        ASSERT_TRUE(engine::PlayerPrefs::Save());
        const Stored before = OnDisk(path, c.keys);
        std::vector<Stored> midway;
        // Runs at each write and forces a commit at the worst moment. If an operation's writes
        // were not grouped, a file with the money taken but no bus owned would show up here.
        engine::PlayerPrefs::Store().SetWriteObserver([&](std::string_view, const engine::PrefValue&) {
            engine::PlayerPrefs::Save();
            midway.push_back(OnDisk(path, c.keys));
        });
        c.operation();
        // The observer refers to variables of this loop round, so it must be removed before they
        // go out of scope.
        engine::PlayerPrefs::Store().SetWriteObserver(nullptr);
        ASSERT_TRUE(engine::PlayerPrefs::Save());
        const Stored after = OnDisk(path, c.keys);
        // Guards against an empty pass: an operation that stored nothing would otherwise count as
        // whole.
        EXPECT_NE(before, after) << Describe(after);
        // With fewer than two writes there is no point between writes to observe, and the check
        // below would prove nothing.
        EXPECT_GE(midway.size(), 2u);
        for (const Stored& m : midway) EXPECT_TRUE(m == before || m == after) << Describe(m);
    }
    // The purchase and the engine level cost 1500 together, leaving 3500. The unlock by video
    // costs no money.
    EXPECT_EQ(PrefManager::PlayerLocalMoney(), 5000 - 1000 - 500);
    EXPECT_TRUE(PrefManager::GetCarLockStatus(2));
    engine::PlayerPrefs::OpenInMemory();  // closes the file before its folder goes
}

// Whole numbers print without a decimal point and fractions without padding. 87.3 has no exact
// float form, so that case also checks that the rounding error stays out of the text.
TEST(GarageNumbers, GeneralFormatHasNoFixedDecimals) {
    EXPECT_EQ(game::GeneralNumber(180), "180");
    EXPECT_EQ(game::GeneralNumber(72.5f), "72.5");
    EXPECT_EQ(game::GeneralNumber(87.3f), "87.3");
    EXPECT_EQ(game::GeneralNumber(0), "0");
    EXPECT_EQ(game::GeneralNumber(5000), "5000");
}
