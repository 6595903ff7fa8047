#include "content/SplashScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "game/frontend/LoadSplash.h"

namespace content {

namespace {
const std::string kAssets = COACHWAY_ASSET_DIR;

template <typename T>
T* Find(engine::GameObject* root, const std::string& name) {
    engine::Transform* t = root->transform().FindDeep(name);
    return t ? t->gameObject().GetComponent<T>() : nullptr;
}
}  // namespace

void BuildSplashScene() {
    engine::GameObject* cam = engine::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>()->SetBackgroundColor({0.06f, 0.13f, 0.21f});
    engine::GameObject* root = engine::UiLayout::Load(kAssets + "/ui/splash.json");
    if (!root) root = engine::GameObject::Create("Splash");  // the error is logged; still load the menu
    auto* loader = root->AddComponent<game::LoadSplash>();
    loader->FillBar = Find<engine::Image>(root, "FillBar");
    loader->progressText = Find<engine::Text>(root, "progressText");
}

}  // namespace content
