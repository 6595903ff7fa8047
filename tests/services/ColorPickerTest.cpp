// The colour picker: the hue bar and the field give the expected colours, the hex entry takes
// six digits with or without "#" and refuses the rest, every change reaches a live target
// (once per frame while dragging, at once otherwise, never for its creation alone) and none
// without one.
#include "services/colorpicker/ColorPicker.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"

using engine::Color;
using services::ColorPicker;

namespace {

struct Call {
    Color colour;
    int paintType;
};

class FakeTarget : public services::PaintTarget {
public:
    void SetColor(const Color& c, int type) override { calls.push_back({c, type}); }
    std::vector<Call> calls;
};

class Picker : public ::testing::Test {
protected:
    void SetUp() override {
        ColorPicker::RegisterKind();
        // The picker asks this function for its target, so clearing the flag makes the target
        // vanish in mid-test. It captures the fixture, which is why TearDown has to remove it.
        ColorPicker::SetTargetSource([this]() -> services::PaintTarget* { return live ? &target : nullptr; });
    }
    void TearDown() override { ColorPicker::SetTargetSource(nullptr); }
    ColorPicker* Make(int paintType = 2) {
        // The kind must already be registered when this text is parsed. The paint type is joined
        // in as a number, so Make(0) ends the text with 0}]}.
        engine::GameObject* o = engine::UiLayout::Parse(
            R"({"name": "Canvas", "kind": "canvas", "children": [
                 {"name": "ColorPicker", "kind": "colorPicker", "size": [400, 600], "paintType": )" +
            std::to_string(paintType) + "}]}");
        // Google Test's ASSERT macros need a void function, so this one uses EXPECT and guards the
        // later steps against null.
        EXPECT_NE(o, nullptr);
        engine::Transform* t = o ? o->transform().FindDeep("ColorPicker") : nullptr;
        picker = t ? t->gameObject().GetComponent<ColorPicker>() : nullptr;
        EXPECT_NE(picker, nullptr);
        return picker;
    }
    void Frame() { runtime.Frame(1 / 60.f); }

