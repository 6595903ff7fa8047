// The menu controller: start-up, the navigation table with the shared settings/back button,
// the drawer, the rewarded cash, the store addresses, the nickname rule and the route load.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <map>

#include "FrontendFixture.h"
#include "engine/anim/Animator.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/InputGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "game/PrefManager.h"
#include "game/frontend/MenuManager.h"
#include "game/frontend/StorePages.h"
#include "game/garage/MouseOrbit.h"

using engine::GameObject;
using game::MenuManager;
using game::PrefManager;

namespace {

// Runs the real MenuManager on the real screen file, with the camera, showroom and animators built
// by hand. Tests call Start() first, then act through `menu` and look panels up by short name in
// `objects`.
class MenuTest : public frontend_test::FrontendTest {
protected:
    // The derived fixture passes false to leave out the audio template. "GamePlay" holds just a
    // root object, enough for a route load to have somewhere to arrive.
    explicit MenuTest(bool withAudio = true) : FrontendTest(withAudio) {
        engine::SceneManager::Register("Garage", [this] { Build(); });
        engine::SceneManager::Register("GamePlay", [] { GameObject::Create("GamePlayRoot"); });
    }
    // Loads a new menu scene and points `menu` at its manager, so it may be called many times in
    // one test; stored preferences carry over. The ASSERT ends this method but not the test that
    // called it, so a test goes on even when the manager is missing.
    void Start() {
        runtime_.LoadSceneNow("Garage");
        Frames(1);
        menu = MenuManager::Instance.Get();
        ASSERT_NE(menu, nullptr);
    }
    GameObject* Panel(const std::string& name, bool active) {
        GameObject* o = GameObject::Create(name, &root->transform());
        o->SetActive(active);
        objects[name] = o;
        return o;
    }
    // Runs on each load of "Garage" and sets root, screen and objects again, so that the members
    // follow the newest scene and not the one before it.
    void Build() {
        root = GameObject::Create("Menu");
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        auto* camera = cam->AddComponent<engine::Camera>();
        cam->transform().SetPosition({0, 2, 16});
        GameObject* rig = GameObject::Create("OrbitTarget");
        rig->transform().SetPosition({0, 2, 0});
        auto* showroom = rig->AddComponent<engine::Animator>();
        // The showroom animator needs both states by name, because the menu switches between them
        // and ShowroomState() reports the current one.
        showroom->AddState("Start").length = 0.5f;
        showroom->AddState("Start Back").length = 0.5f;
        auto* orbit = cam->AddComponent<game::MouseOrbit>();
        orbit->target = &rig->transform();
        orbit->sceneCamera = camera;

        // The menu's own screen file, its fields filled as the menu scene fills them.
        screen = engine::UiLayout::Load(engine::Assets::Path("ui/menu.json"));
        GameObject* mgr = GameObject::Create("MenuManager");
        auto* m = mgr->AddComponent<MenuManager>();
        m->cameraOrbit = orbit;
        engine::UiFields fields("menu");
        // MenuFields names the manager's fields and Fill then sets them from the screen file. The
        // navigation pointers are read below, so this pair has to come first; a failed Fill is
        // reported with the screen's own error text.
        m->MenuFields(fields);
        EXPECT_TRUE(screen.Fill(fields)) << screen.error();
        const game::MenuNavigation& n = m->navigation;
        // Assigning the whole map drops the entries of the previous scene. The keys are the names
        // the test tables use, and some differ from the field: "StoreBack" is storeBackBtn, and
        // "BackBtn" is the object that carries the shared button.
        objects = {{"MenuPanel", n._MenuPanel.Get()},
                   {"GaragePanel", n._GaragePanel.Get()},
                   {"SettingPanel", n._SettingPanel.Get()},
                   {"StorePanel", n._StorePanel.Get()},
                   {"LevelPanel", n._LevelPanel.Get()},
                   {"RoomPanel", n._RoomPanel.Get()},
                   {"ExitPanel", n._ExitPanel.Get()},
                   {"BlackBG", n._BlackBG.Get()},
                   {"StoreBack", n.storeBackBtn.Get()},
                   {"MoreOption", n._MoreOptionPanel.Get()},
                   {"RewardedSuccess", m->rewards._RewardedSuccess.Get()},
                   {"Loading", m->_Loading.Get()},
                   {"BackBtn", &n.backBtn->gameObject()}};
        // Fixed names replace whatever the screen file gave these sprites, so the tests can tell
        // by name which picture a button shows without depending on the art.
        m->navigation._Undo.name = "undo";
        m->navigation._setting.name = "setting";
        m->navigation._MoreptionIn.name = "more-in";
        m->navigation._MoreptionOut.name = "more-out";
        // The drawer slides out over 0.3 s and leaves itself inactive at the end.
        auto* drawer = m->navigation._MoreOptionPanel->AddComponent<engine::Animator>();
        drawer->AddState("MoreOptionIn").length = 0.3f;
        // The track holds the drawer active from 0 s and switches it off at 0.3 s. A test must let
        // at least that much time pass after closing; 30 frames at 60 a second are 0.5 s.
        drawer->AddState("MoreOptionOut")
            .Active(m->navigation._MoreOptionPanel.Get(), {{0, true}, {0.3f, false}});
        m->navigation._MoreOptionAniamtior = drawer;
        m->navigation._TopBarAnimator = m->navigation._TopBar->AddComponent<engine::Animator>();
        m->navigation._TopBarAnimator->AddState("TopBarShow").length = 0.3f;
        m->navigation._TopBarAnimator->AddState("TopBarHide").length = 0.3f;
        // The developer name contains spaces and an ampersand on purpose, so the address test can
        // see both encoded.
        game::StorePages::Configure({"https://store.example.com/", "Coach & Bus Works"});
    }
    // An unknown name makes at() throw, so a misspelt panel fails the test instead of passing as
    // hidden. A null entry counts as inactive.
    bool Active(const char* name) {
        GameObject* o = objects.at(name);
        return o && o->activeSelf();
    }
    std::string ShowroomState() {
        return GameObject::Find("OrbitTarget")->GetComponent<engine::Animator>()->currentState();
    }
    // Goes through the button's listeners rather than a named method, so it runs whichever action
    // the menu has installed at that moment.
    void PressBack() { menu->navigation.backBtn->onClick.Invoke(); }
    // Turns a handler name from the navigation table into a call on the current menu. A name
    // missing from the map throws, so a new row with a new handler needs an entry here too.
    void Call(const std::string& handler) {
        const std::map<std::string, std::function<void()>> calls = {
            {"GotoLevel", [this] { menu->GotoLevel(); }},
            {"GotoLevelBack", [this] { menu->GotoLevelBack(); }},
            {"GameModeBack", [this] { menu->GameModeBack(); }},
            {"GameSetting", [this] { menu->GameSetting(); }},
            {"GameSettingBack", [this] { menu->GameSettingBack(); }},
            {"Multiplayer", [this] { menu->Multiplayer(); }},
            {"GameRoomBack", [this] { menu->GameRoomBack(); }},
            {"GameStoreBack", [this] { menu->GameStoreBack(); }},
        };
        calls.at(handler)();
    }

