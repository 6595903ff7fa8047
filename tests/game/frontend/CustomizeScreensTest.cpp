// The customization screens on the menu controller: the tree of screens under the garage walked
// down to every leaf and back up through the shared button, the value labels, screens that open
// on what the bus wears and store nothing until touched, the window tint's transparency, the
// smoke preview, the vinyl and suspension controls that store nothing, and a menu with no live
// bus.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "FrontendFixture.h"
#include "engine/anim/Animator.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "game/PrefManager.h"
#include "game/frontend/MenuManager.h"
#include "game/garage/CustomizationHooks.h"
#include "game/garage/MouseOrbit.h"
#include "game/garage/VehicleCustomization.h"
#include "game/garage/VehicleGarage.h"
#include "services/colorpicker/ColorPicker.h"
#include "support/LogCapture.h"
#include "vehicle/VehicleController.h"

using engine::Color;
using engine::GameObject;
using game::MenuManager;
using game::MouseOrbit;
using game::PaintType;
using game::PrefManager;

namespace {

// The vehicle number given to the shown bus, and so the one under which its stored choices are
// looked up throughout.
constexpr int kVid = 2;
using Handler = void (MenuManager::*)();

// Builds a small garage scene around a real MenuManager and the real layout files, then enters the
// garage, so each test starts at the GaragePanel level with one live bus. The base class supplies
// the runtime, the frame stepping, the click probe and the ads recorder.
class CustomizeTest : public frontend_test::FrontendTest {
protected:
    // The order matters: the scene is registered before it is loaded, loading runs Build, and two
    // frames pass before the menu is taken from its Instance and sent into the garage.
    CustomizeTest() {
        game::InstallCustomizationHooks();  // the picker paints the live bus
        engine::SceneManager::Register("Garage", [this] { Build(); });
        runtime_.LoadSceneNow("Garage");
        Frames(2);
        menu = MenuManager::Instance.Get();
        menu->GameMode(4);  // into the garage
    }

    GameObject* Panel(const std::string& name, bool active = false) {
        GameObject* o = GameObject::Create(name, &root->transform());
        o->SetActive(active);
        panels[name] = o;
        return o;
    }
    engine::Text* Label(const char* name) {
        return GameObject::Create(name, &root->transform())->AddComponent<engine::Text>();
    }
    engine::Slider* Slider(const char* name, float min, float max, float value) {
        auto* s = GameObject::Create(name, &root->transform())->AddComponent<engine::Slider>();
        s->SetRange(min, max);
        s->SetValueWithoutNotify(value);
        return s;
    }

