// Every layout of assets/ui builds cleanly and binds against its screen's handler table: no
// missing handler, no name twice in a canvas, no bad value.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "content/UiScreens.h"
#include "engine/core/Runtime.h"
#include "engine/ui/UiFields.h"
#include "engine/ui/UiLayout.h"
#include "game/frontend/LoadSplash.h"
#include "game/frontend/MenuNavigation.h"
#include "game/settings/GenralManager.h"
#include "services/ads/AdViewUi.h"
#include "services/colorpicker/ColorPicker.h"
#include "support/LogCapture.h"

namespace {
// Renames (or re-kinds) every node named `from` in a layout document; how many it changed.
int Change(nlohmann::json& node, const std::string& from, const std::string& key, const std::string& to) {
    // A match does not end the search: the walk goes on below the node, so the total counts each
    // node of that name in the whole document.
    int n = 0;
    // The is_object test must come first, since value() throws on arrays and plain values. A node
    // without a name compares as the empty string.
    if (node.is_object() && node.value("name", "") == from) {
        node[key] = to;
        ++n;
    }
    // Iterating a JSON object yields its values, so this reaches children under whatever key holds
    // them. The string just written is visited too, and counts as 0.
    if (node.is_object() || node.is_array())
        for (auto& child : node) n += Change(child, from, key, to);
    return n;
}
}  // namespace

// Checks both directions: each JSON file on disk needs a handler table, and each table needs its
// file. The set of names seen in the directory pass serves the second check.
TEST(UiLayouts, EveryLayoutBuildsAndBindsAgainstItsScreen) {
    engine::Runtime rt;
    services::ColorPicker::RegisterKind();  // the widget kind the game registers at start
    const auto& tables = content::LayoutHandlerTables();
    std::set<std::string> seen;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(COACHWAY_ASSET_DIR) + "/ui")) {
        if (entry.path().extension() != ".json") continue;
        const std::string file = entry.path().filename().string();
        SCOPED_TRACE(file);
        seen.insert(file);
        auto table = tables.find(file);
        // Fatal, because the next step dereferences the iterator; one unlisted file therefore ends
        // the test before the remaining files are looked at.
        ASSERT_NE(table, tables.end())
            << "no screen binds " << file << "; add it to content::LayoutHandlerTables";
        const engine::UiHandlers handlers = table->second();
        // Opened before the load and renewed for each file, so a logged error is reported under
        // the file that caused it.
        testing_support::LogCapture log;
        engine::UiLayout::Options options;
        options.handlers = &handlers;
        engine::UiScreen screen = engine::UiLayout::Load(entry.path().string(), options);
        EXPECT_TRUE(screen.ok()) << screen.error();
        EXPECT_FALSE(screen.canvases().empty());
        for (const std::string& e : log.errors) ADD_FAILURE() << e;
        // Every handler the file names is one its screen registers.
        for (const std::string& h : screen.HandlerNames()) EXPECT_TRUE(handlers.Has(h)) << h;
    }
    for (const auto& [file, table] : tables)
        EXPECT_TRUE(seen.count(file)) << file << " is listed but missing";
}

TEST(UiLayouts, TheHudsTwoRouteLabelsHaveTheirOwnNames) {
    engine::Runtime rt;
    engine::UiScreen hud = engine::UiLayout::Load(std::string(COACHWAY_ASSET_DIR) + "/ui/hud.json");
    ASSERT_TRUE(hud.ok()) << hud.error();
    engine::GameObject* label = hud.Find("RouteLabel");
    ASSERT_NE(label, nullptr);
    // The full path shows which label the bare name reached: the one in the distance panel, not
    // the one in the results.
    EXPECT_EQ(engine::UiScreen::PathOf(*label), "HUD/DistancePanel/RouteLabel");
    EXPECT_NE(hud.Find("ResultPanel/ResultRouteLabel"), nullptr);
    // Relies on the order of canvases in hud.json, which must hold at least three. The name has to
    // match whole, so a ResultRouteLabel does not count as a RouteLabel.
    EXPECT_EQ(engine::UiScreen::FindAllIn(hud.canvases()[2], "RouteLabel").size(), 0u);
}

