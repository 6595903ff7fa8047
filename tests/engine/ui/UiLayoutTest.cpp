// Building widget trees from JSON: kinds, names, rectangles, colours, texts, nesting, and
// bad data falling back to defaults.
#include <filesystem>

#include "UiFixture.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/InputGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "support/LogCapture.h"

using engine::GameObject;
using engine::UiLayout;

namespace {
// The tree most checks in the first test read. Widgets are looked up by name or path, so renaming,
// moving or adding a node here changes what the test finds. Y grows downwards: anchor y 0 is the
// top edge of the window and 1 the bottom.
const char* kPanel = R"({
  "name": "Menu", "kind": "canvas", "referenceResolution": [1280, 720], "match": 1,
  "children": [
    {"name": "_TopBar", "kind": "panel", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
     "size": [0, 80], "color": "#203040CC", "group": {"interactable": false, "blocksRaycasts": true},
     "children": [
       {"name": "backBtn", "kind": "button", "anchor": [0, 0.5], "pivot": [0, 0.5], "position": [10, 0],
        "size": [60, 60], "text": "Back", "fontSize": 18}
     ]},
    {"name": "Title", "kind": "text", "anchor": [0.5, 0.5], "size": [400, 60], "text": "Garage",
     "fontSize": 40, "align": "middleCenter", "color": [1, 1, 1, 1]},
    {"name": "musicVolumeSlider", "kind": "slider", "anchor": [0.5, 1], "pivot": [0.5, 1], "position": [0, -40],
     "size": [300, 24], "min": 0, "max": 1, "value": 0.25},
    {"name": "Region", "kind": "dropdown", "options": ["Asia", "Europe"], "value": 1},
    {"name": "NickName", "kind": "inputField", "placeholder": "Your name", "characterLimit": 20},
    {"name": "FillBar", "kind": "image", "stretch": 5, "fill": {"method": "radial", "amount": 0.4},
     "active": false}
  ]
})";
}  // namespace

TEST_F(UiFixture, LayoutBuildsTheDescribedTree) {
    testing_support::LogCapture log;
    GameObject* root = UiLayout::Parse(kPanel);
    ASSERT_NE(root, nullptr);
    // Bad values fall back to defaults and log an error, so an empty log shows that this text was
    // accepted as written.
    EXPECT_TRUE(log.errors.empty());
    EXPECT_EQ(root->name(), "Menu");
    auto* canvas = root->GetComponent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_FLOAT_EQ(canvas->matchWidthOrHeight, 1);
    // Only direct children count: backBtn sits under _TopBar and is not one of the six.
    ASSERT_EQ(root->transform().childCount(), 6);

    engine::Transform* bar = root->transform().Find("_TopBar");
    ASSERT_NE(bar, nullptr);
    auto* group = bar->gameObject().GetComponent<engine::InputGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_FALSE(group->interactable);
    // The last pair of "#203040CC" is alpha: 0xCC is 204, and 204 / 255 = 0.8.
    EXPECT_NEAR(bar->gameObject().GetComponent<engine::Image>()->color.a, 0.8f, 0.01f);

    engine::Transform* back = root->transform().Find("_TopBar/backBtn");
    ASSERT_NE(back, nullptr);
    auto* button = back->gameObject().GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->IsInteractable());  // its group says no
    // A button's "text" and "fontSize" end up on a child object named "Text", not on the button's
    // own object.
    auto* label = back->Find("Text")->gameObject().GetComponent<engine::Text>();
    EXPECT_EQ(label->text(), "Back");
    EXPECT_EQ(label->fontSize, 18);

    auto* title = root->transform().Find("Title")->gameObject().GetComponent<engine::Text>();
    EXPECT_EQ(title->text(), "Garage");
    EXPECT_EQ(title->alignment, engine::TextAnchor::MiddleCenter);

    auto* slider = root->transform().Find("musicVolumeSlider")->gameObject().GetComponent<engine::Slider>();
    ASSERT_NE(slider, nullptr);
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    // The JSON names no fill for the slider, so the builder has to create and link one itself.
    EXPECT_TRUE(slider->fillRect);

    auto* dd = root->transform().Find("Region")->gameObject().GetComponent<engine::Dropdown>();
    ASSERT_NE(dd, nullptr);
    EXPECT_EQ(dd->options().size(), 2u);
    EXPECT_EQ(dd->value(), 1);
    // The value is a zero-based index, so 1 picks the second option, and the caption must already
    // show it before any frame has run.
    EXPECT_EQ(dd->captionText->text(), "Europe");
    EXPECT_EQ(
        root->transform().Find("NickName")->gameObject().GetComponent<engine::InputField>()->characterLimit,
        20);

    // Find also returns inactive objects; otherwise this lookup would fail, since FillBar is built
    // with "active" false.
    GameObject& fill = root->transform().Find("FillBar")->gameObject();
    EXPECT_FALSE(fill.activeSelf());
    EXPECT_EQ(fill.GetComponent<engine::Image>()->fillMethod, engine::Image::FillMethod::Radial360);
    EXPECT_FLOAT_EQ(fill.GetComponent<engine::Image>()->fillAmount(), 0.4f);

    // Laid out: the bar spans the top of the window, the slider sits 40 units above the bottom.
    Frame();
    // Screen rectangles are read only after Frame has laid the tree out. The bar's anchors run
    // from x 0 to 1, so its size x of 0 is added to the full span: 1280 + 0.
    const engine::UiRect barRect = bar->gameObject().GetComponent<engine::RectTransform>()->screenRect();
    EXPECT_FLOAT_EQ(barRect.y, 0);
    EXPECT_FLOAT_EQ(barRect.width, 1280);
    EXPECT_FLOAT_EQ(barRect.height, 80);
    const engine::UiRect s = slider->GetComponent<engine::RectTransform>()->screenRect();
    // Anchor and pivot y are both 1, so the slider's lower edge is measured from the window's
    // bottom: 720 - 40 = 680. The x anchor of 0.5 centres it at 640.
    EXPECT_FLOAT_EQ(s.yMax(), 720 - 40);
    EXPECT_FLOAT_EQ(s.center().x, 640);
}