    // Runs as the scene loads. The objects belong to the scene; the fixture's raw pointers to them
    // are for looking at and must not be used after an object is destroyed.
    void Build() {
        root = GameObject::Create("Menu");
        GameObject* cam = GameObject::Create("Main Camera");
        cam->transform().SetPosition({0, 2, 16});
        GameObject* rig = GameObject::Create("OrbitTarget");
        rig->transform().SetPosition({0, 2, 0});
        // States are played by name, so these spellings, "Orginal" and "cliperpaint" among them,
        // have to match what the menu plays and what the rows of Changes expect.
        auto* moves = rig->AddComponent<engine::Animator>();
        for (const char* s : {"Start", "Start Back", "Customise", "Orginal", "changewheel", "changewheelback",
                              "spoiler", "spoilerback", "smoke", "paint", "paint back", "cliperpaint"})
            moves->AddState(s).length = 0.5f;
        auto* orbit = cam->AddComponent<MouseOrbit>();
        orbit->target = &rig->transform();
        orbit->sceneCamera = cam->AddComponent<engine::Camera>();

        // The shown bus: its customization with a smoke preview, and the driving package.
        GameObject* bus = GameObject::Create("ShowroomBus");
        custom = bus->AddComponent<game::VehicleCustomization>();
        custom->VehicleId = kVid;
        auto box = engine::Mesh::Box({1, 1, 1});
        custom->vehicleMaterials.push_back(
            {0,
             GameObject::Create("Body", &bus->transform())->AddComponent<engine::MeshRenderer>(box, body)});
        // The materials are shared with the fixture's members, so a test can read tint, rim,
        // caliper or slip directly to see what a menu call did to the bus.
        custom->WindowTintMat = tint;
        custom->TyreMat = rim;
        custom->CliperMat = caliper;
        custom->ringMat = ring;
        custom->wheelSlip = slip;
        // Three variants, so the valid spoiler indices are 0 to 2. A later test stores 7 to get
        // one that fits none.
        for (int i = 0; i < 3; ++i) {
            GameObject* s = GameObject::Create("Spoiler" + std::to_string(i), &bus->transform());
            custom->Spoiler.emplace_back(s);
        }
        GameObject* smoke = GameObject::Create("WheelSmokes", &bus->transform());
        smoke->AddComponent<engine::MeshRenderer>(box, ring);
        // Starts hidden, so that finding it active later proves that the smoke screen switched it
        // on.
        smoke->SetActive(false);
        custom->wheelSmokes = smoke;
        auto* controller = bus->AddComponent<vehicle::VehicleController>();
        controller->autoStartEngine = false;
        // Four wheels are needed because the camber test reads wheel 0 and wheel 3, one from each
        // end of the bus.
        controller->wheels.resize(4);

        GameObject* mgr = GameObject::Create("MenuManager");
        auto* m = mgr->AddComponent<MenuManager>();
        mgr->AddComponent<game::VehicleGarage>()->carObj = bus;
        m->cameraOrbit = orbit;
        // The menu's and the customization screens' own files, their fields filled as the menu
        // scene fills them; the sliders get the ranges and values the scene would give them.
        services::ColorPicker::RegisterKind();
        // The picker's kind is registered before the layouts load, so that a layout naming it can
        // be built. Both screens are stored in members and so live as long as the fixture.
        menuScreen = engine::UiLayout::Load(engine::Assets::Path("ui/menu.json"));
        customizeScreen = engine::UiLayout::Load(engine::Assets::Path("ui/customize.json"));
        // The manager lists its own fields in these two objects, and Fill then points them at the
        // loaded widgets. Until both calls have succeeded, the handles read below are not set.
        engine::UiFields menuFields("menu"), customizeFields("menu");
        m->MenuFields(menuFields);
        m->CustomizeFields(customizeFields);
        EXPECT_TRUE(menuScreen.Fill(menuFields)) << menuScreen.error();
        EXPECT_TRUE(customizeScreen.Fill(customizeFields)) << customizeScreen.error();
        const game::CustomizeScreens& c = m->screens;
        // Maps the names used in the rows of Changes to the filled panels, so it can be made only
        // after Fill.
        panels = {{"GaragePanel", m->navigation._GaragePanel.Get()},
                  {"UpgradePanel", c._UpgradePanel.Get()},
                  {"CustomizePanel", c._CustomizePanel.Get()},
                  {"ChangePaintPanel", c._ChangePaintPanel.Get()},
                  {"ChangeRimPanel", c._ChangeRimPanel.Get()},
                  {"ChangeSuspensionPanel", c._ChangeSuspensionPanel.Get()},
                  {"BodyPaintPanel", c._BodyPaintPanel.Get()},
                  {"VinylsPaintPanel", c._VinylsPaintPanel.Get()},
                  {"SpoilerPanel", c._SpoilerPanel.Get()}};
        // Puts the panels in a known state, whatever the layout files say, with the main menu
        // showing as it would before the garage is entered.
        for (const auto& [name, o] : panels) o->SetActive(false);
        m->navigation._MenuPanel->SetActive(true);
        // The two icons get distinct names because the test tells by name which one the button is
        // showing.
        m->navigation._Undo.name = "undo";
        m->navigation._setting.name = "setting";
        // The canvas is switched off both as a component and as an object, since CanvasOn asks for
        // both. A menu call that restored just one of them would be caught.
        m->screens._ColorCanvas->SetEnabled(false);
        m->screens._ColorCanvas->gameObject().SetActive(false);
        // Sets a slider without raising its event, so building the scene neither runs a menu
        // handler nor stores a value for the bus.
        auto range = [](engine::Slider* s, float min, float max, float value) {
            s->SetRange(min, max);
            s->SetValueWithoutNotify(value);
        };
        range(c._glossinessSlider.Get(), 0, 1, 1);
        range(c._matlicSlider.Get(), 0, 1, 0);
        // This slider and the wheel size slider hold indices, hence whole numbers. The labels
        // count from one: position 3 of this one reads "04".
        range(c._ChangeWheelSlider.Get(), 0, 3, 0);
        c._ChangeWheelSlider->SetWholeNumbers(true);
        range(c._WheelSizeSlider.Get(), 0, 7, 6);
        c._WheelSizeSlider->SetWholeNumbers(true);
        // Camber runs over -2 to 2 and its label shows the share of 2, so 1 reads as 50 percent
        // and -0.2 as -10.
        range(c._CamberSlider.Get(), -2, 2, 0);
        range(c._HeightSlider.Get(), 0, 1, 0.5f);
    }

    bool CanvasOn() const {
        return menu->screens._ColorCanvas->enabled() && menu->screens._ColorCanvas->gameObject().activeSelf();
    }
    // Looks the rig up by name on each call and gives the animation state it is in, which tells
    // which camera move a menu call started.
    std::string RigState() {
        return GameObject::Find("OrbitTarget")->GetComponent<engine::Animator>()->currentState();
    }