// The components that fill their widgets from the HUD, splash, ads and menu files check them there: the
// real file fills every field, and a renamed or re-kinded node fails the screen with one line
// naming the file, the node and the field.
TEST(UiLayouts, ARenamedWidgetFailsTheScreenThatFillsIt) {
    engine::Runtime rt;
    engine::GameObject* host = engine::GameObject::Create("Host");
    auto* registry = host->AddComponent<game::GenralManager>();
    auto* splash = host->AddComponent<game::LoadSplash>();
    services::LocalAdService adService({}, services::AdOutcome::Player);
    services::AdViewUi ads(adService);
    game::MenuNavigation navigation{engine::Ref<game::MenuManager>()};
    // One deliberate break: which node to change and how, who declares the fields, and the exact
    // error expected.
    struct Case {
        const char* file;
        const char* owner;
        std::function<void(engine::UiFields&)> declare;
        const char* node;
        const char* key;  // "name" renames the node, "kind" makes it another widget
        const char* to;
        const char* error;
    };
    // The expected text joins the owner and the field's own name, which can differ from the
    // node's: renaming GasPedal is reported as registry.NormalGasBtn. FillBar to Fillbar changes
    // only the case of a letter, so lookups must be case-sensitive.
    const Case cases[] = {
        {"hud.json", "registry", [&](engine::UiFields& f) { registry->Fields(f); }, "GasPedal", "name",
         "GasPedl", "hud.json: node \"GasPedal\", field registry.NormalGasBtn: no such node"},
        {"hud.json", "registry", [&](engine::UiFields& f) { registry->Fields(f); }, "ManualGear", "name",
         "Manual", "hud.json: node \"ManualGear\", field registry.ManualGear: no such node"},
        {"splash.json", "splash", [&](engine::UiFields& f) { splash->Fields(f); }, "FillBar", "name",
         "Fillbar", "splash.json: node \"FillBar\", field splash.FillBar: no such node"},
        {"splash.json", "splash", [&](engine::UiFields& f) { splash->Fields(f); }, "progressText", "kind",
         "image", "splash.json: node \"progressText\", field splash.progressText: not a Text"},
        {"ads.json", "ads", [&](engine::UiFields& f) { ads.Fields(f); }, "CloseBtn", "name", "Close",
         "ads.json: node \"CloseBtn\", field ads.close: no such node"},
        {"ads.json", "ads", [&](engine::UiFields& f) { ads.Fields(f); }, "Progress", "kind", "text",
         "ads.json: node \"Progress\", field ads.progress: not a Image"},
        {"menu.json", "menu", [&](engine::UiFields& f) { navigation.Fields(f); }, "NickName", "name", "Nick",
         "menu.json: node \"NickName\", field menu.nickName: no such node"},
        {"menu.json", "menu", [&](engine::UiFields& f) { navigation.Fields(f); }, "RoomName", "kind", "text",
         "menu.json: node \"RoomName\", field menu.roomName: not a InputField"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.node);
        std::string error;
        const auto doc =
            engine::UiLayout::ReadDocument(std::string(COACHWAY_ASSET_DIR) + "/ui/" + c.file, &error);
        ASSERT_TRUE(doc) << error;
        // The owner given here becomes the prefix in the error, as in "splash.FillBar". Both
        // builds below use this same set of fields through the options.
        engine::UiFields fields(c.owner);
        c.declare(fields);
        engine::UiLayout::Options options;
        options.fields = &fields;
        {
            // The untouched file has to pass first; otherwise the failure below might not come
            // from the change. The block closes this log capture before the second one opens.
            testing_support::LogCapture log;
            engine::UiScreen sound = engine::UiLayout::BuildDocument(*doc, c.file, options);
            EXPECT_TRUE(sound.ok()) << sound.error();
            for (const std::string& e : log.errors) ADD_FAILURE() << e;
            for (engine::GameObject* canvas : sound.canvases()) engine::GameObject::Destroy(canvas);
        }
        nlohmann::json changed = *doc;
        // Exactly one node may change: 0 would mean the case names a node the file lacks, 2 or
        // more that the name is ambiguous.
        ASSERT_EQ(Change(changed, c.node, c.key, c.to), 1);
        testing_support::LogCapture log;
        engine::UiScreen screen = engine::UiLayout::BuildDocument(changed, c.file, options);
        EXPECT_FALSE(screen.ok());
        EXPECT_EQ(screen.error(), c.error);
        // The failure is logged once, not repeated by each layer it passes through.
        EXPECT_EQ(log.errors.size(), 1u);
        for (engine::GameObject* canvas : screen.canvases()) engine::GameObject::Destroy(canvas);
    }
}
