// The layout format beyond single widgets: containers, repeat, palette and styles, bindings
// to a handler table, duplicate names, the kind registry, the screen stack, icons and frames.
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>

#include "UiFixture.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Font.h"
#include "engine/ui/Icons.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScreenStack.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SpriteFile.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiLayout.h"
#include "support/LogCapture.h"

using engine::GameObject;
using engine::UiLayout;
using engine::UiRect;
using nlohmann::json;

namespace {
// A 1000 x 500 container at the canvas's top-left holding three boxes of 100 x 50 (the
// second 200 x 50), laid out as `layout` says.
std::string ContainerDoc(const std::string& layout) {
    // The `layout` text is spliced in among Box's own keys, so it has to be one or more JSON
    // members without a trailing comma, and it has to give the "kind", since Box names none
    // itself.
    return R"({"canvas": {"name": "C", "kind": "canvas", "referenceResolution": [1280, 720], "match": 0,
      "children": [{"name": "Box", "anchor": [0, 0], "pivot": [0, 0], "size": [1000, 500], )" +
           layout + R"(, "children": [
        {"name": "A", "kind": "panel", "size": [100, 50]},
        {"name": "B", "kind": "panel", "size": [200, 50]},
        {"name": "D", "kind": "panel", "size": [100, 50]}]}]}})";
}

// A missing name gives a default rectangle instead of a null dereference, so a wrong layout
// document shows up as wrong numbers under the child's name. A node that is found must have a
// RectTransform.
UiRect RectOf(const engine::UiScreen& s, const std::string& name) {
    GameObject* o = s.Find(name);
    return o ? o->GetComponent<engine::RectTransform>()->rect() : UiRect{};
}
}  // namespace

// Each case builds its own document, runs a frame and compares the three children with rectangles
// worked out by hand. The rectangles are x, y, width, height from the container's top-left corner,
// with y growing downwards.
TEST_F(UiFixture, ContainersPlaceTheirChildren) {
    struct Case {
        const char* layout;
        UiRect a, b, d;
    };
    // Padding reads left, top, right, bottom. The first row places B at 100 + 10 = 110 and D at
    // 110 + 200 + 10 = 320. In the second, the top padding of 30 leaves 470 of height, so a
    // centred child sits at 30 + (470 - 50) / 2 = 240. The centred row is 400 + 2 * 10 = 420 long
    // and starts at (1000 - 420) / 2 = 290. A grid's cell size replaces the child's own, and its
    // last, unfilled row keeps to the columns: D starts at 350 like A, not in the middle.
    const Case cases[] = {
        {R"("kind": "row", "spacing": 10)", {0, 0, 100, 50}, {110, 0, 200, 50}, {320, 0, 100, 50}},
        {R"("kind": "row", "spacing": 10, "padding": [20, 30, 0, 0], "childAlign": "center")",
         {20, 240, 100, 50},
         {130, 240, 200, 50},
         {340, 240, 100, 50}},
        {R"("kind": "row", "spacing": 10, "justify": "center", "align": "end")",
         {290, 450, 100, 50},
         {400, 450, 200, 50},
         {610, 450, 100, 50}},
        {R"("kind": "row", "justify": "end", "padding": 10, "align": "stretch")",
         {590, 10, 100, 480},
         {690, 10, 200, 480},
         {890, 10, 100, 480}},
        {R"("kind": "column", "spacing": [0, 5], "justify": "end")",
         {0, 340, 100, 50},
         {0, 395, 200, 50},
         {0, 450, 100, 50}},
        {R"("kind": "column", "spacing": 5, "align": "center", "padding": [0, 10, 0, 0])",
         {450, 10, 100, 50},
         {400, 65, 200, 50},
         {450, 120, 100, 50}},
        {R"("kind": "grid", "columns": 2, "cell": [150, 60], "spacing": [10, 20])",
         {0, 0, 150, 60},
         {160, 0, 150, 60},
         {0, 80, 150, 60}},
        {R"("kind": "grid", "columns": 2, "cell": [150, 60], "justify": "center", "align": "center")",
         {350, 190, 150, 60},
         {500, 190, 150, 60},
         {350, 250, 150, 60}},
        {R"("kind": "panel", "layout": {"type": "column", "spacing": 10, "justify": "center"})",
         {0, 165, 100, 50},
         {0, 225, 200, 50},
         {0, 285, 100, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        // Capturing starts before the build, so errors from reading the document and from laying
        // it out in the frame both count against the case.
        testing_support::LogCapture log;
        engine::UiScreen s = UiLayout::BuildDocument(json::parse(ContainerDoc(c.layout)), "test");
        ASSERT_TRUE(s.ok()) << s.error();
        Frame();
        // The text after << is evaluated only when the check fails, so front() is not reached
        // while the list is empty.
        EXPECT_TRUE(log.errors.empty()) << log.errors.front();
        for (auto [name, want] : {std::pair{"A", c.a}, std::pair{"B", c.b}, std::pair{"D", c.d}}) {
            const UiRect got = RectOf(s, name);
            EXPECT_NEAR(got.x, want.x, 0.01f) << name;
            EXPECT_NEAR(got.y, want.y, 0.01f) << name;
            EXPECT_NEAR(got.width, want.width, 0.01f) << name;
            EXPECT_NEAR(got.height, want.height, 0.01f) << name;
        }
        // The cases share one runtime and the same node names, so the canvases are destroyed and a
        // frame is run before the next case builds its own.
        for (GameObject* canvas : s.canvases()) GameObject::Destroy(canvas);
        Frame();
    }
}

// With B hidden, D follows A directly at 100 + 10 = 110. If the hidden child still took up room, D
// would stay at 320.
TEST_F(UiFixture, ArrangeAgainSkipsHiddenChildren) {
    engine::UiScreen s =
        UiLayout::BuildDocument(json::parse(ContainerDoc(R"("kind": "row", "spacing": 10)")), "t");
    s.Find("B")->SetActive(false);
    // B is hidden after the build, so the group is told to place its children again before the
    // frame.
    s.Find("Box")->GetComponent<engine::LayoutGroup>()->Arrange();
    Frame();
    EXPECT_FLOAT_EQ(RectOf(s, "D").x, 110);
}

// Copies are named from zero while {number} counts from one, so Pin0 reads "Stop 1". The loop
// checks the copies' order under the row as well as their names and captions.
TEST_F(UiFixture, RepeatMakesIndexedCopiesWithTheirOwnValues) {
    struct Case {
        const char* repeat;
        const char* text;
        std::vector<std::string> names, texts;
    };
    // A repeat can be a count, a list of objects or a list of plain values. An object's keys
    // replace the node's own, so "Sun" wins over "x"; a plain value is what {item} stands for. A
    // count of 0 is allowed and makes no copies.
    const Case cases[] = {
        {"3", "Stop {number}", {"Pin0", "Pin1", "Pin2"}, {"Stop 1", "Stop 2", "Stop 3"}},
        {R"([{"text": "Sun"}, {"text": "Rain"}])", "x", {"Pin0", "Pin1"}, {"Sun", "Rain"}},
        {R"(["north", "south"])", "Stop {number} {item}", {"Pin0", "Pin1"}, {"Stop 1 north", "Stop 2 south"}},
        {"0", "x", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.repeat);
        // The repeat value goes in as raw JSON because it may be a number or an array, while the
        // text is put between quotes here.
        const std::string doc = R"({"name": "C", "kind": "canvas", "children": [{"name": "Row", "kind": "row",
            "children": [{"name": "Pin", "kind": "button", "size": [40, 40], "repeat": )" +
                                std::string(c.repeat) + R"(, "text": ")" + c.text +
                                R"(", "children": [{"name": "Dot", "kind": "panel"}]}]}]})";
        engine::UiScreen s = UiLayout::BuildDocument(json::parse(doc), "t");
        ASSERT_TRUE(s.ok()) << s.error();
        GameObject* row = s.Find("Row");
        // An exact count also shows that the template node itself is not left in the row beside
        // its copies. It has to hold before GetChild is called with the indices below.
        ASSERT_EQ(row->transform().childCount(), static_cast<int>(c.names.size()));
        for (size_t i = 0; i < c.names.size(); ++i) {
            GameObject* pin = &row->transform().GetChild(static_cast<int>(i))->gameObject();
            EXPECT_EQ(pin->name(), c.names[i]);
            // The caption that the button makes from its "text" key is called plain "Text" in each
            // copy, unlike the declared child Dot, which takes the index.
            EXPECT_EQ(pin->transform().Find("Text")->gameObject().GetComponent<engine::Text>()->text(),
                      c.texts[i]);
            // Names below a copy carry its index too, so the canvas keeps unique names.
            EXPECT_NE(pin->transform().Find("Dot" + std::to_string(i)), nullptr);
        }
    }
}

