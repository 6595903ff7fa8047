/*
 * Moves the menu between its panels and keeps the top bar's shared button in step with them. A
 * navigation method hands a panel and a TopBar to Replace or Open, which change the stack first
 * and then let ShowTopBar copy the new top entry onto the button. A click on the button runs a
 * MenuManager operation, and those for these panels forward back here. The drawer and the exit
 * confirmation stay off the stack, so they leave the button's entry alone. Fields has to fill the
 * widgets before Start puts the main panel on the stack.
 */
#include "game/frontend/MenuNavigation.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/InputGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFields.h"
#include "game/PrefManager.h"
#include "game/frontend/MenuManager.h"
#include "game/garage/MouseOrbit.h"

namespace game {

namespace {
// The icon label of a button (its "Icon" child), for the sprite the button shows.
engine::UiFields::Filler IconOf(SpriteImage& slot) {
    // The filler keeps a reference to `slot`, so the SpriteImage must outlive it. A button without
    // an "Icon" child, or whose child has no Text, leaves the glyph null and reports why.
    return [&slot](engine::GameObject& button, std::string* why) {
        engine::Transform* icon = button.transform().Find("Icon");
        slot.glyph = icon ? icon->gameObject().GetComponent<engine::Text>() : nullptr;
        if (!slot.glyph) *why = "no icon label (\"Icon\") on the button";
        return slot.glyph != nullptr;
    };
}
}  // namespace

void MenuNavigation::Fields(engine::UiFields& f) {
    f.Add("_TopBar", "TopBar", _TopBar);
    f.Add("_MenuPanel", "MenuPanel", _MenuPanel);
    f.Add("_GaragePanel", "GaragePanel", _GaragePanel);
    f.Add("_LevelPanel", "LevelPanel", _LevelPanel);
    f.Add("_SettingPanel", "SettingPanel", _SettingPanel);
    f.Add("_StorePanel", "StorePanel", _StorePanel);
    f.Add("_RoomPanel", "RoomPanel", _RoomPanel);
    f.Add("nickName", "NickName", nickName);
    f.Add("roomName", "RoomName", roomName);
    f.Add("_MoreOptionPanel", "MoreOptionPanel", _MoreOptionPanel);
    f.Add("_BlackBG", "BlackBG", _BlackBG);
    f.Add("_ExitPanel", "ExitPanel", _ExitPanel);
    f.Add("storeBackBtn", "StoreBackBtn", storeBackBtn);
    f.Add("backBtn", "BackBtn", backBtn);
    f.Declare("_Setting_Back", "BackBtn", IconOf(_Setting_Back));
    f.Declare("_MoreOptionBG", "MoreBtn", IconOf(_MoreOptionBG));
}

void MenuNavigation::Show(const engine::Ref<engine::GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}

MouseOrbit* MenuNavigation::Orbit() const {
    MenuManager* m = menu_.Get();
    return m ? m->cameraOrbit.Get() : nullptr;
}

void MenuNavigation::Click() const {
    if (MenuManager* m = menu_.Get()) m->Click();
}

// The action is remembered even without a button, so backAction() still answers. Old listeners go
// first, otherwise one click would run the previous screen's action too.
void MenuNavigation::SetAction(Action action) {
    backAction_ = action;
    if (!backBtn) return;
    backBtn->onClick.RemoveAllListeners();
    // The listener holds its own reference to the menu and looks it up at the click, so a click
    // after the menu has gone does nothing.
    engine::Ref<MenuManager> menu = menu_;
    backBtn->onClick.AddListener([menu, action] {
        if (MenuManager* m = menu.Get()) (m->*action)();
    });
}

void MenuNavigation::SetBackAction(Action action) {
    // The top entry is changed along with the button. Otherwise, closing a panel opened over this
    // screen would bring back the entry's old action.
    if (TopBar* bar = panels_.topState<TopBar>()) bar->action = action;
    SetAction(action);
}

void MenuNavigation::SetBackIcon(const MenuSprite& icon) {
    if (TopBar* bar = panels_.topState<TopBar>()) bar->icon = icon;
    _Setting_Back.SetSprite(icon);
}

// Sprites compare by name only, so two that share a name count as the same icon and the second is
// not drawn.
void MenuNavigation::ShowTopBar() {
    const TopBar* bar = panels_.topState<TopBar>();
    if (!bar) return;
    // What the button has already is left as it is (the authored icon included).
    if (!(bar->icon == _Setting_Back.sprite())) _Setting_Back.SetSprite(bar->icon);
    if (bar->action != backAction_) SetAction(bar->action);
}

void MenuNavigation::Replace(const engine::Ref<engine::GameObject>& from, engine::GameObject* to,
                             TopBar bar) {
    panels_.Replace(to, std::move(bar));
    // `from` is hidden here whatever the stack did with it, except when it is also the panel just
    // shown. A null `to` still hides it.
    if (from.Get() != to) Show(from, false);
    ShowTopBar();
}

void MenuNavigation::Open(const engine::Ref<engine::GameObject>& panel, TopBar bar) {
    panels_.Show(panel.Get(), true, std::move(bar));
    ShowTopBar();
}

void MenuNavigation::Close(const engine::Ref<engine::GameObject>& panel) {
    panels_.Hide(panel.Get());
    ShowTopBar();
}

void MenuNavigation::Start() {
    // The authored icon is already the settings one: only the action is set.
    panels_.Replace(_MenuPanel.Get(), TopBar{_setting, &MenuManager::GameSetting});
    // ShowTopBar is not used here: until a sprite has been set, the current one has an empty name,
    // so it would differ from `_setting` and the authored icon would be replaced.
    SetAction(&MenuManager::GameSetting);
}

void MenuNavigation::GameMode(int task) {
    // 99 only marks an unknown task and is not stored. Tasks 0, 1 and 2 are stored as they are and
    // 4 as -1; 3 gives 99, so the mode stored before stays.
    const int stored = task == 0 ? 0 : task == 1 ? 1 : task == 2 ? 2 : task == 4 ? -1 : 99;
    if (stored != 99) PrefManager::SetGameMode(stored);
    // An unknown task shows no garage: an empty entry takes the main panel's place, and the
    // way back still brings the main panel back.
    Replace(_MenuPanel, stored != 99 ? _GaragePanel.Get() : nullptr, {_Undo, &MenuManager::GameModeBack});
    if (MouseOrbit* orbit = Orbit()) orbit->canRotate = true;
    if (MenuManager* m = menu_.Get()) {
        m->PlayShowroom("Start Back");
        m->Click();
        m->ShowInterstitialCheck();
    }
}

void MenuNavigation::GotoLevel() {
    // The entry takes a copy of the icon now showing, so only the button's action changes on the
    // way to route selection.
    Replace(_GaragePanel, _LevelPanel.Get(), {_Setting_Back.sprite(), &MenuManager::GotoLevelBack});
    if (MouseOrbit* orbit = Orbit()) orbit->canRotate = false;
    Click();
}

void MenuNavigation::GotoLevelBack() {
    // The action returns to GameModeBack, so the next click leads from the garage to the main
    // panel instead of repeating this step.
    Replace(_LevelPanel, _GaragePanel.Get(), {_Setting_Back.sprite(), &MenuManager::GameModeBack});
    if (MouseOrbit* orbit = Orbit()) {
        orbit->canRotate = true;
        orbit->FrontView();
    }
    Click();
}

void MenuNavigation::GameModeBack() {
    Replace(_GaragePanel, _MenuPanel.Get(), {_setting, &MenuManager::GameSetting});
    if (MouseOrbit* orbit = Orbit()) {
        // The front view is still reached with the orbit off: canRotate stops the input, while the
        // camera's glide in LateUpdate goes on.
        orbit->FrontView();
        orbit->canRotate = false;
    }
    if (MenuManager* m = menu_.Get()) m->PlayShowroom("Start");
    Click();
}

void MenuNavigation::GameSetting() {
    Open(_SettingPanel, {_Undo, &MenuManager::GameSettingBack});
    Click();
}

void MenuNavigation::GameSettingBack() {
    // No icon or action is passed: the entry uncovered by the close still holds its own, and
    // ShowTopBar puts them back.
    Close(_SettingPanel);
    Click();
}

void MenuNavigation::GameStore() {
    // The store has its own back control: the shared button keeps what it had, hidden.
    Open(_StorePanel, Current());
    Show(storeBackBtn, true);
    if (backBtn) backBtn->gameObject().SetActive(false);
    Click();
}

void MenuNavigation::GameStoreBack() {
    Close(_StorePanel);
    Click();
}

void MenuNavigation::Multiplayer() {
    Replace(_MenuPanel, _RoomPanel.Get(), {_Undo, &MenuManager::GameRoomBack});
}

void MenuNavigation::GameRoomBack() {
    Replace(_RoomPanel, _MenuPanel.Get(), {_setting, &MenuManager::GameSetting});
    if (MouseOrbit* orbit = Orbit()) orbit->canRotate = true;
    Click();
}

void MenuNavigation::GameMoreOption() {
    auto* group = _TopBar ? _TopBar->GetComponent<engine::InputGroup>() : nullptr;
    // The panel's active flag decides the direction, and no separate open flag is kept. Without a
    // panel the opening branch runs.
    if (_MoreOptionPanel && _MoreOptionPanel->activeSelf()) {
        Show(_BlackBG, false);
        if (_MoreOptionAniamtior) _MoreOptionAniamtior->Play("MoreOptionOut");
        if (_TopBarAnimator) _TopBarAnimator->Play("TopBarShow");
        if (group) {
            group->interactable = true;
            group->blocksRaycasts = true;
        }
        _MoreOptionBG.SetSprite(_MoreptionIn);
    } else {
        Show(_MoreOptionPanel, true);
        Show(_BlackBG, true);
        if (_MoreOptionAniamtior) _MoreOptionAniamtior->Play("MoreOptionIn");
        if (_TopBarAnimator) _TopBarAnimator->Play("TopBarHide");
        if (group) {
            // While the drawer is out the top bar's group is switched off; the closing branch sets
            // both flags back.
            group->interactable = false;
            group->blocksRaycasts = false;
        }
        _MoreOptionBG.SetSprite(_MoreptionOut);
    }
    Click();
}

void MenuNavigation::ExitClick(bool isExit) {
    // One handler serves both ways: true shows the confirmation, false hides it, and the panel
    // underneath stays as it was.
    Show(_ExitPanel, isExit);
    Click();
}

}  // namespace game
