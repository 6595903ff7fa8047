// Sliders, anchoring across window sizes, text wrapping, image fills, drop-downs, text
// fields and toggles.
#include <algorithm>
#include <cmath>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Font.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiScreen.h"
#include "support/LogCapture.h"

using engine::Image;
using engine::UiRect;
using engine::Vector2;

namespace {
// Bounding box of triangle vertices.
UiRect Extent(const std::vector<engine::UiVertex>& v) {
    // The sentinels lie far outside any screen coordinate, so the first vertex replaces all four.
    // An empty list leaves them as they are and gives a width and height of -2e9, so the box means
    // something only when there are vertices.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const auto& p : v) {
        x0 = std::min(x0, p.position.x);
        y0 = std::min(y0, p.position.y);
        x1 = std::max(x1, p.position.x);
        y1 = std::max(y1, p.position.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}
// Area covered by the triangles.
float Area(const std::vector<engine::UiVertex>& v) {
    float a = 0;
    // The vertices are read as a plain triangle list, three per triangle with no sharing. An
    // incomplete group at the end is left out, and an empty list covers 0.
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
        const Vector2 p = v[i].position, q = v[i + 1].position, r = v[i + 2].position;
        // Half the cross product of two edges; the absolute value makes winding irrelevant. For
        // (0,0), (100,0), (0,50) it gives 100 * 50 / 2 = 2500. Overlapping triangles count twice,
        // so a fill that covers the same spot twice shows up here although its bounding box looks
        // right.
        a += std::abs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
    }
    return a;
}
}  // namespace

// A whole-number slider from 0 to 10 on a box spanning x 100 to 300, so one step is 20 units of
// drag. The listener appends each report to `changes`, which the tests compare with the exact
// sequence they expect.
struct SliderTest : UiFixture {
    engine::Slider* slider = nullptr;
    std::vector<float> changes;
    void SetUp() override {
        auto* canvas = MakeCanvas();
        engine::GameObject* o = MakeBox(canvas, "steeringSensitivirtSlider", {100, 100}, {200, 20});
        slider = o->AddComponent<engine::Slider>();
        slider->SetRange(0, 10);
        slider->SetWholeNumbers(true);
        // Set silently and before the listener is added, so `changes` is empty when a test begins.
        slider->SetValueWithoutNotify(0);
        slider->onValueChanged.AddListener([this](float v) { changes.push_back(v); });
        Frame();
    }
};

TEST_F(SliderTest, DragChangesTheValueAndReportsOncePerChange) {
    Press({100, 110});  // at the left end: already 0, nothing to report
    EXPECT_TRUE(changes.empty());
    // The value comes from the distance along the track: (120 - 100) / 200 * 10 = 1. At x 122 it
    // is 1.1, which rounds back to 1, and at x 400 it would be 15, which is limited to 10.
    DragTo({120, 110});  // 1
    DragTo({122, 110});  // still 1: no report
    DragTo({160, 110});  // 3
    DragTo({400, 110});  // beyond the end: 10
    Release({400, 110});
    EXPECT_EQ(changes, (std::vector<float>{1, 3, 10}));
    EXPECT_FLOAT_EQ(slider->value(), 10);
}

TEST_F(SliderTest, SettingTheHeldValueReportsNothing) {
    slider->SetValue(4);
    slider->SetValue(4);
    slider->SetValue(4.2f);  // rounds to the same whole number
    // NaN compares unequal even to itself, so a plain "has it changed" test would let it through.
    // It must cause no report.
    slider->SetValue(std::nanf(""));
    EXPECT_EQ(changes, (std::vector<float>{4}));
    // Limited to 10, which differs from the held 4, so this is the second report. The silent set
    // to 2 below must not add a third.
    slider->SetValue(99);
    EXPECT_FLOAT_EQ(slider->value(), 10);
    slider->SetValueWithoutNotify(2);
    EXPECT_EQ(changes.size(), 2u);
}