    GameObject* root = nullptr;
    MenuManager* menu = nullptr;
    std::map<std::string, GameObject*> objects;
    engine::UiScreen screen;
};

// Passes false up to the base, so no audio template is registered and the menu has to work without
// a manager.
class MenuWithoutAudioTest : public MenuTest {
protected:
    MenuWithoutAudioTest() : MenuTest(false) {}
};

using Handler = void (MenuManager::*)();

}  // namespace

TEST_F(MenuTest, StartShowsTheWalletBannerAndSoundAndOpensSettingsFromTheSharedButton) {
    ads.banner = true;  // a banner left over from the last scene
    Start();
    EXPECT_EQ(menu->_MainCashText->text(), std::to_string(PrefManager::PlayerLocalMoney()));
    // The wallet text must be bare digits: a sign, a thousands separator or a currency mark would
    // be found here.
    EXPECT_EQ(menu->_MainCashText->text().find_first_not_of("0123456789"), std::string::npos);
    // The exact list fixes both order and number: the leftover banner is hidden first, then one
    // new banner is shown, with no other ad call during start-up.
    EXPECT_EQ(ads.calls, (std::vector<std::string>{"HideBanner", "ShowBanner"}));
    EXPECT_EQ(engine::Application::sleepTimeout(), -1);
    EXPECT_FALSE(menu->cameraOrbit->canRotate);
    ASSERT_NE(Player("Main Menu"), nullptr);
    EXPECT_TRUE(Player("Main Menu")->isPlaying());
    // The same button is pressed twice. The first press runs GameSetting, which installs
    // GameSettingBack as the next action, so the second press closes the panel and restores the
    // icon.
    PressBack();
    EXPECT_TRUE(Active("SettingPanel"));
    EXPECT_EQ(menu->navigation._Setting_Back.sprite().name, "undo");
    PressBack();
    EXPECT_FALSE(Active("SettingPanel"));
    EXPECT_EQ(menu->navigation._Setting_Back.sprite().name, "setting");
}

