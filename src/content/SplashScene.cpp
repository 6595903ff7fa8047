/*
 * Sets up the splash's camera, loads its layout and puts the menu loader on the layout's root, or
 * on a bare object when there is none.
 */
#include "content/SplashScene.h"

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiFields.h"
#include "engine/ui/UiLayout.h"
#include "game/frontend/LoadSplash.h"

namespace content {

void BuildSplashScene() {
    engine::GameObject* cam = engine::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>()->SetBackgroundColor({0.06f, 0.13f, 0.21f});
    engine::UiScreen screen = engine::UiLayout::Load(engine::Assets::Path("ui/splash.json"));
    // Without its layout (the error is logged) the splash still loads the menu.
    engine::GameObject* root = screen.root() ? screen.root() : engine::GameObject::Create("Splash");
    auto* loader = root->AddComponent<game::LoadSplash>();
    engine::UiFields fields("splash");
    // The loader adds its fields first; Fill then matches the finished set against the layout.
    loader->Fields(fields);
    screen.Fill(fields);
}

}  // namespace content