TEST_F(SliderTest, FillAndHandleFollowTheValue) {
    engine::GameObject* fill = MakeBox(&slider->gameObject(), "Fill", {0, 0}, {0, 0});
    slider->fillRect = fill->GetComponent<engine::RectTransform>();
    // The fill begins with its anchors spread over the whole track; the slider then narrows it to
    // the share that its value stands for.
    fill->GetComponent<engine::RectTransform>()->Stretch();
    slider->SetValue(5);
    Frame();
    // 5 of 10 is half of the 200-wide track, so the fill starts at the track's left edge, 100, and
    // is 100 wide.
    const UiRect r = fill->GetComponent<engine::RectTransform>()->screenRect();
    EXPECT_FLOAT_EQ(r.x, 100);
    EXPECT_FLOAT_EQ(r.width, 100);
}

TEST_F(SliderTest, GamepadStepsTheFocusedSlider) {
    // Gamepad input goes to the selected object, so the slider has to be selected before the
    // button is injected. No pointer takes part, and one press moves a whole-number slider by 1.
    events->SetSelected(&slider->gameObject());
    input->InjectGamepadButton(engine::GamepadButton::DPadRight, true);
    Frame();
    EXPECT_FLOAT_EQ(slider->value(), 1);
}

TEST_F(UiFixture, AnchorsKeepWidgetsInPlaceAcrossWindowSizes) {
    auto* canvas = MakeCanvas();
    engine::GameObject* corner = engine::GameObject::Create("Settings", &canvas->transform());
    auto* rt = corner->AddComponent<engine::RectTransform>();
    // The pivot is the same corner as the anchor, so the offset of -20 measures from the canvas's
    // right edge to the box's right edge. With a pivot of {0, 0} the box would start 20 units
    // before the edge and run 80 past it.
    rt->pivot = {1, 0};
    rt->Place({1, 0}, {-20, 20}, {100, 50});  // 20 units in from the top-right corner
    engine::GameObject* bar = engine::GameObject::Create("Bar", &canvas->transform());
    auto* brt = bar->AddComponent<engine::RectTransform>();
    brt->anchorMin = {0, 1};
    brt->anchorMax = {1, 1};
    brt->pivot = {0.5f, 1};
    // On x the anchors are apart, so the delta is added to the span between them: canvas width -
    // 40, split evenly by the centred pivot. On y both anchors are 1, the span is zero, and 60 is
    // the height itself.
    brt->sizeDelta = {-40, 60};  // full width less 20 each side, 60 high, on the bottom edge

    struct Case {
        int w, h;
    };
    for (const Case c : {Case{1280, 720}, Case{1920, 1080}, Case{1000, 1000}, Case{2400, 1080}}) {
        ui->SetScreenSize(c.w, c.h);
        ui->Layout();
        // The expected edges are built from the canvas's own scale, so the loop checks the
        // anchoring alone and holds however the scale is blended at aspects such as 1000x1000.
        const float s = canvas->GetComponent<engine::Canvas>()->ComputeScale({c.w, c.h});
        const UiRect r = rt->screenRect();
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_NEAR(r.xMax(), c.w - 20 * s, 1e-3);
        EXPECT_NEAR(r.y, 20 * s, 1e-3);
        EXPECT_NEAR(r.width, 100 * s, 1e-3);
        const UiRect b = brt->screenRect();
        EXPECT_NEAR(b.x, 20 * s, 1e-3);
        EXPECT_NEAR(b.xMax(), c.w - 20 * s, 1e-3);
        EXPECT_NEAR(b.yMax(), c.h, 1e-3);
        EXPECT_NEAR(b.height, 60 * s, 1e-3);
    }
    // Same aspect as the reference: everything scales by the size ratio.
    EXPECT_FLOAT_EQ(canvas->GetComponent<engine::Canvas>()->ComputeScale({1920, 1080}), 1.5f);
}