    GameObject* root = nullptr;
    MenuManager* menu = nullptr;
    game::VehicleCustomization* custom = nullptr;
    // Filled in Build from the menu's own fields. Tests use at(), so a misspelt panel name throws
    // instead of adding an empty entry.
    std::map<std::string, GameObject*> panels;
    engine::UiScreen menuScreen, customizeScreen;
    std::shared_ptr<engine::Material> body =
        std::make_shared<engine::Material>("Body", Color(0.9f, 0.7f, 0.1f));
    // The alpha of 0.7 is the glass's own opacity, which the window tint tests expect to find on
    // the slider as long as no tint has been chosen.
    std::shared_ptr<engine::Material> tint =
        std::make_shared<engine::Material>("Tint", Color(0.1f, 0.2f, 0.3f, 0.7f));
    std::shared_ptr<engine::Material> rim = std::make_shared<engine::Material>("Rim");
    std::shared_ptr<engine::Material> caliper = std::make_shared<engine::Material>("Caliper");
    std::shared_ptr<engine::Material> ring = std::make_shared<engine::Material>("Ring");
    std::shared_ptr<engine::Material> slip = std::make_shared<engine::Material>("Slip");
};

// What one screen change does.
struct Change {
    const char* name;
    Handler op;
    std::vector<const char*> on, off;
    Handler back;
    const char* rig;  // "" plays nothing
    float yaw;        // the preset view's yaw; 0: no view
    int orbit;        // -1 unchanged
    int canvas;       // -1 unchanged, else the colour canvas afterwards
    int picker;       // -1 unchanged, else the picker's paint type
};

// The expected effect of each change, for the ways down and the ways back alike. The handlers
// named as a way back have rows of their own, apart from GameModeBack, where the walk stops. A new
// screen therefore needs two rows, or Row reports a failure.
const std::vector<Change>& Changes() {
    using M = MenuManager;
    // The columns after the way back are positional: rig state, yaw, orbit, canvas, picker. For
    // ChangeSmoke, "smoke", 65, 0, 1, 4 reads: play that state, turn to 65, stop the orbit, show
    // the canvas, paint type 4.
    static const std::vector<Change> rows = {
        {"UpgradeVehicle",
         &M::UpgradeVehicle,
         {"UpgradePanel"},
         {"GaragePanel"},
         &M::UpgradeVehicleBack,
         "Customise",
         20,
         -1,
         -1,
         -1},
        {"UpgradeVehicleBack",
         &M::UpgradeVehicleBack,
         {"GaragePanel"},
         {"UpgradePanel"},
         &M::GameModeBack,
         "Orginal",
         0,
         -1,
         -1,
         -1},
        {"CustomizeVehicle",
         &M::CustomizeVehicle,
         {"CustomizePanel"},
         {"GaragePanel"},
         &M::CustomizeVehicleBack,
         "Customise",
         30,
         -1,
         -1,
         -1},
        {"CustomizeVehicleBack",
         &M::CustomizeVehicleBack,
         {"GaragePanel"},
         {"CustomizePanel"},
         &M::GameModeBack,
         "Orginal",
         0,
         -1,
         -1,
         -1},
        {"ChangePaint",
         &M::ChangePaint,
         {"ChangePaintPanel"},
         {"CustomizePanel"},
         &M::PaintBack,
         "",
         30,
         -1,
         -1,
         -1},
        {"PaintBack",
         &M::PaintBack,
         {"CustomizePanel"},
         {"ChangePaintPanel"},
         &M::CustomizeVehicleBack,
         "",
         30,
         -1,
         -1,
         -1},
        {"ChangeRim",
         &M::ChangeRim,
         {"ChangeRimPanel"},
         {"CustomizePanel"},
         &M::RimBack,
         "changewheel",
         60,
         0,
         -1,
         -1},
        {"RimBack",
         &M::RimBack,
         {"CustomizePanel"},
         {"ChangeRimPanel"},
         &M::CustomizeVehicleBack,
         "changewheelback",
         30,
         1,
         -1,
         -1},
        {"ChangeSuspension",
         &M::ChangeSuspension,
         {"ChangeSuspensionPanel"},
         {"CustomizePanel"},
         &M::SuspensionBack,
         "changewheel",
         60,
         0,
         -1,
         -1},
        {"SuspensionBack",
         &M::SuspensionBack,
         {"CustomizePanel"},
         {"ChangeSuspensionPanel"},
         &M::CustomizeVehicleBack,
         "changewheelback",
         30,
         1,
         -1,
         -1},
        {"ChangeSpoiler",
         &M::ChangeSpoiler,
         {"SpoilerPanel"},
         {"CustomizePanel"},
         &M::SpoilerBack,
         "spoiler",
         145,
         0,
         -1,
         -1},
        {"SpoilerBack",
         &M::SpoilerBack,
         {"CustomizePanel"},
         {"SpoilerPanel"},
         &M::CustomizeVehicleBack,
         "spoilerback",
         30,
         1,
         -1,
         -1},
        {"ChangeVinyls",
         &M::ChangeVinyls,
         {"VinylsPaintPanel"},
         {"CustomizePanel"},
         &M::PaintVinylsBack,
         "",
         65,
         0,
         -1,
         -1},
        {"PaintVinylsBack",
         &M::PaintVinylsBack,
         {"CustomizePanel"},
         {"VinylsPaintPanel"},
         &M::CustomizeVehicleBack,
         "",
         17,
         1,
         -1,
         -1},
        {"ChangeSmoke", &M::ChangeSmoke, {}, {"CustomizePanel"}, &M::SmokeBack, "smoke", 65, 0, 1, 4},
        {"SmokeBack",
         &M::SmokeBack,
         {"CustomizePanel"},
         {},
         &M::CustomizeVehicleBack,
         "paint back",
         30,
         1,
         0,
         -1},
        {"PaintBody", &M::PaintBody, {"BodyPaintPanel"}, {}, &M::PaintBodyBack, "paint", 52, 0, 1, 0},
        {"PaintRim", &M::PaintRim, {"BodyPaintPanel"}, {}, &M::PaintRimBack, "changewheel", 53, 0, 1, 1},
        {"PaintCliper",
         &M::PaintCliper,
         {"BodyPaintPanel"},
         {},
         &M::PaintBodyBack,
         "cliperpaint",
         75,
         0,
         1,
         2},
        {"PaintWindowTint",
         &M::PaintWindowTint,
         {"BodyPaintPanel"},
         {},
         &M::PaintBodyBack,
         "paint",
         48,
         0,
         1,
         3},
        {"PaintBodyBack",
         &M::PaintBodyBack,
         {"ChangePaintPanel"},
         {"BodyPaintPanel"},
         &M::PaintBack,
         "paint back",
         30,
         1,
         0,
         -1},
        {"PaintRimBack",
         &M::PaintRimBack,
         {"ChangePaintPanel"},
         {"BodyPaintPanel"},
         &M::PaintBack,
         "changewheelback",
         30,
         1,
         0,
         -1},
    };
    return rows;
}

// Finds a row by comparing member function pointers. An unknown handler is reported as a failure,
// and the first row is returned so that the caller still has a valid reference to go on with.
const Change& Row(Handler op) {
    for (const Change& c : Changes())
        if (c.op == op) return c;
    ADD_FAILURE() << "no row for a handler";
    return Changes().front();
}

}  // namespace