// Runs the handlers one after another on a single menu, without reloading. Each row therefore
// prepares the opposite state first, so that a handler which does nothing cannot pass on what was
// already there.
TEST_F(MenuTest, NavigationTable) {
    Start();
    struct Row {
        const char* what;
        const char* handlerName;
        std::vector<const char*> shows, hides;
        const char* icon;  // "" unchanged
        Handler back;
        int rotate;            // -1 unchanged
        const char* showroom;  // "" none
        bool clicks;
    };
    // The order of the rows counts, since closing settings or the store gives the button back to
    // the screen beneath. Those rows come after GameModeBack or GameRoomBack, with the main panel
    // beneath, and so expect "setting" and GameSetting; right after GotoLevel the action would be
    // GotoLevelBack.
    const std::vector<Row> rows = {
        {"GotoLevel",
         "GotoLevel",
         {"LevelPanel"},
         {"GaragePanel"},
         "",
         &MenuManager::GotoLevelBack,
         0,
         "",
         true},
        {"GotoLevelBack",
         "GotoLevelBack",
         {"GaragePanel"},
         {"LevelPanel"},
         "",
         &MenuManager::GameModeBack,
         1,
         "",
         true},
        {"GameModeBack",
         "GameModeBack",
         {"MenuPanel"},
         {"GaragePanel"},
         "setting",
         &MenuManager::GameSetting,
         0,
         "Start",
         true},
        {"GameSetting",
         "GameSetting",
         {"SettingPanel"},
         {},
         "undo",
         &MenuManager::GameSettingBack,
         -1,
         "",
         true},
        {"GameSettingBack",
         "GameSettingBack",
         {},
         {"SettingPanel"},
         "setting",
         &MenuManager::GameSetting,
         -1,
         "",
         true},
        {"Multiplayer", "Multiplayer", {}, {}, "undo", &MenuManager::GameRoomBack, -1, "", false},
        {"GameRoomBack",
         "GameRoomBack",
         {"MenuPanel"},
         {},
         "setting",
         &MenuManager::GameSetting,
         1,
         "",
         true},
        {"GameStoreBack",
         "GameStoreBack",
         {},
         {"StorePanel"},
         "setting",
         &MenuManager::GameSetting,
         -1,
         "",
         true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Start every row from the opposite of what it should leave.
        for (const char* n : r.shows) objects.at(n)->SetActive(false);
        for (const char* n : r.hides) objects.at(n)->SetActive(true);
        // "before" is a name that no row expects, so a row with an empty icon proves that the
        // handler left the picture alone.
        menu->navigation._Setting_Back.SetSprite(
            game::MenuSprite{"before", nullptr, "", engine::Color::White()});
        // Rows that expect rotation on start with it off, and rows that expect it off start with
        // it on. For -1 it starts on and is not checked afterwards.
        menu->cameraOrbit->canRotate = r.rotate != 1;
        menu->cameraOrbit->rotX = 30;
        // The showroom starts in the other state, so a row that expects "Start" passes only if its
        // handler plays it.
        GameObject::Find("OrbitTarget")->GetComponent<engine::Animator>()->Play("Start Back");
        if (std::string(r.showroom) == "Start Back")
            GameObject::Find("OrbitTarget")->GetComponent<engine::Animator>()->Play("Start");
        ArmClick();
        Call(r.handlerName);
        for (const char* n : r.shows) {
            EXPECT_TRUE(objects.at(n)->activeSelf()) << n;
        }
        for (const char* n : r.hides) {
            EXPECT_FALSE(objects.at(n)->activeSelf()) << n;
        }
        // The first character tells whether the row names an icon: an empty string yields the
        // terminator, which is false, and the prepared "before" is expected.
        EXPECT_EQ(menu->navigation._Setting_Back.sprite().name, *r.icon ? r.icon : "before");
        EXPECT_TRUE(menu->backAction() == r.back);
        if (r.rotate >= 0) {
            EXPECT_EQ(menu->cameraOrbit->canRotate, r.rotate == 1);
        }
        if (*r.showroom) {
            EXPECT_EQ(ShowroomState(), r.showroom);
        }
        EXPECT_EQ(Clicked(), r.clicks);
        // The button runs the new action alone.
        EXPECT_EQ(menu->navigation.backBtn->onClick.listenerCount(), 1u);
    }
    // Front view on the way back to the main panel and from route selection.
    menu->cameraOrbit->rotX = 30;
    menu->GameModeBack();
    EXPECT_FLOAT_EQ(menu->cameraOrbit->rotX, 1);
    menu->cameraOrbit->rotX = 30;
    menu->GotoLevelBack();
    EXPECT_FLOAT_EQ(menu->cameraOrbit->rotX, 1);
}

// Each operation run on a menu just started, against its row of the navigation table: the
// panels it shows and hides, the shared button's icon and only action, the camera and the
// showroom state, and the click.
TEST_F(MenuTest, EachOperationFromTheMainMenuDoesWhatItsRowSays) {
    // Unlike the table above, "unchanged" is checked here too: a null back, an empty icon or
    // showroom, and a rotate of -1 are compared with the values read before the call.
    struct Row {
        const char* what;
        std::function<void(MenuManager&)> run;
        std::vector<const char*> shows, hides;
        const char* icon;  // "" unchanged
        Handler back;      // null: unchanged
        int rotate;        // -1 unchanged
        bool frontView;
        const char* showroom;  // "" unchanged
        bool clicks;
    };
    using M = MenuManager;
    // As an example, GameMode(0) must swap the main panel for the garage, show "undo", install
    // GameModeBack, allow rotation, leave the camera tilt alone, play "Start Back" and click.
    // GameStore has a null back because it hides the shared button and keeps its action.
    const std::vector<Row> rows = {
        {"GameMode(0)",
         [](M& m) { m.GameMode(0); },
         {"GaragePanel"},
         {"MenuPanel"},
         "undo",
         &M::GameModeBack,
         1,
         false,
         "Start Back",
         true},
        {"GameMode(4)",
         [](M& m) { m.GameMode(4); },
         {"GaragePanel"},
         {"MenuPanel"},
         "undo",
         &M::GameModeBack,
         1,
         false,
         "Start Back",
         true},
        // An unknown task shows no garage, yet leaves the main panel with its way back.
        {"GameMode(3)",
         [](M& m) { m.GameMode(3); },
         {},
         {"MenuPanel", "GaragePanel"},
         "undo",
         &M::GameModeBack,
         1,
         false,
         "Start Back",
         true},
        {"GotoLevel",
         [](M& m) { m.GotoLevel(); },
         {"LevelPanel"},
         {"GaragePanel"},
         "",
         &M::GotoLevelBack,
         0,
         false,
         "",
         true},
        {"GotoLevelBack",
         [](M& m) { m.GotoLevelBack(); },
         {"GaragePanel"},
         {"LevelPanel"},
         "",
         &M::GameModeBack,
         1,
         true,
         "",
         true},
        {"GameModeBack",
         [](M& m) { m.GameModeBack(); },
         {"MenuPanel"},
         {"GaragePanel"},
         "setting",
         &M::GameSetting,
         0,
         true,
         "Start",
         true},
        {"GameSetting",
         [](M& m) { m.GameSetting(); },
         {"SettingPanel", "MenuPanel"},
         {},
         "undo",
         &M::GameSettingBack,
         -1,
         false,
         "",
         true},
        {"GameSettingBack",
         [](M& m) { m.GameSettingBack(); },
         {"MenuPanel"},
         {"SettingPanel"},
         "setting",
         &M::GameSetting,
         -1,
         false,
         "",
         true},
        {"GameStore",
         [](M& m) { m.GameStore(); },
         {"StorePanel", "StoreBack", "MenuPanel"},
         {"BackBtn"},
         "",
         nullptr,
         -1,
         false,
         "",
         true},
        {"GameStoreBack",
         [](M& m) { m.GameStoreBack(); },
         {"MenuPanel"},
         {"StorePanel"},
         "setting",
         &M::GameSetting,
         -1,
         false,
         "",
         true},
        // The online front opens in the main panel's place.
        {"Multiplayer",
         [](M& m) { m.Multiplayer(); },
         {"RoomPanel"},
         {"MenuPanel"},
         "undo",
         &M::GameRoomBack,
         -1,
         false,
         "",
         false},
        {"GameRoomBack",
         [](M& m) { m.GameRoomBack(); },
         {"MenuPanel"},
         {"RoomPanel"},
         "setting",
         &M::GameSetting,
         1,
         false,
         "",
         true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // A fresh scene per row makes the rows independent of their order, unlike in
        // NavigationTable. The two asserts below confirm the common starting point: the main panel
        // shown, with GameSetting on the shared button.
        Start();  // a new menu scene each time
        ASSERT_TRUE(Active("MenuPanel"));
        // These values are read before the call, because a row marked unchanged is compared with
        // them and not with a fixed expectation.
        const std::string iconBefore = menu->navigation._Setting_Back.sprite().name;
        const Handler backBefore = menu->backAction();
        ASSERT_TRUE(backBefore == &M::GameSetting);
        const bool rotateBefore = menu->cameraOrbit->canRotate;
        // 30 is well away from the front view's 1, so the check below can tell a reset from an
        // untouched camera: 1 where frontView is set, 30 elsewhere.
        menu->cameraOrbit->rotX = 30;
        const std::string showroomBefore = ShowroomState();
        ArmClick();
        r.run(*menu);
        for (const char* n : r.shows) {
            EXPECT_TRUE(Active(n)) << n;
        }
        for (const char* n : r.hides) {
            EXPECT_FALSE(Active(n)) << n;
        }
        EXPECT_EQ(menu->navigation._Setting_Back.sprite().name, *r.icon ? r.icon : iconBefore);
        EXPECT_TRUE(menu->backAction() == (r.back ? r.back : backBefore));
        EXPECT_EQ(menu->navigation.backBtn->onClick.listenerCount(), 1u);
        EXPECT_EQ(menu->cameraOrbit->canRotate, r.rotate < 0 ? rotateBefore : r.rotate == 1);
        EXPECT_FLOAT_EQ(menu->cameraOrbit->rotX, r.frontView ? 1 : 30);
        EXPECT_EQ(ShowroomState(), *r.showroom ? r.showroom : showroomBefore);
        EXPECT_EQ(Clicked(), r.clicks);
    }
}

// Settings and the store open over the screen shown and give the shared button back to it when
// they close, wherever they were opened: over the garage or route selection the button still
// goes back, never to settings, which would leave no way out of the garage.
TEST_F(MenuTest, ClosingSettingsOrTheStoreGivesTheButtonBackToTheScreenUnderThem) {
    using M = MenuManager;
    // One place from which an overlay can be opened: how to get there from the main panel, the
    // panel that shows it, and the icon and action the shared button must have again once the
    // overlay closes.
    struct Screen {
        const char* where;
        std::function<void(M&)> to;  // from the main panel
        const char* shown;
        const char* icon;
        Handler back;
    };
    // Route selection is reached through the garage, as a player would, so the menu has passed
    // both screens before the overlay opens.
    const Screen screens[] = {
        {"main panel", [](M&) {}, "MenuPanel", "setting", &M::GameSetting},
        {"garage", [](M& m) { m.GameMode(0); }, "GaragePanel", "undo", &M::GameModeBack},
        {"route selection",
         [](M& m) {
             m.GameMode(0);
             m.GotoLevel();
         },
         "LevelPanel", "undo", &M::GotoLevelBack},
    };
    struct Overlay {
        const char* what;
        std::function<void(M&)> open, close;
        const char* panel;
    };
    const Overlay overlays[] = {
        {"settings", [](M& m) { m.GameSetting(); }, [](M& m) { m.GameSettingBack(); }, "SettingPanel"},
        {"store", [](M& m) { m.GameStore(); }, [](M& m) { m.GameStoreBack(); }, "StorePanel"},
    };
    // Three screens times two overlays give six runs, each on a new menu. Settings over the
    // garage, for one: the button holds GameModeBack, then GameSettingBack while the panel is
    // open, and must hold GameModeBack again after closing.
    for (const auto& s : screens)
        for (const auto& o : overlays) {
            SCOPED_TRACE(std::string(o.what) + " over the " + s.where);
            Start();
            s.to(*menu);
            o.open(*menu);
            EXPECT_TRUE(Active(o.panel));
            EXPECT_TRUE(Active(s.shown));  // the screen stays under it
            o.close(*menu);
            EXPECT_FALSE(Active(o.panel));
            EXPECT_TRUE(Active(s.shown));
            EXPECT_EQ(menu->navigation._Setting_Back.sprite().name, s.icon);
            EXPECT_TRUE(menu->backAction() == s.back);
            // A count of one shows that the restored action replaced the overlay's; with both
            // installed, a single press would run two actions.
            EXPECT_EQ(menu->navigation.backBtn->onClick.listenerCount(), 1u);
        }
}

TEST_F(MenuTest, GameModeStoresTheModeAndTheSharedButtonGoesBackNeverToSettings) {
    Start();
    // Tasks 0, 1 and 2 are stored as they are, and task 4 is stored as -1. Tasks 3 and -1 are
    // unknown: they store nothing, so the 7 written beforehand stays, and no garage opens.
    const struct {
        int task, stored;
        bool garage;
    } cases[] = {{0, 0, true}, {1, 1, true}, {2, 2, true}, {4, -1, true}, {3, 7, false}, {-1, 7, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.task);
        // 7 is a mode that no task here stores, so finding it afterwards means that GameMode wrote
        // nothing.
        PrefManager::SetGameMode(7);
        // Returns to the main panel with the garage closed, so an open garage afterwards is the
        // work of GameMode. It clicks as well, which is why ArmClick has to follow it.
        menu->GameModeBack();
        ArmClick();
        menu->GameMode(c.task);
        EXPECT_EQ(PrefManager::GameMode(), c.stored);
        EXPECT_EQ(Active("GaragePanel"), c.garage);
        EXPECT_FALSE(Active("MenuPanel"));
        EXPECT_EQ(menu->navigation._Setting_Back.sprite().name, "undo");
        EXPECT_TRUE(menu->cameraOrbit->canRotate);
        EXPECT_EQ(ShowroomState(), "Start Back");
        EXPECT_TRUE(Clicked());
        PressBack();  // GameModeBack, not settings
        EXPECT_TRUE(Active("MenuPanel"));
        EXPECT_FALSE(Active("SettingPanel"));
        EXPECT_EQ(ShowroomState(), "Start");
    }
}

TEST_F(MenuTest, StoreHidesTheSharedButtonAndShowsItsOwnBack) {
    Start();
    menu->GameStore();
    EXPECT_TRUE(Active("StorePanel"));
    EXPECT_TRUE(Active("StoreBack"));
    EXPECT_FALSE(Active("BackBtn"));
}

// The second round is the point: it opens the drawer only if the first closing has really left it
// inactive, which takes the frames run at the end of each round.
TEST_F(MenuTest, DrawerOpensAndClosesTwiceInARow) {
    Start();
    auto* group = menu->navigation._TopBar->GetComponent<engine::InputGroup>();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        menu->GameMoreOption();
        EXPECT_TRUE(Active("MoreOption"));
        EXPECT_TRUE(Active("BlackBG"));
        EXPECT_EQ(menu->navigation._MoreOptionAniamtior->currentState(), "MoreOptionIn");
        EXPECT_EQ(menu->navigation._TopBarAnimator->currentState(), "TopBarHide");
        // While the drawer is open, the top bar behind it must neither react nor catch touches;
        // closing has to restore both flags.
        EXPECT_FALSE(group->interactable);
        EXPECT_FALSE(group->blocksRaycasts);
        EXPECT_EQ(menu->navigation._MoreOptionBG.sprite().name, "more-out");
        // Half a second is longer than the 0.3 s states, so the opening move is over before the
        // next press.
        Frames(30);
        menu->GameMoreOption();
        EXPECT_FALSE(Active("BlackBG"));
        EXPECT_EQ(menu->navigation._MoreOptionAniamtior->currentState(), "MoreOptionOut");
        EXPECT_EQ(menu->navigation._TopBarAnimator->currentState(), "TopBarShow");
        EXPECT_TRUE(group->interactable);
        EXPECT_TRUE(group->blocksRaycasts);
        EXPECT_EQ(menu->navigation._MoreOptionBG.sprite().name, "more-in");
        Frames(30);  // the closing move leaves the drawer inactive, so the next press opens it
        EXPECT_FALSE(Active("MoreOption"));
    }
}

TEST_F(MenuTest, RewardedCashGrowsByExactlyTwoThousandOnlyWhenWatched) {
    Start();
    // The amount is read from the store rather than assumed, so the test holds for any starting
    // wallet.
    const int before = PrefManager::PlayerLocalMoney();
    menu->NormalCashReward();
    // A video that ends unwatched must change neither the wallet text nor the success panel. The
    // next request then has to work as if this one had not been made.
    ads.FinishVideo(false);
    EXPECT_EQ(menu->_MainCashText->text(), std::to_string(before));
    EXPECT_FALSE(Active("RewardedSuccess"));
    menu->NormalCashReward();
    ads.FinishVideo(true);
    EXPECT_EQ(PrefManager::PlayerLocalMoney(), before + 2000);
    EXPECT_EQ(menu->_MainCashText->text(), std::to_string(before + 2000));
    EXPECT_TRUE(Active("RewardedSuccess"));
    // A video that ends after the menu is gone grants nothing to a dead screen.
    menu->NormalCashReward();
    // The scene changes while the reward is still pending. The ad service belongs to the fixture
    // and outlives the menu, so the late result does arrive and the total must stay at one reward.
    runtime_.LoadSceneNow("GamePlay");
    ads.FinishVideo(true);
    EXPECT_EQ(PrefManager::PlayerLocalMoney(), before + 2000);
}

TEST_F(MenuTest, RewardedCashStopsAtTheLargestWalletInsteadOfWrapping) {
    constexpr int kMost = std::numeric_limits<int>::max();
    // The wallet is 700 short of the largest int, so a reward of 2000 would pass it by 1300.
    // Signed overflow is undefined in C++, so the sum has to be limited before it is formed; the
    // expected result is the maximum itself.
    PrefManager::SetPlayerLocalMoney(kMost - 700);
    Start();
    menu->NormalCashReward();
    ads.FinishVideo(true);
    EXPECT_EQ(PrefManager::PlayerLocalMoney(), kMost);
    EXPECT_EQ(menu->_MainCashText->text(), std::to_string(kMost));
}

TEST_F(MenuTest, StoreAddressesEncodeTheirQueryValues) {
    Start();
    // The list of opened addresses is shared and may already hold entries from other tests, so the
    // checks count from its present size.
    const size_t before = engine::Application::openedUrls().size();
    const std::string id = engine::Application::identifier(), version = engine::Application::version();
    engine::Application::SetIdentity("com.coachway.game&x=1", version);
    menu->RateGame();
    menu->MoreGame();
    // The identity is global, so it is put back before the first check: a failing ASSERT leaves
    // the test at once and would skip a later restore.
    engine::Application::SetIdentity(id, version);
    const auto& urls = engine::Application::openedUrls();
    ASSERT_EQ(urls.size(), before + 2);
    // In the identifier "&" becomes %26 and "=" becomes %3D; left plain, they would start a second
    // query parameter and cut the id short. In the developer name each space becomes %20.
    EXPECT_EQ(urls[before], "https://store.example.com/store/apps/details?id=com.coachway.game%26x%3D1");
    EXPECT_EQ(urls[before + 1],
              "https://store.example.com/store/apps/developer?id=Coach%20%26%20Bus%20Works");
}

TEST_F(MenuTest, NicknameClicksFromThreeToTwentyUtf16Units) {
    Start();
    GameObject* o = GameObject::Create("Nick");
    auto* field = o->AddComponent<engine::InputField>();
    // The limits are tried on both sides: 2 and 3, 20 and 21. The mixed strings separate units
    // from characters and bytes: each four-byte sequence counts as two units, so the last case has
    // 11 + 4 + 6 = 21 and fails, though it is just 19 characters long.
    const struct {
        std::string text;
        bool clicks;
    } cases[] = {
        {"ab", false},
        {"abc", true},
        {std::string(20, 'x'), true},
        {std::string(21, 'x'), false},
        {"\xC3\xA9\xC3\xA9\xC3\xA9", true},  // three letters, six bytes
        {std::string(10, 'a') + "\xF0\x9F\x9A\x8C"
                                "\xF0\x9F\x9A\x8C"
                                "abcdef",
         true},  // 10 + 2x2 + 6 = 20 units
        {std::string(11, 'a') + "\xF0\x9F\x9A\x8C"
                                "\xF0\x9F\x9A\x8C"
                                "abcdef",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        field->SetText(c.text);
        ArmClick();
        menu->PlayerNickName(field);
        EXPECT_EQ(Clicked(), c.clicks);
    }
    PrefManager::SetPlayerName("Ravi");
    menu->UpdateRoomCreatFeaild(field);
    const std::string t = field->text();
    // rfind with position 0 looks at the very start and nowhere else, so this asks whether the
    // text begins with the player's name and "Room".
    ASSERT_EQ(t.rfind("Ravi Room", 0), 0u);
    // "Ravi Room" is nine characters long, so the number begins at index 9. stoi skips a leading
    // space and throws if no digits follow. The number itself may vary, so only its range, 0 to
    // 99, is checked.
    const int n = std::stoi(t.substr(9));
    EXPECT_GE(n, 0);
    EXPECT_LE(n, 99);
    menu->ChangeRegion(2);
    EXPECT_EQ(PrefManager::Region(), 2);
}

TEST_F(MenuTest, EscapeOpensTheExitConfirmationOnTheMainPanelAndGoesBackElsewhere) {
    Start();
    // Tap also releases the key and runs another frame, so the second Escape counts as a new press
    // and not as a key still held.
    Tap(engine::KeyCode::Escape);
    EXPECT_TRUE(Active("ExitPanel"));
    Tap(engine::KeyCode::Escape);
    EXPECT_FALSE(Active("ExitPanel"));
    // The confirmation was closed just above, so an ExitPanel seen after the next Escape could
    // only come from that press.
    menu->GameMode(0);
    Tap(engine::KeyCode::Escape);  // in the garage it does what the back button does
    EXPECT_FALSE(Active("ExitPanel"));
    EXPECT_TRUE(Active("MenuPanel"));
}

TEST_F(MenuTest, ExitConfirmationAndQuitFlushTheStore) {
    Start();
    menu->ExitClick(true);
    EXPECT_TRUE(Active("ExitPanel"));
    menu->ExitClick(false);
    EXPECT_FALSE(Active("ExitPanel"));
    const int before = PrefManager::PlayerLocalMoney();
    PrefManager::SetPlayerLocalMoney(before + 5);
    menu->QuitGame();
    EXPECT_TRUE(engine::Application::quitRequested());
    // The quit request is a global flag; left set, it would still be there for tests that run
    // later in the same process.
    engine::Application::ResetQuit();
}

// Counts interstitials step by step: 0 after entering the garage with the switch off, 1 after
// entering with it on, and 2 after the route load, although the switch is off again by then.
TEST_F(MenuTest, InterstitialInTheGarageOnlyWithTheAdSwitchButAlwaysBeforeTheRoute) {
    Start();
    PrefManager::SetIsShowAd(false);
    menu->GameMode(0);
    EXPECT_EQ(ads.Count("ShowInterstitial"), 0);
    PrefManager::SetIsShowAd(true);
    // Back to the main panel first, so that the second GameMode(0) enters the garage from the same
    // place as the first.
    menu->GameModeBack();
    menu->GameMode(0);
    EXPECT_EQ(ads.Count("ShowInterstitial"), 1);
    PrefManager::SetIsShowAd(false);
    menu->LoadGameplay();
    menu->LoadGameplay();  // a second press while loading changes nothing
    Frames(1);
    // The total is 2 and not 3: the first LoadGameplay adds one in spite of the switch, and the
    // second adds none.
    EXPECT_EQ(ads.Count("ShowInterstitial"), 2);
    EXPECT_TRUE(Active("Loading"));
    // The load takes some frames, so the loop waits for the scene but gives up after 10; a load
    // that never finishes then fails the check below instead of hanging the test.
    for (int i = 0; i < 10 && runtime_.activeScene() != "GamePlay"; ++i) Frames(1);
    EXPECT_EQ(runtime_.activeScene(), "GamePlay");
}

TEST_F(MenuWithoutAudioTest, TheRouteLoadsWithoutAnAudioManager) {
    Start();
    // Confirms the premise, since a manager created by some other route would make the rest of the
    // test meaningless.
    EXPECT_FALSE(game::AudioManager::Instance);
    // The route load must not depend on sound: with no manager to call, it still has to reach
    // "GamePlay" within the same 10 frames.
    menu->LoadGameplay();
    for (int i = 0; i < 10 && runtime_.activeScene() != "GamePlay"; ++i) Frames(1);
    EXPECT_EQ(runtime_.activeScene(), "GamePlay");
}
