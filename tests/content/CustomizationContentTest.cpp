// The buses' customizable parts as built: every route and showroom bus carries its
// VehicleCustomization with its own body copies, a shared tint, three or more spoilers and
// smoke; the wheel models have spoked rims, calipers and eight sizes; when a bus registers it
// is Instance and wears the stored wheel and size, and bad stored indices fall back.
#include <gtest/gtest.h>

#include "content/BusBuilder.h"
#include "content/CustomizationBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/PrefManager.h"
#include "game/garage/CustomizationHooks.h"
#include "game/garage/VehicleCustomization.h"
#include "support/FlatGround.h"
#include "support/LogCapture.h"
#include "vehicle/PlayerVehicles.h"
#include "vehicle/VehicleController.h"
#include "vehicle/VehicleSettings.h"
#include "vehicle/WheelSlipSmoke.h"

using game::PrefManager;
using game::VehicleCustomization;
using P = game::PrefManager::Prefix;

namespace {

const std::string kCatalogue = std::string(COACHWAY_ASSET_DIR) + "/vehicles.json";

// Tests of stored looks write their choices to the prefs first and only then spawn the bus,
// because the looks are fitted when a bus registers. The ground scene is a member, so it exists
// before SetUp runs and goes away only after TearDown.
class BusLooks : public ::testing::Test {
protected:
    void SetUp() override {
        engine::PlayerPrefs::OpenInMemory();
        content::RegisterWheelTemplates();
        game::InstallCustomizationHooks();
        buses = content::LoadBusCatalogue(kCatalogue);
    }
    void TearDown() override { engine::PlayerPrefs::OpenInMemory(); }
    // The index is not checked here, so vid must be below buses.size(). The build scope stays open
    // until the return, so the bus already stands 0.2 above the origin when the batch closes.
    engine::GameObject* Spawn(int vid, bool showroom) {
        engine::Runtime::BuildScope batch;
        engine::GameObject* bus = content::BuildBus(buses[static_cast<size_t>(vid)], showroom);
        bus->transform().SetPosition({0, 0.2f, 0});
        return bus;
    }
    testing_support::FlatGround scene;
    std::vector<content::BusEntry> buses;
};

TEST_F(BusLooks, EveryBusCarriesItsCustomizationAndEveryWheelModelHasEightSizes) {
    const auto& wheels = vehicle::VehicleSettings::Instance().changableWheels;
    ASSERT_GE(wheels.size(), 4u);
    for (const std::string& name : wheels) {
        engine::GameObject* w = engine::Resources::Load(name);
        ASSERT_NE(w, nullptr) << name;
        auto* tyre = w->GetComponent<game::TyreCustomization>();
        ASSERT_NE(tyre, nullptr);
        EXPECT_GE(tyre->tyreStats.size(), 8u);
        EXPECT_GE(tyre->Rim->GetComponentsInChildren<engine::MeshRenderer>(true).size(), 5u) << "spokes";
        ASSERT_NE(tyre->Cliper->transform().GetChild(0), nullptr);
        engine::GameObject::Destroy(w);
    }
    // Each catalogue entry is built twice, as route bus and as showroom bus, since both must offer
    // the same custom parts.
    for (size_t vid = 0; vid < buses.size(); ++vid)
        for (bool showroom : {false, true}) {
            engine::GameObject* bus = Spawn(static_cast<int>(vid), showroom);
            auto* c = bus->GetComponent<VehicleCustomization>();
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->VehicleId, static_cast<int>(vid));
            EXPECT_GE(c->Spoiler.size(), 3u);
            // Entry 0 is the choice of no spoiler: it is a real object, so index 0 stays valid,
            // but it has nothing to draw. With three entries as the minimum, at least two more
            // remain besides it.
            EXPECT_EQ(c->Spoiler[0]->GetComponentsInChildren<engine::MeshRenderer>(true).size(),
                      0u);  // "none"
            EXPECT_GE(c->vehicleMaterials.size(), 3u);
            ASSERT_NE(c->WindowTintMaterials.renderer.Get(), nullptr);
            EXPECT_TRUE(c->TyreMat && c->CliperMat && c->WindowTintMat && c->ringMat && c->wheelSlip);
            // Both sides are booleans, so this fails in either direction: a route bus without slip
            // smoke, or a showroom bus that has it.
            EXPECT_EQ(bus->GetComponent<vehicle::WheelSlipSmoke>() != nullptr, !showroom);
            engine::GameObject::Destroy(bus);
        }
    scene.Steps(1);
}