TEST_F(CustomizeTest, EveryLeafIsReachedDownTheTreeAndTheBackButtonWalksBackUpToTheGarage) {
    using M = MenuManager;
    // Checks one change against its row; `run` makes it (a forward call or a press of the button).
    auto check = [&](Handler op, const std::function<void()>& run) {
        // Each thing a row can change is first set to a value that shows whether it was touched;
        // then the change is made and compared.
        const Change& r = Row(op);
        SCOPED_TRACE(r.name);
        // 999 is no preset yaw, so it survives when a change sets no view and is overwritten when
        // one does.
        menu->cameraOrbit->rotY = 999;
        // Set to the opposite of what the row expects: false when the orbit should be on, true
        // when it should be off. A call that forgot the orbit would fail.
        menu->cameraOrbit->canRotate = r.orbit != 1;
        const bool canvasBefore = CanvasOn();
        menu->screens.colorPicker->paintType = 0;
        // A row with no rig state must leave the animator here, so "Start" is also what the check
        // expects for it.
        GameObject::Find("OrbitTarget")->GetComponent<engine::Animator>()->Play("Start");
        // Armed anew for each change, so the click checked at the end comes from this change and
        // not from an earlier one.
        ArmClick();
        run();
        for (const char* n : r.on) EXPECT_TRUE(panels.at(n)->activeSelf()) << n;
        for (const char* n : r.off) EXPECT_FALSE(panels.at(n)->activeSelf()) << n;
        EXPECT_TRUE(menu->backAction() == r.back);
        // The button is shared by the screens, so its handler must be replaced and not added to.
        // With two listeners a single press would climb two levels.
        EXPECT_EQ(menu->navigation.backBtn->onClick.listenerCount(), 1u);
        EXPECT_EQ(RigState(), *r.rig ? r.rig : "Start");
        EXPECT_FLOAT_EQ(menu->cameraOrbit->rotY, r.yaw > 0 ? r.yaw : 999);
        if (r.orbit >= 0) {
            EXPECT_EQ(menu->cameraOrbit->canRotate, r.orbit == 1);
        }
        EXPECT_EQ(CanvasOn(), r.canvas < 0 ? canvasBefore : r.canvas == 1);
        EXPECT_EQ(menu->screens.colorPicker->paintType, r.picker < 0 ? 0 : r.picker);
        EXPECT_TRUE(Clicked());
    };
    // Paths from the garage to the leaves. PaintRim goes back through PaintRimBack, while the
    // other three paint screens share PaintBodyBack.
    const std::vector<std::vector<Handler>> leaves = {
        {&M::UpgradeVehicle},
        {&M::CustomizeVehicle, &M::ChangeRim},
        {&M::CustomizeVehicle, &M::ChangeSuspension},
        {&M::CustomizeVehicle, &M::ChangeSpoiler},
        {&M::CustomizeVehicle, &M::ChangeVinyls},
        {&M::CustomizeVehicle, &M::ChangeSmoke},
        {&M::CustomizeVehicle, &M::ChangePaint, &M::PaintBody},
        {&M::CustomizeVehicle, &M::ChangePaint, &M::PaintRim},
        {&M::CustomizeVehicle, &M::ChangePaint, &M::PaintCliper},
        {&M::CustomizeVehicle, &M::ChangePaint, &M::PaintWindowTint},
    };
    for (const auto& path : leaves) {
        SCOPED_TRACE(Row(path.back()).name);
        for (const Handler op : path) {
            MenuManager* m = menu;
            check(op, [m, op] { (m->*op)(); });
        }
        // Up again, one level per press, until the button leads out of the garage.
        int presses = 0;
        // The handler is compared first, so the counter is not raised when the garage is reached.
        // For the PaintBody path the presses are PaintBodyBack, PaintBack and
        // CustomizeVehicleBack, which makes 3, the length of the path. The bound of 5 ends the
        // loop if the handlers ever lead round in a circle.
        while (menu->backAction() != &M::GameModeBack && presses++ < 5) {
            // Read before the press, because the press itself installs the next handler.
            const Handler next = menu->backAction();
            check(next, [&] { menu->navigation.backBtn->onClick.Invoke(); });
        }
        // Equal counts mean that no level was skipped on the way up and none visited twice.
        EXPECT_EQ(presses, static_cast<int>(path.size()));
        EXPECT_TRUE(panels.at("GaragePanel")->activeSelf());
        for (const auto& [name, o] : panels)
            if (name != "GaragePanel") {
                EXPECT_FALSE(o->activeSelf()) << name;
            }
        EXPECT_FALSE(CanvasOn());
    }
    // The garage's two ways in show the back icon and ask for an interstitial when ads are on.
    ads.calls.clear();
    PrefManager::SetIsShowAd(true);
    // Put back to the settings icon before each way in, so that "undo" must come from the call
    // that follows.
    menu->navigation._Setting_Back.SetSprite(menu->navigation._setting);
    menu->UpgradeVehicle();
    EXPECT_EQ(menu->navigation._Setting_Back.sprite().name, "undo");
    menu->navigation.backBtn->onClick.Invoke();
    menu->navigation._Setting_Back.SetSprite(menu->navigation._setting);
    menu->CustomizeVehicle();
    EXPECT_EQ(menu->navigation._Setting_Back.sprite().name, "undo");
    EXPECT_EQ(ads.Count("ShowInterstitial"), 2);
}