    engine::Runtime runtime;
    FakeTarget target;
    bool live = true;
    ColorPicker* picker = nullptr;
};

void ExpectColor(const Color& got, const Color& want) {
    EXPECT_NEAR(got.r, want.r, 1e-4f);
    EXPECT_NEAR(got.g, want.g, 1e-4f);
    EXPECT_NEAR(got.b, want.b, 1e-4f);
}

TEST_F(Picker, HueBarAndFieldGiveTheExpectedColours) {
    Make();
    Frame();
    // Hue runs from 0 to 1 and comes back to red at 1. Value sets the largest channel and
    // saturation how far the smallest drops below it: hue 0, saturation 0.5, value 1 gives 1, 0.5,
    // 0.5. With saturation 0 the hue no longer matters, and with value 0 the result is black.
    const struct {
        float hue, saturation, value;
        Color want;
    } cases[] = {
        {0.f, 1, 1, {1, 0, 0}},           {1 / 6.f, 1, 1, {1, 1, 0}},
        {1 / 3.f, 1, 1, {0, 1, 0}},       {0.5f, 1, 1, {0, 1, 1}},
        {2 / 3.f, 1, 1, {0, 0, 1}},       {5 / 6.f, 1, 1, {1, 0, 1}},
        {1.f, 1, 1, {1, 0, 0}},           {0.f, 0.5f, 1, {1, 0.5f, 0.5f}},
        {0.5f, 1, 0.5f, {0, 0.5f, 0.5f}}, {0.25f, 0, 0.25f, {0.25f, 0.25f, 0.25f}},
        {0.1f, 1, 0, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        // Clearing also drops the call made at creation. Two picks then follow, yet one frame must
        // send a single call with the final colour.
        target.calls.clear();
        picker->PickHue(c.hue);
        picker->PickField(c.saturation, c.value);
        Frame();
        ASSERT_EQ(target.calls.size(), 1u) << c.hue << " " << c.saturation << " " << c.value;
        ExpectColor(target.calls[0].colour, c.want);
        EXPECT_EQ(target.calls[0].paintType, 2);
    }
    // The widgets follow: sliders, their values, the entry and the swatch.
    picker->PickHue(0.f);
    picker->PickField(1, 1);
    EXPECT_FLOAT_EQ(picker->red->value(), 255.f);
    EXPECT_FLOAT_EQ(picker->green->value(), 0.f);
    EXPECT_EQ(picker->redValue->text(), "255");
    EXPECT_EQ(picker->hex->text(), "FF0000");
    ExpectColor(picker->swatch->color, {1, 0, 0});
}

TEST_F(Picker, HexEntryTakesSixDigitsWithOrWithoutHashAndRefusesTheRest) {
    Make();
    Frame();
    for (const char* good : {"FF8000", "#ff8000", "#Ff8000"}) {
        target.calls.clear();
        EXPECT_TRUE(picker->SubmitHex(good)) << good;
        ASSERT_EQ(target.calls.size(), 1u) << good;  // at once
        // Hex 80 is 128, hence 128/255 for green.
        ExpectColor(target.calls[0].colour, {1, 128 / 255.f, 0});
        EXPECT_EQ(picker->hex->text(), "FF8000");
    }
    // Sets a known colour, so that each refusal below has a definite text to go back to.
    picker->SubmitHex("102030");
    target.calls.clear();
    for (const char* bad :
         {"", "#", "FF800", "FF80000", "#FF80000", "##FF8000", "GG0000", "FF 800", "0x1020"}) {
        // Puts the bad text in the entry first, or the check that it is replaced would pass
        // without any work being done.
        picker->hex->SetTextWithoutNotify(bad);
        EXPECT_FALSE(picker->SubmitHex(bad)) << bad;
        EXPECT_EQ(picker->hex->text(), "102030") << bad;  // shows the current colour again
    }
    // A refused entry must not leave a change queued for the next frame either.
    Frame();
    EXPECT_TRUE(target.calls.empty());
    // Through the entry's own end of edit.
    picker->hex->SetTextWithoutNotify("#00FF00");
    picker->hex->onEndEdit.Invoke("#00FF00");
    ASSERT_EQ(target.calls.size(), 1u);
    ExpectColor(target.calls[0].colour, {0, 1, 0});
}

TEST_F(Picker, DraggingSendsOncePerFrameAndNothingWithoutALiveTarget) {
    Make(0);
    Frame();
    EXPECT_TRUE(target.calls.empty());  // starting shows the colour and paints nothing
    EXPECT_EQ(picker->hex->text(), "FFFFFF");
    for (int i = 0; i < 10; ++i) picker->PickField(0.1f * i, 1);
    picker->PickHue(0.5f);
    picker->red->SetValue(12);  // a slider drag in the same frame
    EXPECT_TRUE(target.calls.empty());
    Frame();
    ASSERT_EQ(target.calls.size(), 1u);
    EXPECT_NEAR(target.calls[0].colour.r, 12 / 255.f, 1e-4f);
    Frame();
    EXPECT_EQ(target.calls.size(), 1u);  // no change, no call
    // A colour set from outside goes at once, alpha included.
    picker->SetColor({0.2f, 0.4f, 0.6f, 0.5f});
    ASSERT_EQ(target.calls.size(), 2u);
    EXPECT_FLOAT_EQ(target.calls[1].colour.a, 0.5f);
    EXPECT_EQ(picker->hex->text(), "336699");
    live = false;
    picker->PickHue(0.9f);
    picker->SubmitHex("FFFFFF");
    picker->SetColor({0, 0, 0, 1});
    Frame();
    EXPECT_EQ(target.calls.size(), 2u);
}

}  // namespace