// An expanding canvas keeps the whole reference area on screen at every aspect: a corner
// widget and a centred one, placed apart at 16:9, stay apart and inside the window at 4:3 and
// 20:9, where a blended match squeezes the canvas below the reference width or height.
TEST_F(UiFixture, AnExpandingCanvasKeepsTheReferenceAreaOnScreenAtEveryAspect) {
    // Created before the first parse so that errors from loading the layout are captured too.
    testing_support::LogCapture log;
    engine::GameObject* root = engine::UiLayout::Parse(R"({
      "name": "Wide", "kind": "canvas", "referenceResolution": [1920, 1080], "match": "expand",
      "children": [
        {"name": "Corner", "kind": "button", "anchor": [1, 0], "pivot": [1, 0], "position": [-20, 0], "size": [300, 100]},
        {"name": "Middle", "kind": "panel", "anchor": [0.5, 0], "pivot": [0.5, 0], "size": [1200, 100]},
        {"name": "Low", "kind": "button", "anchor": [1, 0.5], "pivot": [1, 0], "position": [0, 440], "size": [100, 100]}
      ]})");
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(log.errors.empty());
    auto* canvas = root->GetComponent<engine::Canvas>();
    EXPECT_TRUE(canvas->expand);
    // Looks the widget up and reads its rectangle at the time of the call, so it has to be called
    // after Layout() for each window size. The names must match those in the JSON above.
    auto rectOf = [&](const char* name) {
        return engine::UiScreen::FindIn(root, name)->GetComponent<engine::RectTransform>()->screenRect();
    };
    struct Case {
        int w, h;
        float scale;
    };
    // The expected scale is the smaller of w / 1920 and h / 1080. For 1024x768 that is min(0.533,
    // 0.711) = 0.533, which makes the canvas 1920 units wide and 1440 high: the width just fits
    // and the height has room to spare.
    for (const Case c : {Case{1280, 720, 2.f / 3}, Case{1024, 768, 1024.f / 1920}, Case{2400, 1080, 1}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_FLOAT_EQ(canvas->ComputeScale({static_cast<float>(c.w), static_cast<float>(c.h)}), c.scale);
        ui->SetScreenSize(c.w, c.h);
        ui->Layout();
        const UiRect corner = rectOf("Corner"), middle = rectOf("Middle"), low = rectOf("Low");
        EXPECT_LE(middle.xMax(), corner.x);  // 1920 wide at least: 1560 + 20 + 300 <= 1920
        // On a canvas 1080 units high the box ends at 540 + 440 + 100 = 1080, exactly on the
        // bottom edge, so the tolerance absorbs rounding in the scale.
        EXPECT_LE(low.yMax(), static_cast<float>(c.h) + 1e-3f);
        EXPECT_GE(middle.x, 0);
    }
    // A match that is neither a number nor "expand" is reported and leaves the blend.
    engine::GameObject* bad = engine::UiLayout::Parse(R"({"kind": "canvas", "match": "wide"})");
    ASSERT_NE(bad, nullptr);
    EXPECT_TRUE(log.HasErrorContaining("\"match\""));
    EXPECT_FALSE(bad->GetComponent<engine::Canvas>()->expand);
}

TEST_F(UiFixture, TextWrapsWithinItsRect) {
    ASSERT_TRUE(engine::Font::Default().ok());
    auto* canvas = MakeCanvas();
    engine::GameObject* o = engine::GameObject::Create("Label", &canvas->transform());
    auto* rt = o->AddComponent<engine::RectTransform>();
    rt->pivot = {0, 0};
    rt->Place({0, 0}, {50, 40}, {200, 300});
    auto* text = o->AddComponent<engine::Text>();
    text->fontSize = 20;
    text->SetText("The passengers are waiting at the next bus stand, please drive carefully");
    Frame();
    // The same font size and width as the label's own, so these lines correspond to what the frame
    // drew.
    const auto lines = text->BreakLines(20, 200);
    ASSERT_GT(lines.size(), 2u);
    for (const auto& l : lines) EXPECT_LE(l.width, 200.f);
    // The whole draw list is taken to be the label's, so nothing else on this canvas may draw or
    // the extents below would include it.
    const auto& v = ui->drawList().vertices;
    ASSERT_FALSE(v.empty());
    const UiRect e = Extent(v);
    EXPECT_GE(e.x, 50 - 2);  // glyph bearings may reach a pixel or two out
    EXPECT_LE(e.xMax(), 250 + 2);
    EXPECT_GT(e.height, 20.f * 2);  // more than two lines tall
    ASSERT_FALSE(ui->drawList().batches.empty());
    EXPECT_TRUE(ui->drawList().batches.front().alphaOnlyTexture);

    // Without wrapping it stays on one line and runs past the rect.
    text->wrap = false;
    Frame();
    EXPECT_EQ(text->BreakLines(20, 200).size(), 1u);
    EXPECT_GT(Extent(ui->drawList().vertices).xMax(), 250.f);
}

