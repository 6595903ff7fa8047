/*
 * Pairs each layout's file name with a function that makes its handler table from null targets, so
 * handler names can be checked without a running screen.
 */
#include "content/UiScreens.h"

#include "content/Hud.h"
#include "content/ManualGearControl.h"
#include "content/MenuScene.h"
#include "content/MenuStartup.h"
#include "content/SettingsScreen.h"
#include "services/ads/AdViewUi.h"

namespace content {

// The map is built on the first call and lives until the process ends, so the returned reference
// stays valid. Its entries are functions, so a handler table is made only when one is called.
const std::map<std::string, std::function<engine::UiHandlers()>>& LayoutHandlerTables() {
    static const std::map<std::string, std::function<engine::UiHandlers()>> tables{
        {"hud.json", [] { return HudHandlers(nullptr, nullptr, nullptr); }},
        {"menu.json", [] { return MenuHandlers(nullptr, nullptr); }},
        {"customize.json", [] { return MenuHandlers(nullptr, nullptr); }},
        // The splash binds nothing: it only shows the load.
        {"splash.json", [] { return engine::UiHandlers{}; }},
        {"ads.json", [] { return services::AdViewUi::Handlers(nullptr); }},
        {"settings.json", [] { return SettingsHandlers(nullptr); }},
        {"manual_gear.json", [] { return ManualGearHandlers(nullptr, nullptr); }},
        {"update_popup.json", [] { return UpdatePopUpHandlers(nullptr, nullptr); }},
        // The engine's proof panel binds nothing.
        {"TestPanel.json", [] { return engine::UiHandlers{}; }},
    };
    return tables;
}

}  // namespace content