// A name may place the copy's index itself, so a repeat keeps names like "Gas0Outline".
TEST_F(UiFixture, RepeatNamesThatPlaceTheIndexKeepTheirShape) {
    // The three children cover the naming rules: {index} placed inside a name, a plain name that
    // gets the index as a suffix, and {number}, which also counts as placing it.
    const char* doc = R"({"name": "C", "kind": "canvas", "children": [
        {"name": "Gas{index}", "kind": "button", "repeat": [{"text": "NORMAL"}, {"text": "GRADUAL"}],
         "children": [{"name": "Gas{index}Outline", "kind": "image"}, {"name": "Dot", "kind": "panel"},
                      {"name": "Step{number}", "kind": "panel"}]}]})";
    engine::UiScreen s = UiLayout::BuildDocument(json::parse(doc), "t");
    ASSERT_TRUE(s.ok()) << s.error();
    for (int i = 0; i < 2; ++i) {
        const std::string n = std::to_string(i);
        GameObject* gas = s.Find("Gas" + n);
        ASSERT_NE(gas, nullptr) << n;
        EXPECT_NE(gas->transform().Find("Gas" + n + "Outline"), nullptr) << n;
        EXPECT_NE(gas->transform().Find("Dot" + n), nullptr) << n;  // still suffixed
        // {number} is one more than the index, so Gas0 holds Step1 and Gas1 holds Step2, with no
        // further suffix after it.
        EXPECT_NE(gas->transform().Find("Step" + std::to_string(i + 1)), nullptr) << n;
    }
    // The template's name is replaced in the copies, so nothing can be found under the unexpanded
    // one.
    EXPECT_EQ(s.Find("Gas{index}"), nullptr);
}