TEST_F(CustomizeTest, ValueLabels) {
    struct Case {
        void (MenuManager::*op)(float);
        float value;
        engine::Text* label;
        const char* text;
    };
    using M = MenuManager;
    // The handlers are called with a value directly, without moving a slider, so the label has to
    // follow the argument.
    MenuManager& m = *menu;
    const Case cases[] = {
        {&M::MaterialSmoothness, 0.5f, m.screens._glossinessPercentage.Get(), "% 50"},
        {&M::MaterialSmoothness, 1.f, m.screens._glossinessPercentage.Get(), "% 100"},
        {&M::MaterialMatlic, 0.034f, m.screens._matlicPercentage.Get(), "% 03"},
        {&M::MaterialMatlic, 0.f, m.screens._matlicPercentage.Get(), "% 00"},
        {&M::SetCambersBySlider, 1.f, m.screens._camberPercentage.Get(), "% 50"},
        {&M::SetCambersBySlider, -0.2f, m.screens._camberPercentage.Get(), "% -10"},
        {&M::SetCambersBySlider, -0.06f, m.screens._camberPercentage.Get(), "% -03"},
        {&M::SetSuspensionTargetsBySlider, 0.05f, m.screens._SuspensionPercentage.Get(), "% 05"},
        {&M::ChangeWheelSize, 6.f, m.screens._ChangeWheelSizePercentage.Get(), "07"},
        {&M::ChangeWheelsBySlider, 0.f, m.screens._ChangewheelPercentage.Get(), "01"},
        {&M::ChangeWheelsBySlider, 3.f, m.screens._ChangewheelPercentage.Get(), "04"},
    };
    // The fractions are scaled to percent and rounded, 0.034 giving 3.4 and then "03". Camber is
    // halved first: -0.06 becomes -3 and reads "-03". Wheel and size indices go up by one, so 6
    // reads "07".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        (m.*c.op)(c.value);
        EXPECT_EQ(c.label->text(), c.text);
    }
    // The sign does not count towards the two digits, and numbers with more digits are not cut.
    EXPECT_EQ(game::Format00(-3), "-03");
    EXPECT_EQ(game::Format00(100), "100");
    EXPECT_EQ(game::Format00(2.5f), "03");  // halves away from zero
}

