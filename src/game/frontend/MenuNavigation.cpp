#include "game/frontend/MenuNavigation.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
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

void MenuNavigation::SetBackAction(void (MenuManager::*action)()) {
    backAction_ = action;
    if (!backBtn) return;
    backBtn->onClick.RemoveAllListeners();
    engine::Ref<MenuManager> menu = menu_;
    backBtn->onClick.AddListener([menu, action] {
        if (MenuManager* m = menu.Get()) (m->*action)();
    });
}

void MenuNavigation::GameMode(int task) {
    const int stored = task == 0 ? 0 : task == 1 ? 1 : task == 2 ? 2 : task == 4 ? -1 : 99;
    if (stored != 99) {
        PrefManager::SetGameMode(stored);
        Show(_GaragePanel, true);
    }
    Show(_MenuPanel, false);
    _Setting_Back.SetSprite(_Undo);
    SetBackAction(&MenuManager::GameModeBack);
    if (MouseOrbit* orbit = Orbit()) orbit->canRotate = true;
    if (MenuManager* m = menu_.Get()) {
        m->PlayShowroom("Start Back");
        m->Click();
        m->ShowInterstitialCheck();
    }
}

void MenuNavigation::GotoLevel() {
    Show(_LevelPanel, true);
    Show(_GaragePanel, false);
    SetBackAction(&MenuManager::GotoLevelBack);
    if (MouseOrbit* orbit = Orbit()) orbit->canRotate = false;
    Click();
}

void MenuNavigation::GotoLevelBack() {
    Show(_GaragePanel, true);
    Show(_LevelPanel, false);
    SetBackAction(&MenuManager::GameModeBack);
    if (MouseOrbit* orbit = Orbit()) {
        orbit->canRotate = true;
        orbit->FrontView();
    }
    Click();
}

void MenuNavigation::GameModeBack() {
    Show(_MenuPanel, true);
    Show(_GaragePanel, false);
    _Setting_Back.SetSprite(_setting);
    SetBackAction(&MenuManager::GameSetting);
    if (MouseOrbit* orbit = Orbit()) {
        orbit->FrontView();
        orbit->canRotate = false;
    }
    if (MenuManager* m = menu_.Get()) m->PlayShowroom("Start");
    Click();
}

void MenuNavigation::GameSetting() {
    Show(_SettingPanel, true);
    _Setting_Back.SetSprite(_Undo);
    SetBackAction(&MenuManager::GameSettingBack);
    Click();
}

void MenuNavigation::GameSettingBack() {
    Show(_SettingPanel, false);
    _Setting_Back.SetSprite(_setting);
    SetBackAction(&MenuManager::GameSetting);
    Click();
}

void MenuNavigation::GameStore() {
    Show(_StorePanel, true);
    Show(storeBackBtn, true);
    if (backBtn) backBtn->gameObject().SetActive(false);
    Click();
}

void MenuNavigation::GameStoreBack() {
    Show(_StorePanel, false);
    _Setting_Back.SetSprite(_setting);
    SetBackAction(&MenuManager::GameSetting);
    Click();
}

void MenuNavigation::Multiplayer() {
    Show(_RoomPanel, true);
    Show(_MenuPanel, false);
    _Setting_Back.SetSprite(_Undo);
    SetBackAction(&MenuManager::GameRoomBack);
}

void MenuNavigation::GameRoomBack() {
    Show(_RoomPanel, false);
    Show(_MenuPanel, true);
    _Setting_Back.SetSprite(_setting);
    SetBackAction(&MenuManager::GameSetting);
    if (MouseOrbit* orbit = Orbit()) orbit->canRotate = true;
    Click();
}

void MenuNavigation::GameMoreOption() {
    auto* group = _TopBar ? _TopBar->GetComponent<engine::InputGroup>() : nullptr;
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
            group->interactable = false;
            group->blocksRaycasts = false;
        }
        _MoreOptionBG.SetSprite(_MoreptionOut);
    }
    Click();
}

void MenuNavigation::ExitClick(bool isExit) {
    Show(_ExitPanel, isExit);
    Click();
}

}  // namespace game