// The placeholder is filled in for each copy before its binding is used: Pin3 calls
// levels.SelectMap(3). As the handlers come in through the options, the build binds them and no
// separate Bind call is needed.
TEST_F(UiFixture, RepeatedBindingsPassTheirIndex) {
    std::vector<int> picked;
    engine::UiHandlers h;
    h.Add("levels.SelectMap", [&](int i) { picked.push_back(i); });
    UiLayout::Options o;
    o.handlers = &h;
    // The J in the raw string's delimiter is needed because the document itself contains a closing
    // bracket followed by a quote, after {index}, which would end a plain R"( literal early.
    engine::UiScreen s = UiLayout::BuildDocument(json::parse(R"J({"name": "C", "kind": "canvas", "children": [
        {"name": "Pins", "kind": "row", "spacing": 10, "children": [
          {"name": "Pin", "kind": "button", "size": [60, 60], "repeat": 9, "onClick": "levels.SelectMap({index})"}]}]})J"),
                                                 "map.json", o);
    ASSERT_TRUE(s.ok()) << s.error();
    // The clicks are aimed at the centres of the buttons, so the row has to have placed its pins
    // first: nine of 60 with gaps of 10.
    Frame();
    Click(Centre(s.Find("Pin3")->GetComponent<engine::Button>()));
    Click(Centre(s.Find("Pin8")->GetComponent<engine::Button>()));
    // Comparing the whole list checks the order too, and that each click called the handler
    // exactly once.
    EXPECT_EQ(picked, (std::vector<int>{3, 8}));
}

// A colour starting with "@" is looked up in the palette, whose entries may be hex text or an
// array with alpha. Styles apply from left to right and the node's own keys come last. T and U
// name no kind of their own: it comes from the title style.
TEST_F(UiFixture, PaletteAndStylesGiveNamedValues) {
    testing_support::LogCapture log;
    engine::UiScreen s = UiLayout::BuildDocument(json::parse(R"({
      "palette": {"accent": "#F2B705", "ink": [0, 0, 0, 0.5]},
      "styles": {"title": {"kind": "text", "fontSize": 40, "color": "@accent", "bold": true},
                 "dim": {"color": "@ink"}},
      "canvas": {"name": "C", "kind": "canvas", "children": [
        {"name": "T", "style": "title", "text": "Hi"},
        {"name": "U", "style": "title dim", "fontSize": 20},
        {"name": "P", "kind": "panel", "color": "@ink"},
        {"name": "Q", "kind": "panel", "color": "@nosuch"}]}})"),
                                                 "look.json");
    auto* t = s.Find("T")->GetComponent<engine::Text>();
    EXPECT_EQ(t->fontSize, 40);
    EXPECT_NEAR(t->color.r, 0xF2 / 255.f, 1e-3f);
    // Bold text is a different font object, not a flag on the text, so the pointer is what is
    // compared.
    EXPECT_EQ(t->font, &engine::Font::Bold());
    auto* u = s.Find("U")->GetComponent<engine::Text>();
    EXPECT_EQ(u->fontSize, 20);            // the node's own key wins
    EXPECT_NEAR(u->color.a, 0.5f, 1e-3f);  // the later style wins
    EXPECT_NEAR(s.Find("P")->GetComponent<engine::Image>()->color.a, 0.5f, 1e-3f);
    // An unknown palette name is logged with the file and the node, and the panel is still made,
    // in white.
    EXPECT_EQ(s.Find("Q")->GetComponent<engine::Image>()->color, engine::Color::White());
    EXPECT_TRUE(log.HasErrorContaining("look.json: node \"Q\": no palette colour \"@nosuch\""));
}

// The document is built without handlers and bound afterwards with Bind, the other way besides
// passing them in the options. Each handler's parameter type matches what its event gives: a
// float, a bool, an int or a text. The starting values differ from the expected ones, so a handler
// that is not called shows.
TEST_F(UiFixture, ControlsBindToHandlersWithTheirValues) {
    float volume = -1;
    bool music = false;
    int quality = -1;
    std::string nick;
    int backs = 0;
    engine::UiHandlers h;
    h.Add("settings.Volume", [&](float v) { volume = v; });
    h.Add("settings.Music", [&](bool on) { music = on; });
    h.Add("settings.Quality", [&](int i) { quality = i; });
    h.Add("settings.Nick", [&](const std::string& n) { nick = n; });
    h.Add("menu.Back", [&] { ++backs; });
    engine::UiScreen s = UiLayout::BuildDocument(json::parse(R"J({"name": "C", "kind": "canvas", "children": [
        {"name": "Vol", "kind": "slider", "onValueChanged": "settings.Volume"},
        {"name": "Music", "kind": "toggle", "onValueChanged": "settings.Music"},
        {"name": "Q", "kind": "dropdown", "options": ["a", "b", "c"], "onValueChanged": "settings.Quality"},
        {"name": "Hi", "kind": "button", "onClick": "settings.Quality(2)"},
        {"name": "Nick", "kind": "inputField", "onEndEdit": "settings.Nick"},
        {"name": "Back", "kind": "button", "onClick": "menu.Back", "onPointerDown": "menu.Back"}]})J"),
                                                 "t");
    ASSERT_TRUE(s.Bind(h)) << s.error();
    // Setting a value from code raises onValueChanged just as a user's change would, which is what
    // carries these three values to the handlers.
    s.Find("Vol")->GetComponent<engine::Slider>()->SetValue(0.75f);
    s.Find("Music")->GetComponent<engine::Toggle>()->SetIsOn(true);
    s.Find("Q")->GetComponent<engine::Dropdown>()->SetValue(1);
    EXPECT_FLOAT_EQ(volume, 0.75f);
    EXPECT_TRUE(music);
    EXPECT_EQ(quality, 1);
    // A click event gives no value, so the 2 comes from the argument written in the file. It
    // replaces the 1 that the dropdown has just stored through the same handler.
    s.Find("Hi")->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_EQ(quality, 2);
    auto* field = s.Find("Nick")->GetComponent<engine::InputField>();
    field->SetText("Ana");
    // The end of editing is raised by hand with the field's text, so the binding is tested without
    // focus or typed keys.
    field->onEndEdit.Invoke(field->text());
    EXPECT_EQ(nick, "Ana");
    Frame();
    Click(Centre(s.Find("Back")->GetComponent<engine::Button>()));
    EXPECT_EQ(backs, 2);  // the press and the click
}

