// The menu's top-bar navigation: which panel is shown (main, garage, route selection,
// settings, store, the online front), the more-options drawer, the exit confirmation, and the
// top bar's one shared button, which opens settings on the main panel and goes back everywhere
// else. The panels open and close on a stack: the main panel is its base, the garage, route
// selection and online panels take each other's place on it, settings and the store open over
// what is shown. Each entry keeps the button's icon and only action while it is on top, so
// closing settings or the store gives the button back to the screen under them. The menu
// controller's navigation operations forward here.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/ScreenStack.h"
#include "game/frontend/MenuSprite.h"

namespace engine {
class Animator;
class Button;
class GameObject;
class InputField;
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
    // Its entries, which the room's handlers read.
    engine::Ref<engine::InputField> nickName, roomName;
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

    // The main panel the base of the stack, the settings its button's action (menu start).
    void Start();
    // Makes `action` the shared button's only click action, and `icon` its icon, for the screen
    // on top (the screens below the garage change them in the garage's place).
    void SetBackAction(void (MenuManager::*action)());
    void SetBackIcon(const MenuSprite& icon);
    void (MenuManager::*backAction() const)() { return backAction_; }

    static void Show(const engine::Ref<engine::GameObject>& o, bool on);

private:
    using Action = void (MenuManager::*)();
    // What the shared button shows and does while an entry is on top of the stack.
    struct TopBar {
        MenuSprite icon;
        Action action = nullptr;
    };
    // `to` takes the top's place (`from` is the panel it replaces, hidden in any case).
    void Replace(const engine::Ref<engine::GameObject>& from, engine::GameObject* to, TopBar bar);
    // `panel` opens over what is shown; Close takes it off again.
    void Open(const engine::Ref<engine::GameObject>& panel, TopBar bar);
    void Close(const engine::Ref<engine::GameObject>& panel);
    // The button as the top entry has it.
    void ShowTopBar();
    void SetAction(Action action);
    TopBar Current() const { return {_Setting_Back.sprite(), backAction_}; }
    MouseOrbit* Orbit() const;
    void Click() const;
    engine::Ref<MenuManager> menu_;
    engine::ScreenStack panels_;
    Action backAction_ = nullptr;
};

}  // namespace game