TEST_F(CustomizeTest, APaintScreenOpensOnThePartsOwnFinishAndStoresNothingUntilTouched) {
    // Finishes chosen earlier for the body and the rims; the calipers as first stored (gloss 1,
    // metallic 0); a window tint never chosen: the bus's own glass (gloss 0.5, opacity 0.7).
    custom->SetSmoothness(0.3f, PaintType::Body);
    custom->SetMatlic(0.6f, PaintType::Body);
    custom->SetSmoothness(0.9f, PaintType::Rim);
    custom->SetMatlic(0.25f, PaintType::Rim);
    // Collects the keys written from here on. The choices above were stored before the observer
    // was set, so they do not appear.
    std::vector<std::string> writes;
    engine::PlayerPrefs::Store().SetWriteObserver(
        [&writes](std::string_view key, const engine::PrefValue&) { writes.emplace_back(key); });
    // For the window tint the metal column holds the opacity, as that screen uses the metallic
    // slider for it.
    struct Case {
        const char* screen;
        float gloss, metal;
        const char *glossText, *metalText;
    };
    const Case cases[] = {
        {"PaintBody", 0.3f, 0.6f, "% 30", "% 60"},
        {"PaintRim", 0.9f, 0.25f, "% 90", "% 25"},
        {"PaintCliper", 1.f, 0.f, "% 100", "% 00"},
        {"PaintWindowTint", 0.5f, 0.7f, "% 50", "% 70"},
    };
    // Entered by the ordinary way, so the back button at the end of each round returns to the
    // paint screen from which the next part is opened.
    menu->CustomizeVehicle();
    menu->ChangePaint();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        // Where the last paint screen left the sliders.
        menu->screens._glossinessSlider->SetValueWithoutNotify(0.8f);
        // Neither 0.8 nor 0.1 belongs to any case, so a screen that kept the sliders as it found
        // them could not pass.
        menu->screens._matlicSlider->SetValueWithoutNotify(0.1f);
        const std::string screen = c.screen;
        if (screen == "PaintBody") menu->PaintBody();
        if (screen == "PaintRim") menu->PaintRim();
        if (screen == "PaintCliper") menu->PaintCliper();
        if (screen == "PaintWindowTint") menu->PaintWindowTint();
        Frames(2);  // the picker starts on the first screen that shows it
        EXPECT_NEAR(menu->screens._glossinessSlider->value(), c.gloss, 1e-5f);
        EXPECT_NEAR(menu->screens._matlicSlider->value(), c.metal, 1e-5f);
        EXPECT_EQ(menu->screens._glossinessPercentage->text(), c.glossText);
        EXPECT_EQ(menu->screens._matlicPercentage->text(), c.metalText);
        // Leaving must not store the shown values either, or just looking at a part would turn its
        // defaults into a choice.
        menu->navigation.backBtn->onClick.Invoke();  // left untouched
        Frames(1);
    }
    // The message is built only if the check fails, so front() is not called on an empty vector.
    EXPECT_TRUE(writes.empty()) << writes.size() << " writes, the first " << writes.front();
    // The observer refers to a local vector, so it has to be removed before that goes out of
    // scope. The stores made further down are meant to happen.
    engine::PlayerPrefs::Store().SetWriteObserver(nullptr);
    // The bus looks as before: no finish carried over, the glass still the bus's own.
    const engine::Material* paint = custom->vehicleMaterials[0].renderer->material();
    // Each part still has the finish set at the start. A screen that wrote the sliders' old values
    // to the bus would leave 0.8 here.
    EXPECT_FLOAT_EQ(paint->GetFloat("_Glossiness"), 0.3f);
    EXPECT_FLOAT_EQ(paint->GetFloat("_Metallic"), 0.6f);
    EXPECT_FLOAT_EQ(rim->GetFloat("_Glossiness"), 0.9f);
    EXPECT_FLOAT_EQ(caliper->GetFloat("_Glossiness"), 1.f);
    EXPECT_NEAR(tint->color().a, 0.7f, 1e-6f);
    EXPECT_NEAR(tint->color().r, 0.1f, 1e-6f);
    // Looking at the tint screen must not create its keys. Their absence is what lets the bus keep
    // its own glass.
    for (const char* name : {"bodypaint", "windowtintpaint", "windowtintTransparency", "windowtintglossiness"})
        EXPECT_FALSE(PrefManager::HasKey(name, kVid)) << name;
    // A touch stores, for the part on screen alone.
    menu->PaintRim();
    // PaintRim has set the picker's paint type to the rims, and the slider handler goes by that.
    // So the rims take 0.4 and the stored gloss of the body stays at 0.3.
    menu->MaterialSmoothness(0.4f);
    EXPECT_FLOAT_EQ(rim->GetFloat("_Glossiness"), 0.4f);
    EXPECT_FLOAT_EQ(PrefManager::GetSavedCustomization("rimglossiness", kVid), 0.4f);
    EXPECT_FLOAT_EQ(PrefManager::GetSavedCustomization("bodyglossiness", kVid), 0.3f);
}

TEST_F(CustomizeTest, OnTheWindowTintScreenMetallicZeroMakesTheTintClear) {
    // A leftover from another screen, unlike the tint's 0.7, so the screen has to set the slider
    // itself.
    menu->screens._matlicSlider->SetValueWithoutNotify(0.2f);
    menu->PaintWindowTint();  // opens on the tint's own opacity, and leaves it
    EXPECT_NEAR(menu->screens._matlicSlider->value(), 0.7f, 1e-5f);
    EXPECT_NEAR(tint->color().a, 0.7f, 1e-5f);
    menu->MaterialMatlic(0.6f);
    EXPECT_NEAR(tint->color().a, 0.6f, 1e-5f);
    // Zero is a real choice and not a missing one: it must reach both the material and the store.
    menu->MaterialMatlic(0.f);
    EXPECT_FLOAT_EQ(tint->color().a, 0.f);
    EXPECT_FLOAT_EQ(PrefManager::GetSavedCustomization("windowtintTransparency", kVid), 0.f);
    // The tint's colour stays; only its opacity went.
    EXPECT_NEAR(tint->color().b, 0.3f, 1e-5f);
}