TEST_F(UiFixture, BindingFaultsFailTheScreenWithOneLine) {
    struct Case {
        const char* node;
        const char* message;
    };
    // The faults in turn: an unknown handler, an argument missing where the event gives none, an
    // argument of the wrong type (single quotes mark a text), an unclosed bracket, an event the
    // kind does not have, and a repeated name. The last entry is two nodes joined by a comma,
    // which works because the text is spliced into the children array.
    const Case cases[] = {
        {R"({"name": "Go", "kind": "button", "onClick": "menu.GotoLevle"})",
         "menu.json: node \"Go\", onClick: no handler \"menu.GotoLevle\""},
        {R"({"name": "Go", "kind": "button", "onClick": "levels.SelectMap"})",
         "menu.json: node \"Go\", onClick: handler \"levels.SelectMap\" takes an index and the event gives "
         "nothing; give it as levels.SelectMap(...)"},
        {R"J({"name": "Go", "kind": "button", "onClick": "levels.SelectMap('x')"})J",
         "menu.json: node \"Go\", onClick: handler \"levels.SelectMap\" takes an index, not a text"},
        {R"({"name": "Go", "kind": "button", "onClick": "menu.GotoLevel(1"})",
         "menu.json: node \"Go\", onClick: \"menu.GotoLevel(1\" should be name or name(argument)"},
        {R"({"name": "Go", "kind": "panel", "onClick": "menu.GotoLevel"})",
         "menu.json: node \"Go\": a panel has no event \"onClick\""},
        {R"({"name": "Go", "kind": "text"}, {"name": "Go", "kind": "panel"})",
         "menu.json: node \"Go\" appears twice in canvas \"C\""},
    };
    engine::UiHandlers h;
    h.Add("menu.GotoLevel", [] {});
    h.Add("levels.SelectMap", [](int) {});
    UiLayout::Options o;
    o.handlers = &h;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        testing_support::LogCapture log;
        engine::UiScreen s = UiLayout::BuildDocument(
            json::parse(std::string(R"({"name": "C", "kind": "canvas", "children": [)") + c.node + "]}"),
            "menu.json", o);
        EXPECT_FALSE(s.ok());
        EXPECT_EQ(s.error(), c.message);
        // The fault is reported once: the log holds a single line, the same one the screen keeps
        // as its error. The count is asserted first, as the next line reads the first entry.
        ASSERT_EQ(log.errors.size(), 1u);
        EXPECT_EQ(log.errors[0], c.message);
    }
    // The same name in two canvases is fine; a missing node the component asks for is not.
    testing_support::LogCapture log;
    engine::UiScreen two = UiLayout::BuildDocument(json::parse(R"({"canvases": [
        {"name": "A", "kind": "canvas", "children": [{"name": "Title", "kind": "text"}]},
        {"name": "B", "kind": "canvas", "children": [{"name": "Title", "kind": "text"}]}]})"),
                                                   "two.json");
    EXPECT_TRUE(two.ok());
    EXPECT_EQ(two.canvases().size(), 2u);
    // A path may begin with the canvas's name. Plain "Title" finds a different node from
    // "B/Title", so a name shared between canvases needs the path to reach the second one.
    EXPECT_NE(two.Find("B/Title"), two.Find("Title"));
    // Get returns null for a missing node and also turns the screen from good to failed, so the
    // ok() check above has to come before it.
    EXPECT_EQ(two.Get<engine::Text>("WalletText"), nullptr);
    EXPECT_FALSE(two.ok());
    EXPECT_EQ(two.error(), "two.json: no node \"WalletText\", which the screen needs");
}

