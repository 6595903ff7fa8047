// The HUD's manual gear control from its screen file: the position buttons and the lever's
// release reach the ManualGear component through the file's "gear.*" bindings.
#include <gtest/gtest.h>

#include "content/ManualGearControl.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiScreen.h"
#include "game/settings/ManualGear.h"
#include "support/LogCapture.h"

namespace {

TEST(ManualGearControl, ButtonsAndTheLeversReleaseAreBoundByTheFile) {
    engine::Runtime rt;
    testing_support::LogCapture log;
    engine::GameObject* root = content::BuildManualGear(engine::Assets::Path("ui/manual_gear.json"), nullptr);
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
    auto* gear = root->GetComponent<game::ManualGear>();
    ASSERT_NE(gear, nullptr);
    // The three position buttons' backgrounds, in order.
    const char* buttons[] = {"ManualDriveBtn", "ManualNeutralBtn", "ManualReverseBtn"};
    ASSERT_EQ(gear->GearBg.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* b = engine::UiScreen::FindIn(root, buttons[i]);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(gear->GearBg[static_cast<size_t>(i)].Get(), b->GetComponent<engine::Image>()) << buttons[i];
    }
    // A press runs Gear, which whitens every background first (no bus: nothing else).
    for (int i = 0; i < 3; ++i) {
        for (const auto& bg : gear->GearBg) bg->color = engine::Color{1, 0, 0, 1};
        engine::UiScreen::FindIn(root, buttons[i])->GetComponent<engine::Button>()->onClick.Invoke();
        for (const auto& bg : gear->GearBg) EXPECT_EQ(bg->color.g, 1.f) << buttons[i];
    }
    // Pushed and let go, the lever springs back to the centre.
    engine::GameObject* leverObject = engine::UiScreen::FindIn(root, "GearLever");
    ASSERT_NE(leverObject, nullptr);
    auto* lever = leverObject->GetComponent<engine::Slider>();
    auto* trigger = leverObject->GetComponent<engine::EventTrigger>();
    ASSERT_TRUE(lever && trigger);
    lever->SetValue(0.95f);
    EXPECT_FLOAT_EQ(lever->value(), 0.95f);
    engine::PointerEventData up;
    trigger->onPointerUp.Invoke(up);
    EXPECT_FLOAT_EQ(lever->value(), 0.f);
    EXPECT_TRUE(gear->isChangeGear);
}

}  // namespace
