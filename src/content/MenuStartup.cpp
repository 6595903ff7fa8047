#include "content/MenuStartup.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "content/AppSettings.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/TextFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiLayout.h"
#include "game/frontend/AdsIntialize.h"
#include "game/frontend/ConfigSetting.h"

namespace content {

namespace {
engine::Button* ButtonIn(engine::GameObject* root, const std::string& name) {
    engine::Transform* t = root ? root->transform().FindDeep(name) : nullptr;
    return t ? t->gameObject().GetComponent<engine::Button>() : nullptr;
}
}  // namespace

void BuildMenuStartup(engine::GameObject* menuCanvas) {
    // Advertising first: the menu's first banner follows in its Start.
    engine::GameObject::Create("AdsIntialize")->AddComponent<game::AdsIntialize>();

    const std::string layout = engine::Assets::Path("ui/update_popup.json");
    std::string error;
    const auto doc = engine::UiLayout::ReadDocument(layout, &error);
    if (!doc) engine::Log::Error(error);
    engine::GameObject* popUp = doc ? engine::UiLayout::BuildDocument(
                                          *doc, layout, {}, menuCanvas ? &menuCanvas->transform() : nullptr)
                                          .root()
                                    : nullptr;
    if (!popUp) engine::Log::Error("the menu has no update pop-up");

    auto* config = engine::GameObject::Create("ConfigSetting")->AddComponent<game::ConfigSetting>();
    config->EnvironmentID = LoadAppSettings().remoteConfigEnvironment;
    config->PopUp = popUp;

    engine::Ref<game::ConfigSetting> reader(config);
    if (engine::Button* update = ButtonIn(popUp, "UpdateBtn"))
        update->onClick.AddListener([reader] {
            if (game::ConfigSetting* c = reader.Get()) c->UpdateGame();
        });
    engine::Ref<engine::GameObject> panel(popUp);
    if (engine::Button* close = ButtonIn(popUp, "UpdateCloseBtn"))
        close->onClick.AddListener([panel] {
            if (engine::GameObject* p = panel.Get()) p->SetActive(false);
        });
}

}  // namespace content