// A component's declared fields are filled from the file as its handlers are bound: a
// missing, misspelt or mistyped node fails the screen with one line naming file, node and field.
TEST_F(UiFixture, DeclaredFieldsAreFilledAndCheckedFromTheFile) {
    const char* doc = R"({"name": "C", "kind": "canvas", "children": [
        {"name": "Card", "kind": "panel", "children": [{"name": "Title", "kind": "text", "text": "BUS"}]},
        {"name": "Buy", "kind": "button", "text": "BUY"},
        {"name": "Pin", "kind": "image", "repeat": 3}]})";
    // Targets may be Refs, raw pointers or a vector of Refs. UiFields is given these members
    // before the build and fills them during it, so the struct has to outlive the BuildDocument
    // call.
    struct Widgets {
        engine::Ref<engine::Text> title;
        engine::Button* buy = nullptr;
        engine::Ref<GameObject> card;
        engine::Text* buyCaption = nullptr;
        std::vector<engine::Ref<engine::Image>> pins;
    } w;
    // The name given here is the owner shown before the field in messages, as in "garage.title".
    engine::UiFields f("garage");
    f.Add("title", "Card/Title", w.title);
    f.Add("buy", "Buy", w.buy);
    f.Add("card", "Card", w.card);
    // Buy declares no children in the file: its Text child is the caption made from the button's
    // "text" key, and it can be bound by path like a declared node.
    f.Add("buyCaption", "Buy/Text", w.buyCaption);
    // AddEach adds the index to the name itself, so a count of 3 asks for Pin0, Pin1 and Pin2,
    // which the repeat of 3 in the document makes.
    f.AddEach("pins", "Pin", 3, w.pins);
    UiLayout::Options o;
    o.fields = &f;
    engine::UiScreen s = UiLayout::BuildDocument(json::parse(doc), "menu.json", o);
    ASSERT_TRUE(s.ok()) << s.error();
    ASSERT_TRUE(w.title);
    EXPECT_EQ(w.title->text(), "BUS");
    ASSERT_NE(w.buy, nullptr);
    EXPECT_EQ(&w.buy->gameObject(), s.Find("Buy"));
    EXPECT_EQ(w.card.Get(), s.Find("Card"));
    ASSERT_NE(w.buyCaption, nullptr);
    EXPECT_EQ(w.buyCaption->text(), "BUY");
    ASSERT_EQ(w.pins.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(&w.pins[i]->gameObject(), s.Find("Pin" + std::to_string(i)));

    // Each case declares its field through a function because the type of the target decides which
    // component is asked for.
    struct Case {
        std::function<void(engine::UiFields&)> declare;
        const char* message;
    };
    // The lambdas below capture these targets by reference, so they are declared outside the loop
    // and live until the last build is done.
    engine::Ref<engine::Text> text;
    engine::Slider* slider = nullptr;
    std::vector<engine::Ref<engine::Image>> images;
    // The faults are a misspelt path, two nodes without the wanted component, and a count of 4
    // where the file makes three: Pin0 to Pin2 exist, so the message names Pin3 and pins[3].
    const Case cases[] = {
        {[&](engine::UiFields& x) { x.Add("title", "Card/Titel", text); },
         "menu.json: node \"Card/Titel\", field garage.title: no such node"},
        {[&](engine::UiFields& x) { x.Add("buy", "Buy", slider); },
         "menu.json: node \"Buy\", field garage.buy: not a Slider"},
        {[&](engine::UiFields& x) { x.Add("title", "Card", text); },
         "menu.json: node \"Card\", field garage.title: not a Text"},
        {[&](engine::UiFields& x) { x.AddEach("pins", "Pin", 4, images); },
         "menu.json: node \"Pin3\", field garage.pins[3]: no such node"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // A fresh set of fields for each case holds a single faulty declaration, so exactly one
        // line is expected in the log.
        engine::UiFields bad("garage");
        c.declare(bad);
        testing_support::LogCapture log;
        UiLayout::Options ob;
        ob.fields = &bad;
        engine::UiScreen b = UiLayout::BuildDocument(json::parse(doc), "menu.json", ob);
        EXPECT_FALSE(b.ok());
        EXPECT_EQ(b.error(), c.message);
        ASSERT_EQ(log.errors.size(), 1u);
        EXPECT_EQ(log.errors[0], c.message);
    }
}

// A kind is a name and a function that fills in the node's object. Reading the colour through Col
// gives the new kind palette names without more code: "@red" becomes #FF0000, and a hex colour
// without alpha is opaque. Black would be used if the key were absent.
TEST_F(UiFixture, NewKindsAreOneRegistration) {
    UiLayout::RegisterKind("swatch", [](UiLayout::Node& n) {
        n.object()->AddComponent<engine::Image>()->color = n.Col("value", engine::Color::Black());
    });
    EXPECT_TRUE(UiLayout::HasKind("swatch"));
    engine::UiScreen s = UiLayout::BuildDocument(json::parse(R"({"palette": {"red": "#FF0000"},
        "canvas": {"name": "C", "kind": "canvas", "children": [{"name": "S", "kind": "swatch", "value": "@red"}]}})"),
                                                 "t");
    EXPECT_EQ(s.Find("S")->GetComponent<engine::Image>()->color, (engine::Color{1, 0, 0, 1}));
}

TEST_F(UiFixture, ScreenStackGoesBackTheWayItCame) {
    engine::UiScreen s = UiLayout::BuildDocument(json::parse(R"({"name": "C", "kind": "canvas", "children": [
        {"name": "Main", "kind": "panel"}, {"name": "Garage", "kind": "panel", "active": false},
        {"name": "Store", "kind": "panel", "active": false}, {"name": "Pause", "kind": "panel", "active": false}]})"),
                                                 "t");
    engine::ScreenStack stack;
    engine::UiHandlers h;
    // Register adds the handlers "screens.Show" and "screens.Back" to the table. Show takes a
    // panel's name, which is looked up in the given screen.
    stack.Register(h, s);
    int changes = 0;
    // The listener is added before the first Show, so the base panel counts as a change too.
    stack.onChanged.AddListener([&] { ++changes; });
    auto shown = [&](const char* n) { return s.Find(n)->activeSelf(); };
    stack.Show(s.Find("Main"));
    EXPECT_FALSE(stack.Back());  // nothing under the base panel
    h.Find("screens.Show")->call(std::string("Garage"));
    EXPECT_TRUE(shown("Garage"));
    EXPECT_FALSE(shown("Main"));
    stack.Show(s.Find("Store"));
    stack.Show(s.Find("Pause"), true);  // an overlay keeps the panel under it
    EXPECT_TRUE(shown("Store"));
    // The entries are Main, Garage, Store and Pause: hidden panels keep their places, which is how
    // Back finds them again.
    EXPECT_EQ(stack.depth(), 4);
    EXPECT_TRUE(stack.Back());
    EXPECT_FALSE(shown("Pause"));
    EXPECT_TRUE(shown("Store"));
    h.Find("screens.Back")->call({});
    EXPECT_TRUE(shown("Garage"));
    EXPECT_FALSE(shown("Store"));
    stack.Hide(s.Find("Garage"));
    EXPECT_TRUE(shown("Main"));
    EXPECT_EQ(stack.top(), s.Find("Main"));
    // Four shows, two successful backs and one hide make seven. The Back that returned false at
    // the base changed nothing and is not counted.
    EXPECT_EQ(changes, 7);
    // A panel destroyed with its scene drops out of the stack.
    stack.Show(s.Find("Store"));
    GameObject::Destroy(s.Find("Store"));
    // A frame has to pass between destroying the panel and checking the depth. Main alone is then
    // left.
    Frame();
    EXPECT_EQ(stack.depth(), 1);
}

