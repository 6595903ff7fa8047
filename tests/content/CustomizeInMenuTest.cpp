// The customization screens on the menu as built from the assets: what the showroom bus wears
// is what is stored and what the controls show, for the wheels of each bus the garage steps to.
#include <gtest/gtest.h>

#include <string>

#include "content/Content.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/PrefManager.h"
#include "game/frontend/MenuManager.h"
#include "game/garage/VehicleCustomization.h"
#include "game/garage/VehicleGarage.h"

using game::PrefManager;
using P = game::PrefManager::Prefix;

namespace {

// Which tyre size each wheel of the shown bus wears: the size, or -1 when the wheels differ or
// one wears none or several.
int WornSize(const game::VehicleCustomization& bus) {
    int worn = -2;
    for (const auto& ref : bus.wheelModel) {
        const game::TyreCustomization* t = ref.Get();
        if (!t) return -1;
        int on = -1;
        for (size_t s = 0; s < t->tyreStats.size(); ++s)
            if (engine::GameObject* o = t->tyreStats[s].TyreObj.Get(); o && o->activeSelf())
                on = on == -1 ? static_cast<int>(s) : -3;
        if (on < 0 || (worn != -2 && on != worn)) return -1;
        worn = on;
    }
    return worn;
}

}  // namespace

TEST(CustomizeInMenu, ARimStyleChangeKeepsTheStoredSizeAndTheRimScreenOpensOnEachBussOwnWheels) {
    engine::PlayerPrefs::OpenInMemory();
    {
        engine::Runtime rt;
        rt.AddSystem<engine::PhysicsWorld>();
        rt.AddSystem<engine::AudioSystem>();
        content::RegisterAll();
        // Bus 1 is owned and wears wheel 3 in size 4 from an earlier visit.
        PrefManager::SetCarLockStatus(1);
        PrefManager::SaveCustomization(P::CarWheelIndex, 1, 3);
        PrefManager::SaveCustomization(P::CarWheelSizeIndex, 1, 4);
        rt.LoadSceneNow("Garage");
        const auto frames = [&](int n) {
            for (int i = 0; i < n; ++i) rt.Frame(1.f / 60.f);
        };
        frames(2);
        game::MenuManager* menu = game::MenuManager::Instance.Get();
        ASSERT_NE(menu, nullptr);
        auto* garage = menu->GetComponent<game::VehicleGarage>();
        ASSERT_NE(garage, nullptr);
        const auto shown = [&] { return garage->carObj->GetComponent<game::VehicleCustomization>(); };
        menu->GameMode(4);
        menu->CustomizeVehicle();
        menu->ChangeRim();
        engine::Slider* style = menu->screens._ChangeWheelSlider.Get();
        engine::Slider* size = menu->screens._WheelSizeSlider.Get();
        ASSERT_TRUE(style && size);

        // Bus 0: the smallest size, then another rim style.
        size->SetValue(0);
        EXPECT_EQ(WornSize(*shown()), 0);
        style->SetValue(2);
        frames(1);
        EXPECT_EQ(WornSize(*shown()), 0);  // the new rims in the stored size, not their own
        EXPECT_FLOAT_EQ(PrefManager::GetSavedCustomization(P::CarWheelIndex, 0), 2);
        EXPECT_FLOAT_EQ(PrefManager::GetSavedCustomization(P::CarWheelSizeIndex, 0), 0);
        EXPECT_EQ(menu->screens._ChangewheelPercentage->text(), "03");
        EXPECT_EQ(menu->screens._ChangeWheelSizePercentage->text(), "01");

        // Back to the garage and on to bus 1: its rim screen shows its own wheels, as it wears them.
        menu->RimBack();
        menu->CustomizeVehicleBack();
        garage->ChooseVehicle(true);
        frames(3);
        ASSERT_EQ(shown()->VehicleId, 1);
        EXPECT_EQ(WornSize(*shown()), 4);
        menu->CustomizeVehicle();
        menu->ChangeRim();
        EXPECT_FLOAT_EQ(style->value(), 3);
        EXPECT_FLOAT_EQ(size->value(), 4);
        EXPECT_EQ(menu->screens._ChangewheelPercentage->text(), "04");
        EXPECT_EQ(menu->screens._ChangeWheelSizePercentage->text(), "05");
        style->SetValue(0);
        frames(1);
        EXPECT_EQ(WornSize(*shown()), 4);
        EXPECT_FLOAT_EQ(PrefManager::GetSavedCustomization(P::CarWheelSizeIndex, 1), 4);
    }
    engine::PlayerPrefs::Close();
}
