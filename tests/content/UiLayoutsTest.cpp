// Every layout of assets/ui builds cleanly and binds against its screen's handler table: no
// missing handler, no name twice in a canvas, no bad value.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "content/UiScreens.h"
#include "engine/core/Runtime.h"
#include "engine/ui/UiLayout.h"
#include "services/colorpicker/ColorPicker.h"
#include "support/LogCapture.h"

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
        ASSERT_NE(table, tables.end())
            << "no screen binds " << file << "; add it to content::LayoutHandlerTables";
        const engine::UiHandlers handlers = table->second();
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
    EXPECT_EQ(engine::UiScreen::PathOf(*label), "HUD/DistancePanel/RouteLabel");
    EXPECT_NE(hud.Find("ResultPanel/ResultRouteLabel"), nullptr);
    EXPECT_EQ(engine::UiScreen::FindAllIn(hud.canvases()[2], "RouteLabel").size(), 0u);
}