// Replace swaps the top panel for another in its place (an overlay's place stays an overlay),
// an empty entry shows nothing until it is left, and each entry's state comes back with it.
TEST_F(UiFixture, ScreenStackReplacesInPlaceAndGivesBackEachEntrysState) {
    engine::UiScreen s = UiLayout::BuildDocument(json::parse(R"({"name": "C", "kind": "canvas", "children": [
        {"name": "Main", "kind": "panel"}, {"name": "Garage", "kind": "panel", "active": false},
        {"name": "Level", "kind": "panel", "active": false}, {"name": "Store", "kind": "panel", "active": false},
        {"name": "Offer", "kind": "panel", "active": false}]})"),
                                                 "t");
    engine::ScreenStack stack;
    auto shown = [&](const char* n) { return s.Find(n)->activeSelf(); };
    // topState gives a null pointer when the top entry has no state of the asked type, which reads
    // as "none" here. The states are therefore passed as std::string objects and not as bare
    // literals.
    auto state = [&] {
        const std::string* st = stack.topState<std::string>();
        return st ? *st : std::string("none");
    };
    stack.Replace(s.Find("Main"), std::string("main"));  // on an empty stack: the base
    EXPECT_EQ(stack.depth(), 1);
    EXPECT_TRUE(shown("Main"));
    EXPECT_EQ(state(), "main");
    stack.Replace(s.Find("Garage"), std::string("garage"));
    EXPECT_EQ(stack.depth(), 1);
    EXPECT_FALSE(shown("Main"));
    EXPECT_TRUE(shown("Garage"));
    EXPECT_EQ(state(), "garage");
    EXPECT_FALSE(stack.Back());  // the garage took the main panel's place: nothing under it
    // The second argument makes the store an overlay, so the garage under it stays visible.
    // Replace takes no such argument below: the offer inherits the overlay place.
    stack.Show(s.Find("Store"), true, std::string("store"));
    EXPECT_TRUE(shown("Garage"));
    EXPECT_EQ(stack.topState<int>(), nullptr);  // a state of another type is none
    stack.Replace(s.Find("Offer"), std::string("offer"));
    EXPECT_FALSE(shown("Store"));
    EXPECT_TRUE(shown("Offer"));
    EXPECT_TRUE(shown("Garage"));  // the offer is in the store's place: over the garage
    EXPECT_TRUE(stack.Back());
    EXPECT_FALSE(shown("Offer"));
    EXPECT_TRUE(shown("Garage"));
    // The garage's state was kept with its entry while the store and the offer were above it, so
    // nothing has to be set again after Back.
    EXPECT_EQ(state(), "garage");
    // An empty entry: nothing in the garage's place, and the way back still there.
    stack.Replace(nullptr, std::string("nothing"));
    EXPECT_FALSE(shown("Garage"));
    EXPECT_EQ(stack.top(), nullptr);
    EXPECT_EQ(stack.depth(), 1);
    EXPECT_EQ(state(), "nothing");
    // The empty entry counts as a place of its own, so Level goes on top of it at depth 2 and Back
    // returns to showing nothing, with the state "nothing".
    stack.Show(s.Find("Level"));
    EXPECT_EQ(stack.depth(), 2);
    EXPECT_TRUE(stack.Back());
    EXPECT_FALSE(shown("Level"));
    EXPECT_EQ(state(), "nothing");
    stack.Replace(s.Find("Main"), std::string("main"));
    EXPECT_TRUE(shown("Main"));
    EXPECT_EQ(stack.top(), s.Find("Main"));
    // A panel lower down that takes the top's place moves up, once.
    stack.Show(s.Find("Garage"));
    stack.Replace(s.Find("Main"));
    // Main was at the bottom with Garage above it. Replacing Garage with Main would put Main in
    // the stack twice, so its lower entry goes and a single one is left.
    EXPECT_EQ(stack.depth(), 1);
    EXPECT_TRUE(shown("Main"));
    EXPECT_FALSE(shown("Garage"));
}