TEST_F(CustomizeTest, TheWheelSuspensionAndSpoilerScreensOpenOnWhatTheBusWears) {
    using P = PrefManager::Prefix;
    // Written to the store without telling the bus or the sliders, so the rim screen has to read
    // the values back. The stored size 0 also differs from the slider's starting value of 6.
    PrefManager::SaveCustomization(P::CarWheelIndex, kVid, 2);
    PrefManager::SaveCustomization(P::CarWheelSizeIndex, kVid, 0);
    custom->SetSpoiler(2);
    // Lights the first frame although spoiler 2 is fitted, so ChangeSpoiler has to move the light
    // for the check below to pass.
    for (const auto& b : menu->screens.Border)
        b->SetActive(b == menu->screens.Border[0]);  // as the screen was built
    std::vector<std::string> writes;
    engine::PlayerPrefs::Store().SetWriteObserver(
        [&writes](std::string_view key, const engine::PrefValue&) { writes.emplace_back(key); });
    menu->CustomizeVehicle();
    menu->ChangeRim();
    // The stored index 2 goes to the slider as it is and to the label as "03"; size 0 reads "01".
    EXPECT_FLOAT_EQ(menu->screens._ChangeWheelSlider->value(), 2);
    EXPECT_FLOAT_EQ(menu->screens._WheelSizeSlider->value(), 0);
    EXPECT_EQ(menu->screens._ChangewheelPercentage->text(), "03");
    EXPECT_EQ(menu->screens._ChangeWheelSizePercentage->text(), "01");
    menu->navigation.backBtn->onClick.Invoke();
    menu->ChangeSpoiler();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(menu->screens.Border[static_cast<size_t>(i)]->activeSelf(), i == 2) << i;
    EXPECT_TRUE(writes.empty()) << writes.front();
    // Removed here because the test itself stores a value further down, and because the vector it
    // refers to is a local.
    engine::PlayerPrefs::Store().SetWriteObserver(nullptr);
    // Camber and height, never stored, open on what the shown bus has.
    menu->navigation.backBtn->onClick.Invoke();
    auto* bus = custom->GetComponent<vehicle::VehicleController>();
    // With nothing stored for these two, the live controller is the source. A camber of 0.6 is 30
    // percent of 2 and a height of 0.2 is 20 percent of 1, as the labels must say.
    bus->SetFrontCambers(0.6f);
    bus->SetRearCambers(0.6f);
    bus->SetAllSuspensionsTargetPos(0.2f);
    menu->screens._CamberSlider->SetValueWithoutNotify(-1.5f);  // left there for another bus
    menu->screens._HeightSlider->SetValueWithoutNotify(0.9f);
    menu->ChangeSuspension();
    EXPECT_FLOAT_EQ(menu->screens._CamberSlider->value(), 0.6f);
    EXPECT_FLOAT_EQ(menu->screens._HeightSlider->value(), 0.2f);
    EXPECT_EQ(menu->screens._camberPercentage->text(), "% 30");
    EXPECT_EQ(menu->screens._SuspensionPercentage->text(), "% 20");
    // A spoiler stored as no variant: the frame is on the first, which the bus shows.
    PrefManager::SaveCustomization(P::Spolier, kVid, 7);
    menu->navigation.backBtn->onClick.Invoke();
    // Started just before the screen opens, so the single error expected is the one about index 7,
    // reported once and not once per frame or variant.
    testing_support::LogCapture log;
    menu->ChangeSpoiler();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(menu->screens.Border[static_cast<size_t>(i)]->activeSelf(), i == 0) << i;
    EXPECT_EQ(log.errors.size(), 1u);
}

