/*
 * Starts the menu's advertising object, then builds the update pop-up and a ConfigSetting
 * component that is given the environment id and the pop-up's root. The same two objects go into
 * the handlers, which are bound last because they need both to exist.
 */
#include "content/MenuStartup.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "content/AppSettings.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/TextFile.h"
#include "engine/ui/UiLayout.h"
#include "game/frontend/AdsIntialize.h"
#include "game/frontend/ConfigSetting.h"

namespace content {

engine::UiHandlers UpdatePopUpHandlers(engine::Ref<game::ConfigSetting> reader,
                                       engine::Ref<engine::GameObject> popUp) {
    engine::UiHandlers h;
    // The Ref is resolved on each press, not when the handler is added, so a press does nothing
    // once Get returns null.
    h.Add("update.UpdateGame", [reader] {
        if (game::ConfigSetting* c = reader.Get()) c->UpdateGame();
    });
    h.Add("update.Close", [popUp] {
        if (engine::GameObject* p = popUp.Get()) p->SetActive(false);
    });
    return h;
}

void BuildMenuStartup(engine::GameObject* menuCanvas) {
    // Advertising first: the menu's first banner follows in its Start.
    engine::GameObject::Create("AdsIntialize")->AddComponent<game::AdsIntialize>();

    const std::string layout = engine::Assets::Path("ui/update_popup.json");
    std::string error;
    const auto doc = engine::UiLayout::ReadDocument(layout, &error);
    if (!doc) engine::Log::Error(error);
    // A layout that can't be read is logged and replaced by a screen holding only its path, so the
    // configuration reader is still created.
    engine::UiScreen screen = doc ? engine::UiLayout::BuildDocument(
                                        *doc, layout, {}, menuCanvas ? &menuCanvas->transform() : nullptr)
                                  : engine::UiScreen(layout);
    engine::GameObject* popUp = screen.root();
    if (!popUp) engine::Log::Error("the menu has no update pop-up");

    auto* config = engine::GameObject::Create("ConfigSetting")->AddComponent<game::ConfigSetting>();
    // Both fields are set after AddComponent returns, so nothing ConfigSetting runs during that
    // call can rely on them.
    config->EnvironmentID = LoadAppSettings().remoteConfigEnvironment;
    config->PopUp = popUp;

    screen.Bind(UpdatePopUpHandlers(config, popUp));
}

}  // namespace content