TEST(FontAtlas, StartsSmallAndGrowsKeepingEveryGlyphsPixels) {
    std::ifstream in(COACHWAY_FONT_PATH, std::ios::binary);
    // The empty braces are the end-of-stream iterator, so the whole file is read as bytes.
    engine::Font font(std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {}));
    ASSERT_TRUE(font.ok());
    // Taken by reference, so the sizes and pixels read later are those of the grown atlas.
    engine::Texture& atlas = font.atlas();
    ASSERT_EQ(atlas.width(), engine::Font::kFirstAtlasSize);
    // The pixels of a glyph, read through its place in the atlas.
    auto pixelsOf = [&](const engine::Font::Glyph& g) {
        std::vector<uint8_t> out;
        // A glyph's uv is a fraction of the atlas's present size, so a glyph fetched before the
        // atlas grew must not be used with it afterwards: pixel 64 is 0.25 of a width of 256 but
        // 0.125 of 512. Rounding keeps a product that lands just under a whole pixel from being
        // cut down to the one before.
        const int x0 = static_cast<int>(std::lround(g.uv.x * static_cast<float>(atlas.width())));
        const int y0 = static_cast<int>(std::lround(g.uv.y * static_cast<float>(atlas.height())));
        // The atlas has one byte per pixel, so the index is row times width plus column, without
        // the factor of 4 that the colour textures further down need.
        for (int y = 0; y < static_cast<int>(g.size.y); ++y)
            for (int x = 0; x < static_cast<int>(g.size.x); ++x)
                out.push_back(
                    atlas.pixels()[static_cast<size_t>(y0 + y) * static_cast<size_t>(atlas.width()) +
                                   static_cast<size_t>(x0 + x)]);
        return out;
    };
    const std::vector<uint8_t> a = pixelsOf(font.GetGlyph('A', 20));
    // An empty result would make the comparison after growth pass without comparing a pixel.
    ASSERT_FALSE(a.empty());
    const uint64_t generation = font.generation();
    // Large glyphs fill the first atlas: it doubles instead of starting over.
    for (uint32_t c = 'B'; c <= 'Z'; ++c) font.GetGlyph(c, 90);
    EXPECT_GT(atlas.width(), engine::Font::kFirstAtlasSize);
    EXPECT_LE(atlas.width(), engine::Font::kAtlasSize);
    EXPECT_EQ(atlas.height(), atlas.width());
    EXPECT_GT(font.generation(), generation);
    // The glyph is asked for again to get its new uv, while `a` is a copy of the pixels taken
    // before the atlas grew.
    EXPECT_EQ(pixelsOf(font.GetGlyph('A', 20)), a);
    // Every glyph lies inside the grown atlas, at its own pixels.
    for (uint32_t c = 'B'; c <= 'Z'; ++c) {
        const engine::Font::Glyph& g = font.GetGlyph(c, 90);
        EXPECT_LE(g.uv.z, 1.f);
        EXPECT_LE(g.uv.w, 1.f);
        // The uv's width times the atlas's width has to give the glyph's size in pixels again,
        // which fails if a uv still refers to the smaller atlas.
        EXPECT_FLOAT_EQ((g.uv.z - g.uv.x) * static_cast<float>(atlas.width()), g.size.x);
    }
}

TEST_F(UiFixture, IconsComeFromTheIconFontByCodePoint) {
    EXPECT_EQ(engine::Icons::CodePoint("settings"), 0xE8B8u);
    EXPECT_EQ(engine::Icons::CodePoint("U+e5c4"), 0xE5C4u);
    // D800 is a surrogate, which is not a character by itself, so the U+ form refuses it although
    // it is valid hex. An unknown name likewise gives no value.
    EXPECT_FALSE(engine::Icons::CodePoint("U+D800"));
    EXPECT_FALSE(engine::Icons::CodePoint("cog"));
    // E8B8 is 1110 100010 111000 in binary, split for a three-byte sequence, which gives EE, A2
    // and B8.
    EXPECT_EQ(engine::Icons::Utf8(0xE8B8), "\xEE\xA2\xB8");
    engine::Font& icons = engine::Font::Icons();
    ASSERT_TRUE(icons.ok());
    ASSERT_NE(&icons, &engine::Font::Default());
    for (const char* name : {"settings", "arrow_back", "lock", "location_on", "wb_sunny", "umbrella",
                             "nights_stay", "more_vert", "check", "radio_button_checked"}) {
        SCOPED_TRACE(name);
        // A real glyph, not the font's blank fallback for a code point it lacks.
        const engine::Font::Glyph g = icons.GetGlyph(*engine::Icons::CodePoint(name), 48);
        EXPECT_GT(g.size.y, 20) << "no glyph";
        // 10FFFD is a private use code point, taken here as one the font lacks, so its size is
        // that of the fallback glyph.
        EXPECT_NE(g.size, icons.GetGlyph(0x10FFFD, 48).size);
    }
    testing_support::LogCapture log;
    // A button with both an icon and a text gets two children, Icon and Text, each with its own
    // font, so "bold" changes the caption and leaves the icon in the icon font.
    engine::UiScreen s = UiLayout::BuildDocument(json::parse(R"({"name": "C", "kind": "canvas", "children": [
        {"name": "Cog", "kind": "icon", "icon": "settings", "fontSize": 64},
        {"name": "Back", "kind": "button", "icon": "arrow_back", "text": "BACK", "bold": true},
        {"name": "Bad", "kind": "icon", "icon": "cog"}]})"),
                                                 "t");
    EXPECT_EQ(s.Find("Cog")->GetComponent<engine::Text>()->text(), "\xEE\xA2\xB8");
    EXPECT_EQ(s.Find("Back/Icon")->GetComponent<engine::Text>()->font, &icons);
    EXPECT_EQ(s.Find("Back/Text")->GetComponent<engine::Text>()->font, &engine::Font::Bold());
    EXPECT_TRUE(log.HasErrorContaining("node \"Bad\": \"icon\" should be an icon name"));
}

