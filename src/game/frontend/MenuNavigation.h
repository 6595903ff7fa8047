// The menu's top-bar navigation: which panel is shown (main, garage, route selection,
// settings, store, the online front), the more-options drawer, the exit confirmation, and the
// top bar's one shared button, which opens settings on the main panel and goes back everywhere
// else. Each change of screen sets that button's icon and makes the handler that leaves the
// screen its only action. The menu controller's navigation operations forward here.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "game/frontend/MenuSprite.h"

namespace engine {
class Animator;
class Button;
class GameObject;
class UiFields;
}  // namespace engine

namespace game {

class MenuManager;
class MouseOrbit;

class MenuNavigation {
public:
    engine::Ref<engine::GameObject> _MoreOptionPanel;
    engine::Ref<engine::GameObject> _ExitPanel;
    engine::Ref<engine::GameObject> _BlackBG;
    engine::Ref<engine::GameObject> _TopBar;  // carries the top bar's input group
    engine::Ref<engine::GameObject> _MenuPanel;
    engine::Ref<engine::GameObject> _GaragePanel;
    engine::Ref<engine::GameObject> _LevelPanel;
    engine::Ref<engine::GameObject> _SettingPanel;
    engine::Ref<engine::GameObject> _StorePanel;
    engine::Ref<engine::GameObject> storeBackBtn;
    // The online panel: Multiplayer opens it over the hidden main panel, GameRoomBack closes it
    // (the shared button has a single action, so the way back must close it itself).
    engine::Ref<engine::GameObject> _RoomPanel;
    engine::Ref<engine::Button> backBtn;
    MenuSprite _Undo;
    MenuSprite _setting;
    MenuSprite _MoreptionIn;
    MenuSprite _MoreptionOut;
    SpriteImage _Setting_Back;
    SpriteImage _MoreOptionBG;
    engine::Ref<engine::Animator> _MoreOptionAniamtior;
    engine::Ref<engine::Animator> _TopBarAnimator;

    // The widgets above, by their nodes in the menu's screen file.
    void Fields(engine::UiFields& f);

    // `menu` clicks, shows interstitials and owns the showroom camera; its operations are the
    // shared button's actions.
    explicit MenuNavigation(engine::Ref<MenuManager> menu) : menu_(menu) {}

    void GameMode(int task);
    void GotoLevel();
    void GotoLevelBack();
    void GameModeBack();
    void GameSetting();
    void GameSettingBack();
    void GameStore();
    void GameStoreBack();
    void Multiplayer();
    void GameRoomBack();
    void GameMoreOption();
    void ExitClick(bool isExit);

    // Makes `action` the shared button's only click action.
    void SetBackAction(void (MenuManager::*action)());
    void (MenuManager::*backAction() const)() { return backAction_; }

    static void Show(const engine::Ref<engine::GameObject>& o, bool on);

private:
    MouseOrbit* Orbit() const;
    void Click() const;
    engine::Ref<MenuManager> menu_;
    void (MenuManager::*backAction_)() = nullptr;
};

}  // namespace game
