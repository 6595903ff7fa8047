#include "content/UiScreens.h"

#include "content/Hud.h"
#include "content/MenuScene.h"
#include "services/ads/AdViewUi.h"

namespace content {

const std::map<std::string, std::function<engine::UiHandlers()>>& LayoutHandlerTables() {
    static const std::map<std::string, std::function<engine::UiHandlers()>> tables{
        {"hud.json", [] { return HudHandlers(nullptr, nullptr, nullptr); }},
        {"menu.json", [] { return MenuHandlers(nullptr, nullptr); }},
        {"customize.json", [] { return MenuHandlers(nullptr, nullptr); }},
        // The splash binds nothing: it only shows the load.
        {"splash.json", [] { return engine::UiHandlers{}; }},
        {"ads.json", [] { return services::AdViewUi::Handlers(nullptr); }},
        // Wired in code by their builders (SettingsScreen, ManualGearControl, MenuStartup).
        {"settings.json", [] { return engine::UiHandlers{}; }},
        {"manual_gear.json", [] { return engine::UiHandlers{}; }},
        {"update_popup.json", [] { return engine::UiHandlers{}; }},
        // The engine's proof panel binds nothing.
        {"TestPanel.json", [] { return engine::UiHandlers{}; }},
    };
    return tables;
}

}  // namespace content