TEST_F(BusLooks, RegisteringFitsTheStoredWheelAndSizeOnTheBussOwnCustomization) {
    // The arguments are the key, the bus index and the value, so bus 1 gets wheel model 2 and size
    // 3. The Spawn(1, false) below must use the same index to pick them up.
    PrefManager::SaveCustomization(P::CarWheelIndex, 1, 2);
    PrefManager::SaveCustomization(P::CarWheelSizeIndex, 1, 3);
    PrefManager::SetSavedColor(P::SavedColorBody, 1, "FF8000");
    PrefManager::SaveCustomization(P::bodypaint, 1, 1);
    VehicleCustomization* atRegistration = nullptr;
    // Added before the bus is spawned, so its registration cannot be missed. It notes which
    // customization was Instance at that very moment, not merely after the scene has stepped.
    const int hook = vehicle::PlayerVehicles::OnRegistered(
        [&](vehicle::VehicleController&) { atRegistration = VehicleCustomization::Instance.Get(); });
    engine::GameObject* bus = Spawn(1, false);
    scene.Steps(2);
    // The hook holds a reference to a local variable. It is removed before the first ASSERT that
    // follows, since a failing ASSERT returns from the test and would leave the hook pointing at a
    // dead variable.
    vehicle::PlayerVehicles::RemoveHook(hook);
    auto* own = bus->GetComponent<VehicleCustomization>();
    EXPECT_EQ(atRegistration, own);  // the bus's own component, already started
    EXPECT_EQ(VehicleCustomization::Instance.Get(), own);
    auto* controller = bus->GetComponent<vehicle::VehicleController>();
    // The loop below uses one index for both lists, so their sizes must agree before it starts.
    ASSERT_EQ(own->wheelModel.size(), controller->wheels.size());
    for (size_t i = 0; i < own->wheelModel.size(); ++i) {
        const game::TyreCustomization* t = own->wheelModel[i].Get();
        ASSERT_NE(t, nullptr);
        // rfind with position 0 is a starts-with check: it gives 0 only when the name begins with
        // Wheel2, and lets a suffix follow.
        EXPECT_EQ(t->gameObject().name().rfind("Wheel2", 0), 0u);
        EXPECT_TRUE(t->tyreStats[3].TyreObj->activeSelf());
        // Size 6 is the one the bad-index test below falls back to. It must be off here, or the
        // stored size 3 would have been added to the fallback instead of replacing it.
        EXPECT_FALSE(t->tyreStats[6].TyreObj->activeSelf());
        EXPECT_NEAR(t->Rim->transform().localScale().y, t->tyreStats[3].rimRadius, 1e-6f);
        // The caliper rides on the wheel, not on the spinning copy.
        EXPECT_EQ(t->Cliper->transform().parent(), &controller->wheels[i].wheel->transform());
        EXPECT_EQ(controller->wheels[i].caliper.Get(), t->Cliper.Get());
    }
    // The body panels wear the stored colour on their own copies.
    const auto& slot = own->vehicleMaterials.front();
    const engine::Color c = slot.renderer->material(0)->color();
    // The stored FF8000 has 80 hex as its green byte, which is 128, so the channel must be 128 /
    // 255, about 0.502, with no other conversion on the way.
    EXPECT_NEAR(c.g, 128 / 255.f, 1e-4f);
    EXPECT_NE(slot.renderer->material(0), own->vehicleMaterials.back().renderer->material(0));
    // Changing wheels again leaves one caliper per wheel.
    ASSERT_TRUE(controller->ChangeWheels("Wheel0", true));
    scene.Steps(2);
    // A count of 2 would mean the old wheel's caliper stayed behind after the change, and 0 that
    // the new one was never attached.
    for (const auto& w : controller->wheels) {
        int calipers = 0;
        for (engine::Transform* child : w.wheel->transform().children())
            calipers += child->gameObject().name() == "Cliper" ? 1 : 0;
        EXPECT_EQ(calipers, 1);
    }
}

// One index is too high and the other negative, so both ends of the range check are covered, for
// the wheel model and for the size.
TEST_F(BusLooks, BadStoredWheelIndicesFallBackWithAnErrorAndStayStored) {
    PrefManager::SaveCustomization(P::CarWheelIndex, 0, 17);
    PrefManager::SaveCustomization(P::CarWheelSizeIndex, 0, -2);
    testing_support::LogCapture log;
    engine::GameObject* bus = Spawn(0, false);
    scene.Steps(2);
    auto* own = bus->GetComponent<VehicleCustomization>();
    ASSERT_FALSE(own->wheelModel.empty());
    EXPECT_EQ(
        own->wheelModel[0]->gameObject().name().rfind("Wheel" + std::to_string(own->DefaultWheelIndex), 0),
        0u);
    EXPECT_TRUE(own->wheelModel[0]->tyreStats[6].TyreObj->activeSelf());
    // One error for the wheel and one for the size. Reporting the same bad value again for each
    // wheel of the bus would raise the count and fail.
    EXPECT_EQ(log.errors.size(), 2u);
    // The fallback applies to the bus only: what the player stored is neither corrected nor
    // cleared.
    EXPECT_FLOAT_EQ(PrefManager::GetSavedCustomization(P::CarWheelIndex, 0), 17.f);
    EXPECT_FLOAT_EQ(PrefManager::GetSavedCustomization(P::CarWheelSizeIndex, 0), -2.f);
}

}  // namespace

TEST_F(BusLooks, TheRouteBusSlipSmokeWearsTheStoredSmokeColour) {
    PrefManager::SetSavedColor(P::SavedColorSmoke, 1, "00FF00");
    PrefManager::SaveCustomization(P::smokepaint, 1, 1);
    engine::GameObject* bus = Spawn(1, false);
    scene.Steps(2);
    auto* smoke = bus->GetComponent<vehicle::WheelSlipSmoke>();
    ASSERT_NE(smoke, nullptr);
    // The bus has not been made to slide, yet the puff must already exist and carry its colour.
    engine::GameObject* puff = smoke->Puff(0);
    ASSERT_NE(puff, nullptr);
    const engine::Color tint =
        puff->GetComponent<engine::MeshRenderer>()->sharedMaterial()->GetColor("_TintColor");
    EXPECT_FLOAT_EQ(tint.r, 0);
    EXPECT_FLOAT_EQ(tint.g, 1);
    EXPECT_FLOAT_EQ(tint.b, 0);
    // The stored colour has six digits and no alpha, so the 0.2 cannot come from the prefs:
    // recolouring must leave the smoke this thin.
    EXPECT_FLOAT_EQ(tint.a, 0.2f);
}