TEST_F(UiFixture, LayoutFallsBackOnBadValuesAndRejectsBrokenJson) {
    testing_support::LogCapture log;
    // The root has an unknown kind, a string for a size, a colour with too few digits and a huge
    // font size. Its child list mixes an object, whose text is a number, with a bare number.
    GameObject* root = UiLayout::Parse(R"({"name": "X", "kind": "gizmo", "size": "big", "color": "#12",
        "fontSize": 1e30, "children": [{"kind": "text", "text": 5}, 7]})");
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(log.HasErrorContaining("gizmo"));
    // The quotes are part of the search, so the message must name the field as "size".
    EXPECT_TRUE(log.HasErrorContaining("\"size\""));
    // The rejected size leaves the default of 100 by 100.
    EXPECT_EQ(root->GetComponent<engine::RectTransform>()->sizeDelta, engine::Vector2(100, 100));
    ASSERT_EQ(root->transform().childCount(), 1);  // the number is not a node
    // A number is not converted to "5"; the text stays empty.
    EXPECT_EQ(root->transform().GetChild(0)->gameObject().GetComponent<engine::Text>()->text(), "");

    // Broken syntax gives null, while the bad values above still gave a usable tree.
    EXPECT_EQ(UiLayout::Parse("{not json"), nullptr);
    EXPECT_TRUE(log.HasErrorContaining("not valid JSON"));
    // Load reports a file it can't read through the returned screen: ok() is false and the root is
    // null.
    const engine::UiScreen missing = UiLayout::Load("/nonexistent/layout.json");
    EXPECT_FALSE(missing.ok());
    EXPECT_EQ(missing.root(), nullptr);
}

TEST_F(UiFixture, LayoutRefusesNestingBeyondTheLimit) {
    testing_support::LogCapture log;
    std::string deep = R"({"name": "leaf"})";
    // Each pass wraps the text so far in one more parent, so the leaf ends up under kMaxDepth + 5
    // ancestors.
    for (int i = 0; i < UiLayout::kMaxDepth + 5; ++i) deep = R"({"name": "n", "children": [)" + deep + "]}";
    GameObject* root = UiLayout::Parse(deep);
    // Passing the limit does not fail the whole parse: the outer node still comes back, and the
    // error is logged.
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(log.HasErrorContaining("nested too deeply"));
}

TEST_F(UiFixture, ShippedTestPanelLoadsCleanly) {
    testing_support::LogCapture log;
    // The path starts from this source file's folder and climbs three levels, out of
    // tests/engine/ui, before entering assets/ui.
    const auto path = std::filesystem::path(__FILE__).parent_path() / "../../../assets/ui/TestPanel.json";
    engine::UiScreen screen = UiLayout::Load(path.string());
    GameObject* root = screen.root();
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(screen.ok());
    // A non-null root is not enough here, because a bad value would still give a tree; the empty
    // log rules that out.
    EXPECT_TRUE(log.errors.empty());
    EXPECT_NE(root->transform().Find("Panel/Button"), nullptr);
    EXPECT_NE(root->transform().Find("Panel/Slider"), nullptr);
}