// A label's glyph quads are kept between frames; each thing they depend on rebuilds them.
TEST_F(UiFixture, KeptTextGeometryFollowsEveryChange) {
    ASSERT_TRUE(engine::Font::Default().ok());
    auto* canvas = MakeCanvas();
    engine::GameObject* o = engine::GameObject::Create("Label", &canvas->transform());
    auto* rt = o->AddComponent<engine::RectTransform>();
    rt->pivot = {0, 0};
    rt->Place({0, 0}, {100, 100}, {400, 100});
    auto* text = o->AddComponent<engine::Text>();
    text->fontSize = 20;
    text->SetText("Next stand");
    Frame();
    // A copy, because the later frames change the draw list it is compared with.
    const std::vector<engine::UiVertex> first = ui->drawList().vertices;
    ASSERT_FALSE(first.empty());
    Frame();  // nothing changed: the same quads
    ASSERT_EQ(ui->drawList().vertices.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(ui->drawList().vertices[i].position, first[i].position);

    text->SetText("Next stand: Harbour Road");
    Frame();
    EXPECT_GT(ui->drawList().vertices.size(), first.size());
    // Baseline for the checks below: the longer text on one line at size 20, starting near x 100.
    const UiRect longer = Extent(ui->drawList().vertices);

    rt->Place({0, 0}, {160, 100}, {400, 100});
    Frame();
    // Only the position changed, by 160 - 100 = 60, so the glyphs must shift by exactly that much,
    // give or take rounding to pixels.
    EXPECT_NEAR(Extent(ui->drawList().vertices).x, longer.x + 60, 0.5f);

    text->color = engine::Color(1, 0, 0);
    Frame();
    // The colour is stored in each vertex, so kept quads would go on showing the old one unless a
    // colour change rebuilds them.
    EXPECT_EQ(ui->drawList().vertices.front().color.g, 0.f);

    text->fontSize = 40;
    Frame();
    // Twice the font size gives about twice the height, or more if the text now wraps. The factor
    // 1.5 leaves room for glyph shapes.
    EXPECT_GT(Extent(ui->drawList().vertices).height, longer.height * 1.5f);

    // Back to 20 so that alignment is the one thing that differs from the baseline.
    text->fontSize = 20;
    text->alignment = engine::TextAnchor::UpperRight;
    Frame();
    EXPECT_NEAR(Extent(ui->drawList().vertices).xMax(), 160 + 400, 3.f);

    rt->Place({0, 0}, {160, 100}, {120, 100});  // narrower: the words wrap onto more lines
    text->alignment = engine::TextAnchor::UpperLeft;
    Frame();
    EXPECT_GT(Extent(ui->drawList().vertices).height, longer.height * 1.5f);
}

TEST_F(UiFixture, LongWordIsCutAndNewlinesBreak) {
    auto* canvas = MakeCanvas();
    engine::GameObject* o = engine::GameObject::Create("Label", &canvas->transform());
    auto* text = o->AddComponent<engine::Text>();
    text->SetText("Supercalifragilisticexpialidocious\nok");
    const auto lines = text->BreakLines(20, 80);
    // The long word does not fit in 80 and has no space to break at, so it takes at least two
    // lines, and the newline puts "ok" on one of its own.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.back().text, U"ok");
    for (const auto& l : lines) EXPECT_LE(l.width, 80.f);
    text->SetText("bad \xff\xfe utf8 \xe2\x82");  // invalid bytes draw as replacement marks, no crash
    // A width of 0 fits no glyph at all; breaking must still finish and return at least one line.
    EXPECT_FALSE(text->BreakLines(20, 0).empty());
}

TEST(ImageFill, GeometryCoversTheFilledPart) {
    // This test has no fixture, so it makes its own Runtime before creating the object. No canvas
    // or frame is needed, as FillGeometry is given its rectangle directly.
    engine::Runtime rt;
    auto* img = engine::GameObject::Create("Gauge")->AddComponent<Image>();
    const UiRect r{0, 0, 100, 100};
    img->type = Image::Type::Filled;

    struct Case {
        Image::FillMethod method;
        Image::FillOrigin origin;
        float amount;
        UiRect extent;
        float area;
    };
    using M = Image::FillMethod;
    using O = Image::FillOrigin;
    // Y grows downwards, so a half fill from the bottom starts at y 50. Extent and area are both
    // needed: radial fills of 0.25 and 0.125 share the same 50x50 box, but the first covers the
    // full quarter, 2500, and the second only the triangle from the centre to the top edge and
    // corner, 50 * 50 / 2 = 1250.
    const Case cases[] = {
        {M::Horizontal, O::Left, 0.25f, {0, 0, 25, 100}, 2500},
        {M::Horizontal, O::Right, 0.25f, {75, 0, 25, 100}, 2500},
        {M::Vertical, O::Bottom, 0.5f, {0, 50, 100, 50}, 5000},
        {M::Vertical, O::Top, 0.3f, {0, 0, 100, 30}, 3000},
        {M::Radial360, O::Top, 0.25f, {50, 0, 50, 50}, 2500},   // the top-right quarter
        {M::Radial360, O::Top, 0.5f, {50, 0, 50, 100}, 5000},   // the right half
        {M::Radial360, O::Left, 0.5f, {0, 0, 100, 50}, 5000},   // left, sweeping over the top
        {M::Radial360, O::Top, 0.125f, {50, 0, 50, 50}, 1250},  // up to the corner
        {M::Radial360, O::Top, 1.f, {0, 0, 100, 100}, 10000},
    };
    for (const Case& c : cases) {
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        img->SetFillAmount(c.amount);
        const auto v = img->FillGeometry(r, engine::Color::White());
        SCOPED_TRACE(std::to_string(static_cast<int>(c.method)) + "/" + std::to_string(c.amount));
        const UiRect e = Extent(v);
        EXPECT_NEAR(e.x, c.extent.x, 1e-3);
        EXPECT_NEAR(e.y, c.extent.y, 1e-3);
        EXPECT_NEAR(e.width, c.extent.width, 1e-3);
        EXPECT_NEAR(e.height, c.extent.height, 1e-3);
        EXPECT_NEAR(Area(v), c.area, 0.5);
    }
    img->fillMethod = M::Radial360;
    img->fillOrigin = O::Top;
    // The table above ran with the default direction, where a quarter from the top covers the
    // right side. Reversed, it covers the left, so the extent starts at x 0 instead of 50.
    img->fillClockwise = false;
    img->SetFillAmount(0.25f);
    EXPECT_NEAR(Extent(img->FillGeometry(r, {})).x, 0, 1e-3);  // the top-left quarter
    img->SetFillAmount(0);
    EXPECT_TRUE(img->FillGeometry(r, {}).empty());
    // Amounts above 1 are limited to 1, and the NaN that follows must leave the amount at 1.
    img->SetFillAmount(7);
    EXPECT_FLOAT_EQ(img->fillAmount(), 1);
    img->SetFillAmount(std::nanf(""));
    EXPECT_FLOAT_EQ(img->fillAmount(), 1);
}

TEST_F(UiFixture, DropdownOpensChoosesAndCloses) {
    auto* canvas = MakeCanvas();
    engine::GameObject* o = MakeBox(canvas, "_regionSlider", {100, 100}, {200, 40});
    auto* d = o->AddComponent<engine::Dropdown>();
    d->itemHeight = 40;
    d->SetOptions({"Asia", "Europe", "America"});
    std::vector<int> chosen;
    d->onValueChanged.AddListener([&](int v) { chosen.push_back(v); });
    Frame();
    Click({200, 120});
    ASSERT_TRUE(d->expanded());
    Frame();
    // The box ends at y 140 and the rows are 40 high, so the third covers 220 to 260 and y 240 is
    // its middle. Its index, 2, is the value reported.
    Click({200, 140 + 40 * 2 + 20});  // the third row under the box
    EXPECT_FALSE(d->expanded());
    EXPECT_EQ(chosen, (std::vector<int>{2}));
    EXPECT_EQ(d->value(), 2);

    Click({200, 120});
    ASSERT_TRUE(d->expanded());
    Frame();
    Click({900, 600});  // elsewhere: closes, no choice
    EXPECT_FALSE(d->expanded());
    EXPECT_EQ(chosen.size(), 1u);
    // The last index is 2, so 42 is limited to the value already held.
    d->SetValue(42);
    EXPECT_EQ(d->value(), 2);  // clamped, unchanged, no report
    EXPECT_EQ(chosen.size(), 1u);
}

TEST_F(UiFixture, InputFieldTakesTypedTextUntilReturn) {
    auto* canvas = MakeCanvas();
    engine::GameObject* o = MakeBox(canvas, "NickName", {100, 100}, {300, 40});
    auto* f = o->AddComponent<engine::InputField>();
    f->characterLimit = 5;
    std::vector<std::string> ended;
    f->onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });
    Frame();
    // Text typed without focus must be dropped, not held back: once the field is focused, its text
    // below contains no "abc".
    input->InjectText("abc");
    Frame();
    EXPECT_EQ(f->text(), "");  // not focused yet
    Click({150, 120});
    EXPECT_TRUE(f->isFocused());
    // The five characters up to "o" take six bytes and fill the limit, so "!" is refused. The
    // newline neither enters the text nor ends the edit; that is left to the Return key, as the
    // single entry in `ended` shows.
    input->InjectText("h\xc3\xa9llo!\n");  // é is one character; the limit is in characters
    Frame();
    EXPECT_EQ(f->text(), "h\xc3\xa9llo");
    // Removes the whole last character and leaves four. Releasing the key later must delete
    // nothing more, since the submitted text still has those four.
    input->InjectKey(engine::KeyCode::Backspace, true);
    Frame();
    EXPECT_EQ(f->text(), "h\xc3\xa9ll");
    input->InjectKey(engine::KeyCode::Backspace, false);
    input->InjectKey(engine::KeyCode::Return, true);
    Frame();
    EXPECT_FALSE(f->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"h\xc3\xa9ll"}));

    // A press elsewhere ends the edit too.
    Click({150, 120});
    EXPECT_TRUE(f->isFocused());
    Click({900, 600});
    EXPECT_FALSE(f->isFocused());
    // The second edit changed nothing, yet losing focus still reports its end.
    EXPECT_EQ(ended.size(), 2u);
}

TEST_F(UiFixture, ToggleFlipsOnClickAndShowsItsMark) {
    auto* canvas = MakeCanvas();
    engine::GameObject* o = MakeBox(canvas, "abs", {0, 0}, {50, 50});
    engine::GameObject* mark = MakeBox(o, "on", {0, 0}, {50, 50});
    auto* t = o->AddComponent<engine::Toggle>();
    // Assigned before the state is set, so the silent set to off also hides the mark. Silent means
    // no report, not that the visuals stay as they were.
    t->checkmark = mark;
    t->SetIsOnWithoutNotify(false);
    std::vector<bool> seen;
    t->onValueChanged.AddListener([&](bool v) { seen.push_back(v); });
    Frame();
    EXPECT_FALSE(mark->activeSelf());
    Click({10, 10});
    EXPECT_TRUE(t->isOn());
    EXPECT_TRUE(mark->activeSelf());
    // Already on from the click, so this must not add a second entry to `seen`.
    t->SetIsOn(true);
    EXPECT_EQ(seen, (std::vector<bool>{true}));
}