TEST_F(CustomizeTest, TheSmokePreviewShowsThePickedColourAndHidesOnEveryWayOutOfThePaintAndSmokeScreens) {
    // Taken once and kept, since the object stays the same and the test only watches it being
    // shown and hidden.
    GameObject* preview = custom->wheelSmokes.Get();
    menu->CustomizeVehicle();
    menu->ChangeSmoke();
    EXPECT_TRUE(preview->activeSelf());
    Frames(1);  // the picker starts
    // ChangeSmoke has set the picker to paint type 4, so the picked colour goes to the smoke and
    // not to the body.
    menu->screens.colorPicker->SetColor({1, 0, 0, 1});
    const Color shown =
        preview->GetComponent<engine::MeshRenderer>()->sharedMaterial()->GetColor("_TintColor");
    EXPECT_FLOAT_EQ(shown.r, 1);
    EXPECT_FLOAT_EQ(shown.g, 0);
    // The picked colour is opaque, yet the preview keeps a thin alpha of 0.2: the pick decides the
    // hue and not how dense the smoke looks.
    EXPECT_FLOAT_EQ(shown.a, 0.2f);
    // The stored form is six hex digits for red, green and blue, with no alpha.
    EXPECT_EQ(PrefManager::GetSavedColor(PrefManager::Prefix::SavedColorSmoke, kVid), "FF0000");
    // The wheel-slip smoke of the route takes the same colour.
    EXPECT_FLOAT_EQ(slip->GetColor("_TintColor").r, 1);
    EXPECT_FLOAT_EQ(slip->GetColor("_TintColor").g, 0);
    for (Handler leave : {&MenuManager::SmokeBack, &MenuManager::PaintBodyBack, &MenuManager::PaintRimBack}) {
        SCOPED_TRACE(Row(leave).name);
        // Shown again by hand for each way out, since the call before has already hidden it. The
        // handlers are called directly, so each has to hide the preview by itself.
        preview->SetActive(true);
        MenuManager* m = menu;
        (m->*leave)();
        EXPECT_FALSE(preview->activeSelf());
    }
}

TEST_F(CustomizeTest, VinylsOnlyClickAndCamberAndHeightChangeTheShownBusAlone) {
    auto* bus = custom->GetComponent<vehicle::VehicleController>();
    // The number of stored keys before the calls. If it is the same at the end, none of the three
    // controls has added a key.
    const size_t stored = engine::PlayerPrefs::Store().size();
    ArmClick();
    menu->SetVinyls(1);
    EXPECT_TRUE(Clicked());
    menu->SetCambersBySlider(1.5f);
    menu->SetSuspensionTargetsBySlider(0.25f);
    // Wheels 0 and 3 together show that one slider sets the front and the rear camber alike.
    EXPECT_FLOAT_EQ(bus->camber(0), 1.5f);
    EXPECT_FLOAT_EQ(bus->camber(3), 1.5f);
    EXPECT_FLOAT_EQ(bus->suspensionTarget(), 0.25f);
    EXPECT_EQ(engine::PlayerPrefs::Store().size(), stored);
}

TEST_F(CustomizeTest, SpoilerButtonsFrameTheirChoiceAndFitIt) {
    menu->SetSpoiler(2);
    EXPECT_FALSE(menu->screens.Border[0]->activeSelf());
    EXPECT_TRUE(menu->screens.Border[2]->activeSelf());
    EXPECT_TRUE(custom->Spoiler[2]->activeSelf());
    EXPECT_FALSE(custom->Spoiler[0]->activeSelf());
    // "Spolier" is the spelling of the stored key. Changing it would leave choices saved under it
    // unfound. The index is kept as a float, hence 2.f.
    EXPECT_EQ(PrefManager::GetSavedCustomization("Spolier", kVid), 2.f);
    menu->ChangeWheelSize(6);
    // The same store read through the named prefix: the index itself is saved, here 6, and not the
    // number shown on the label.
    EXPECT_EQ(PrefManager::GetSavedCustomization(PrefManager::Prefix::CarWheelSizeIndex, kVid), 6.f);
}

TEST_F(CustomizeTest, WithNoLiveBusNothingChangesOnAVehicleButLabelsAndFramesStillFollow) {
    // The frame that follows lets the destruction take effect. From then on the fixture's custom
    // pointer is stale and this test no longer uses it.
    GameObject::Destroy(&custom->gameObject());
    Frames(1);
    // Stops the test if a bus is still registered, as the calls below would then prove nothing
    // about the case without one.
    ASSERT_EQ(game::VehicleCustomization::Instance.Get(), nullptr);
    const size_t stored = engine::PlayerPrefs::Store().size();
    menu->CustomizeVehicle();
    menu->ChangePaint();
    menu->PaintBody();
    // Each call must update its label from the argument before, or regardless of, finding no bus
    // to change: 0.3 reads "% 30", size 2 reads "03" and wheel 1 reads "02".
    menu->MaterialSmoothness(0.3f);
    menu->MaterialMatlic(0.7f);
    menu->ChangeWheelSize(2);
    menu->ChangeWheelsBySlider(1);
    menu->SetSpoiler(1);
    menu->navigation.backBtn->onClick.Invoke();  // hides a preview that is gone
    EXPECT_EQ(menu->screens._glossinessPercentage->text(), "% 30");
    EXPECT_EQ(menu->screens._matlicPercentage->text(), "% 70");
    EXPECT_EQ(menu->screens._ChangeWheelSizePercentage->text(), "03");
    EXPECT_EQ(menu->screens._ChangewheelPercentage->text(), "02");
    // The frame follows the button alone, so it moves to the second variant although no spoiler
    // could be fitted.
    EXPECT_TRUE(menu->screens.Border[1]->activeSelf());
    EXPECT_FALSE(menu->screens.Border[0]->activeSelf());
    // No key was added: with no bus there is no vehicle number under which a choice could be
    // stored.
    EXPECT_EQ(engine::PlayerPrefs::Store().size(), stored);
}