TEST(UiImage, RoundedAndSlicedFramesKeepTheirCorners) {
    engine::UiDrawList list;
    // Borders of 10/20/30/40 on a 200 x 100 rectangle: nine quads meeting at the borders.
    engine::Image::AddNineSlice(list, {0, 0, 200, 100}, {10, 20, 30, 40}, {0.1f, 0.2f, 0.3f, 0.4f},
                                engine::Color::White(), nullptr);
    // Each quad has four vertices of its own, so nine quads make 36 even though they meet at the
    // borders.
    ASSERT_EQ(list.vertices.size(), 36u);
    EXPECT_EQ(list.vertices[4 * 4].position, engine::Vector2(10, 20));  // the middle quad's top-left
    // The quads go row by row, so the middle one has index 4 and starts at vertex 16; its third
    // vertex is the bottom-right. With borders in the order left, top, right, bottom, that is 200
    // - 30 = 170 and 100 - 40 = 60.
    EXPECT_EQ(list.vertices[4 * 4 + 2].position, engine::Vector2(170, 60));
    EXPECT_NEAR(list.vertices[4 * 4].uv.x, 0.1f, 1e-6f);
    // Borders wider than the rectangle shrink together, so opposite corners still meet.
    list.Clear();
    engine::Image::AddNineSlice(list, {0, 0, 40, 40}, {30, 30, 30, 30}, {0.5f, 0.5f, 0.5f, 0.5f},
                                engine::Color::White(), nullptr);
    // The borders need 30 + 30 = 60 of a width of 40, so they shrink by 40 / 60 to 20 each. The
    // middle row and column are left with no size and give no quads.
    EXPECT_EQ(list.vertices.size(), 16u);  // four corners, no middle
    EXPECT_EQ(list.vertices[2].position, engine::Vector2(20, 20));

    // The mask is solid in the middle and clear at the very corner.
    const engine::Texture& mask = engine::Image::RoundedMask();
    auto alpha = [&](int x, int y) {
        // Four bytes to a pixel, with alpha last.
        return mask.pixels()[(static_cast<size_t>(y) * mask.width() + x) * 4 + 3];
    };
    EXPECT_EQ(alpha(mask.width() / 2, mask.height() / 2), 255);
    EXPECT_EQ(alpha(0, 0), 0);
    // The middle of the top edge is solid, so the mask is cut at the corner and not faded along
    // its whole border.
    EXPECT_EQ(alpha(mask.width() / 2, 0), 255);
}

TEST_F(UiFixture, SpritesComeFromTheSpriteFolderAsNineSliceFrames) {
    engine::Texture* frame = engine::SpriteFile::Named("frame");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->width(), 32);
    // Row 16, column 16 of an image 32 wide is pixel 528, and its alpha is byte 528 * 4 + 3 =
    // 2115.
    EXPECT_EQ(frame->pixels()[(16 * 32 + 16) * 4 + 3], 255);  // solid in the middle
    EXPECT_EQ(frame->pixels()[3], 0);                          // clear at the rounded corner
    EXPECT_EQ(engine::SpriteFile::Named("frame"), frame);      // read once
    testing_support::LogCapture log;
    // A name with path parts is refused with an error, even though a sprite called "frame" exists.
    EXPECT_EQ(engine::SpriteFile::Named("../sprites/frame"), nullptr);
    EXPECT_TRUE(log.HasErrorContaining("not a plain file name"));

    engine::UiScreen s = UiLayout::BuildDocument(json::parse(R"({"name": "C", "kind": "canvas",
        "referenceResolution": [1280, 720], "children": [
        {"name": "Frame", "kind": "panel", "sprite": "frame", "border": 10, "borderScale": 2, "size": [300, 100]},
        {"name": "Missing", "kind": "panel", "sprite": "nosuchsprite"}]})"),
                                                 "t");
    auto* img = s.Find("Frame")->GetComponent<engine::Image>();
    // Giving a border with the sprite is enough to make the image sliced; the file names no type.
    EXPECT_EQ(img->type, engine::Image::Type::Sliced);
    EXPECT_EQ(img->sprite.Get(), frame);
    EXPECT_TRUE(log.HasErrorContaining("node \"Missing\": no sprite named \"nosuchsprite\""));
    Frame();
    // Nine quads, the corners 20 canvas units (10 sprite pixels, twice) wide.
    size_t frameQuads = 0;
    // The 300 x 100 frame is centred in 1280 x 720, so it starts at (1280 - 300) / 2 = 490 and
    // (720 - 100) / 2 = 310. One vertex there means that one quad starts at that corner.
    for (const auto& v : ui->drawList().vertices)
        if (v.position.x == 490 && v.position.y == 310) ++frameQuads;  // the frame's top-left corner
    EXPECT_EQ(frameQuads, 1u);
    bool inner = false;
    // The inner corner is 20 in from both edges, at 510 and 330. Several quads meet there, so it
    // is enough that some vertex has that position. The exact comparison works because the
    // positions are whole numbers.
    for (const auto& v : ui->drawList().vertices) inner = inner || (v.position.x == 510 && v.position.y == 330);
    EXPECT_TRUE(inner);
}
