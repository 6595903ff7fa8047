/*
 * Turns the loaded HUD layout into a working gameplay HUD by filling component references from
 * named widgets, adding the behaviour components and binding the widgets' handler names to code.
 * LoadHud comes first and splits the screen into its canvases; BindHud then does the wiring on
 * that result. The handlers and the builders share one HudTargets record: the builders store the
 * controls they create in it, and the handlers look them up when they run. The ui record has to be
 * filled before the later steps, because they take their panels from it.
 */
#include "content/Hud.h"

#include <functional>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFields.h"
#include "engine/ui/UiLayout.h"
#include "game/PrefManager.h"
#include "game/route/AdBreak.h"
#include "game/route/DrivingAssists.h"
#include "game/route/FirstDriveGuide.h"
#include "game/route/GameManager.h"
#include "game/route/HudTextSize.h"
#include "game/route/PassengerComfort.h"
#include "game/route/RightMirrorView.h"
#include "game/route/RouteHud.h"
#include "game/route/UIManager.h"
#include "game/settings/SteeringOption.h"
#include "vehicle/DrivingCamera.h"
#include "vehicle/DrivingControls.h"
#include "vehicle/JoystickControl.h"
#include "vehicle/PedalButton.h"
#include "vehicle/PlayerVehicles.h"
#include "vehicle/SteeringButtons.h"
#include "vehicle/SteeringControlsView.h"
#include "vehicle/SteeringWheelControl.h"
#include "vehicle/TiltIndicator.h"
#include "vehicle/VehicleController.h"
#include "vehicle/VehicleSettings.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::Transform;

// The canvases are told apart only by their order in the layout file, so reordering them there
// changes which root is which. With two canvases, for example, hudRoot and controlsRoot are set
// and overlayRoot is null. A failed load is not reported here; it stays in the screen, whose ok()
// BindHud tests after binding.
Hud LoadHud(const std::string& path) {
    Hud hud;
    hud.screen = engine::UiLayout::Load(path);
    hud.canvases = hud.screen.canvases();
    hud.hudRoot = hud.canvases.size() > 0 ? hud.canvases[0] : nullptr;
    hud.controlsRoot = hud.canvases.size() > 1 ? hud.canvases[1] : nullptr;
    hud.overlayRoot = hud.canvases.size() > 2 ? hud.canvases[2] : nullptr;
    return hud;
}

// Handlers hold the shared targets and not the controls themselves, so a control that was not
// built, such as the steering buttons under autopilot, just leaves its handler without effect. A
// null targets is accepted, which is why the handlers that use it test it first. The ui pointer is
// raw and is used only after g has shown that the controller still exists.
engine::UiHandlers HudHandlers(game::GameManager* gmPtr, game::UIManager* ui,
                               std::shared_ptr<HudTargets> targets) {
    engine::UiHandlers h;
    engine::Ref<game::GameManager> g(gmPtr);
    // h is captured by reference because this helper runs only while the table is being built. The
    // stored handler copies g and fn instead, since it outlives this function, and it does nothing
    // once the controller is gone.
    auto on = [&h, g](const char* name, std::function<void(game::GameManager&)> fn) {
        h.Add(name, [g, fn] {
            if (game::GameManager* m = g.Get()) fn(*m);
        });
    };
    // The same wrapper for handlers that receive a flag, which goes to the controller unchanged:
    // hud.ChangeSpeedLimit with true asks for a step up, with false for a step down.
    auto onFlag = [&h, g](const char* name, std::function<void(game::GameManager&, bool)> fn) {
        h.Add(name, [g, fn](bool flag) {
            if (game::GameManager* m = g.Get()) fn(*m, flag);
        });
    };
    onFlag("hud.GameSetting", [](game::GameManager& m, bool on) { m.GameSetting(on); });
    onFlag("hud.SettingWindow", [](game::GameManager& m, bool on) { m.SettingWindow(on); });
    onFlag("hud.ChangeSpeedLimit", [](game::GameManager& m, bool up) { m.ChangeSpeedLimit(up); });
    onFlag("hud.Horn", [](game::GameManager& m, bool on) { m.Horn(on); });
    on("hud.GameHome", [](game::GameManager& m) { m.GameHome(); });
    on("hud.SkipLevel", [](game::GameManager& m) { m.SkipLevel(); });
    on("hud.InGameReward", [](game::GameManager& m) { m.InGameReward(); });
    on("hud.Continue", [](game::GameManager& m) { m.Continue(); });
    on("hud.X2Cash", [](game::GameManager& m) { m.X2Cash(); });
    on("hud.Wiper", [](game::GameManager& m) { m.Wiper(); });
    on("hud.Tow", [](game::GameManager& m) { m.Tow(); });
    on("hud.OpenBusGate", [](game::GameManager& m) { m.OpenGateBtn(); });
    // The button's own image goes along with the call. Without targets the controller is still
    // called, with a null image.
    on("hud.RightMirrir",
       [targets](game::GameManager& m) { m.RightMirrir(targets ? targets->mirrorImage.Get() : nullptr); });
    on("hud.CruiseControll",
       [targets](game::GameManager& m) { m.CruiseControll(targets ? targets->cruiseImage.Get() : nullptr); });
    // No thanks only declines the video; Continue comes when the tally has paid and ended.
    h.Add("hud.NoThanks", [g, ui] {
        if (!g || !ui) return;  // the controller and its record go together
        if (ui->NoThanksBtn) ui->NoThanksBtn->SetActive(false);
        if (ui->DoubleCashBtn) ui->DoubleCashBtn->SetActive(false);
    });
    h.Add("guide.Skip", [targets] {
        if (auto* g = targets ? targets->guide.Get() : nullptr) g->Skip();
    });
    // The indicators for touch drivers, as Q and E on a keyboard.
    h.Add("hud.IndicateLeft", [] {
        if (auto* v = vehicle::PlayerVehicles::Active()) v->indicators().Toggle(vehicle::IndicatorState::Left);
    });
    h.Add("hud.IndicateRight", [] {
        if (auto* v = vehicle::PlayerVehicles::Active()) v->indicators().Toggle(vehicle::IndicatorState::Right);
    });
    h.Add("hud.NextCamera", [targets] {
        if (auto* d = targets ? targets->driving.Get() : nullptr) d->NextCamera();
    });

    // The player's steering buttons and the automatic gearbox's drive, neutral and reverse.
    h.Add("controls.SteerLeft", [targets](bool held) {
        if (auto* s = targets ? targets->steering.Get() : nullptr) s->SetLeft(held);
    });
    h.Add("controls.SteerRight", [targets](bool held) {
        if (auto* s = targets ? targets->steering.Get() : nullptr) s->SetRight(held);
    });
    h.Add("controls.RecentreTilt", [targets] {
        if (auto* c = targets ? targets->controls.Get() : nullptr) c->RecentreTilt();
    });
    // Gear handlers are ignored unless the player drives, so a tap on the HUD cannot change gear
    // under the autopilot. The vehicle is looked up at each press, because handlers are bound once
    // and must not hold on to a particular bus.
    auto gear = [&h, targets](const char* name, std::function<void(vehicle::VehicleController&)> fn) {
        h.Add(name, [targets, fn] {
            if (!targets || !targets->playerControls) return;
            if (auto* v = vehicle::PlayerVehicles::Active()) fn(*v);
        });
    };
    gear("controls.GearDrive", [](vehicle::VehicleController& v) {
        v.SetNeutral(false);
        // Only a bus in reverse needs a gear change here: from -1 it starts a change to gear 0,
        // while from gear 3 it just leaves neutral and stays in 3.
        if (v.gearbox().currentGear() < 0) v.StartGearChange(0);
    });
    gear("controls.GearNeutral", [](vehicle::VehicleController& v) { v.SetNeutral(true); });
    gear("controls.GearReverse", [](vehicle::VehicleController& v) {
        v.SetNeutral(false);
        v.StartGearChange(-1);
    });
    return h;
}

namespace {
// The nodes the player's controls sit on: pedals, the steering of each mode and the tilt's
// indicator.
struct ControlNodes {
    // Any of these can stay empty if the layout lacks the widget, so BuildDrivingControls tests a
    // node before adding a component to it.
    engine::Ref<GameObject> gas, gradualGas, brake, wheel, joystick, tiltBar;
    std::vector<engine::Ref<GameObject>> buttons;  // the steering buttons
    std::vector<engine::Ref<GameObject>> tilt;     // the tilt's indicator and its recentre control
    engine::Ref<engine::RectTransform> needle, deadZone;
    engine::Ref<engine::Image> needleImage;

    // Only registers where each widget's reference is to go; the references are set later by the
    // screen's Fill. The object must therefore stay in place until Fill has run.
    void Fields(engine::UiFields& f) {
        f.Add("gas", "GasPedal", gas);
        f.Add("gradualGas", "GradualGasPedal", gradualGas);
        f.Add("brake", "BrakePedal", brake);
        f.Add("wheel", "SteeringWheel", wheel);
        f.Add("joystick", "Joystick", joystick);
        // Sized before its elements are registered: growing the vector afterwards would move them
        // and leave the registered references dangling. The same holds for tilt below.
        buttons.resize(2);
        f.Add("buttons[0]", "SteerLeftBtn", buttons[0]);
        f.Add("buttons[1]", "SteerRightBtn", buttons[1]);
        tilt.resize(2);
        f.Add("tilt[0]", "TiltIndicator", tilt[0]);
        f.Add("tilt[1]", "RecentreBtn", tilt[1]);
        f.Add("tiltBar", "TiltBar", tiltBar);
        f.Add("needle", "TiltNeedle", needle);
        // The same widget is registered twice, once for its RectTransform and once for its Image,
        // as the indicator uses both.
        f.Add("needleImage", "TiltNeedle", needleImage);
        f.Add("deadZone", "TiltDeadZone", deadZone);
    }
};

// The player's controls: pedals, steering of the stored mode, gears, keyboard and gamepad.
void BuildDrivingControls(const Hud& hud, vehicle::DrivingCamera* camera, game::GameManager* gm,
                          HudTargets& targets) {
    ControlNodes nodes;
    engine::UiFields fields("controls");
    nodes.Fields(fields);
    hud.screen.Fill(fields);
    GameObject* holder = GameObject::Create("DrivingControls");
    auto* controls = holder->AddComponent<vehicle::DrivingControls>();
    controls->drivingCamera = camera;
    // Stored for the RecentreTilt handler and for BindHud, which reads the controls back to return
    // them and to take the brake pedal from them.
    targets.controls = controls;
    if (GameObject* gas = nodes.gas.Get()) controls->gasPedal = gas->AddComponent<vehicle::PedalButton>();
    if (GameObject* gas = nodes.gradualGas.Get()) {
        auto* pedal = gas->AddComponent<vehicle::PedalButton>();
        // The second gas pedal is the same component as the first; this flag alone sets it apart.
        pedal->gradual = true;
        controls->gradualGasPedal = pedal;
    }
    if (GameObject* brake = nodes.brake.Get())
        controls->brakePedal = brake->AddComponent<vehicle::PedalButton>();
    // One component on the controls canvas serves both steering buttons; the SteerLeft and
    // SteerRight handlers feed it through targets.steering.
    if (hud.controlsRoot) {
        auto* buttons = hud.controlsRoot->AddComponent<vehicle::SteeringButtons>();
        controls->steeringButtons = buttons;
        targets.steering = buttons;
    }
    if (GameObject* wheel = nodes.wheel.Get())
        controls->steeringWheel = wheel->AddComponent<vehicle::SteeringWheelControl>();
    if (GameObject* stick = nodes.joystick.Get())
        controls->joystick = stick->AddComponent<vehicle::JoystickControl>();

    // The steering of the stored option from the first frame, then of whatever mode the
    // settings choose during the route.
    auto* view = holder->AddComponent<vehicle::SteeringControlsView>();
    for (const auto& o : nodes.buttons)
        if (o) view->buttons.emplace_back(o.Get());
    view->wheel = nodes.wheel.Get();
    view->joystick = nodes.joystick.Get();
    view->buttonSteering = controls->steeringButtons;
    for (const auto& o : nodes.tilt)
        if (o) view->tilt.emplace_back(o.Get());
    if (GameObject* bar = nodes.tiltBar.Get()) {
        auto* indicator = bar->AddComponent<vehicle::TiltIndicator>();
        indicator->controls = controls;
        indicator->bar = bar->GetComponent<engine::RectTransform>();
        indicator->needle = nodes.needle.Get();
        indicator->needleImage = nodes.needleImage.Get();
        indicator->deadZone = nodes.deadZone.Get();
    }
    // Comes after the view has been given its nodes, because Show receives only the steering mode
    // and has to find the matching controls on the view.
    view->Show(game::ApplySteeringOption(gm->setUp.steeringOption));

    // The callbacks below live on the separate DrivingControls object, so they hold the controller
    // by Ref and check it at each call. Without it, the cruise target falls back to 60 and the
    // horn and pause do nothing.
    engine::Ref<game::GameManager> g(gm);
    // Read from the preferences at each call, so a change made in the settings during the route
    // takes effect without rebuilding the controls.
    controls->cruiseEnabled = [] { return game::PrefManager::IsCruiseEnable(); };
    controls->cruiseTarget = [g] { return g ? static_cast<float>(g->targetSpeed) : 60.f; };
    controls->onHorn = [g](bool on) {
        if (g) g->Horn(on);
    };
    // The assists are looked up at each call; when there is no instance, the driver's input passes
    // through unchanged.
    controls->assist = [](vehicle::DriveInput& input, const vehicle::VehicleController& bus) {
        if (game::DrivingAssists* a = game::DrivingAssists::Instance.Get()) a->Adjust(input, bus);
    };
    // Toggles the pause overlay by asking for the opposite of its present state: if the settings
    // canvas is active, GameSetting gets false.
    controls->onPause = [g] {
        if (g && g->uiManager && g->uiManager->gameSettingCanvas)
            g->GameSetting(!g->uiManager->gameSettingCanvas->activeSelf());
    };
}
}  // namespace

namespace {
// The first-drive guide and the comfort meter on the guide and comfort canvas.
void AddGuideAndComfort(const Hud& hud, game::GameManager& gm, const game::UIManager& ui, HudTargets& targets,
                        const GuideStart& guideStart) {
    // The fourth canvas, which LoadHud gives no named root. If it is absent, the error is logged
    // and the rest of the HUD is still bound, while guide.Skip finds no guide and does nothing.
    GameObject* guideCanvas = hud.canvases.size() > 3 ? hud.canvases[3] : nullptr;
    if (!guideCanvas) {
        engine::Log::Error("the gameplay HUD has no guide and comfort canvas");
        return;
    }
    auto* guide = guideCanvas->AddComponent<game::FirstDriveGuide>();
    auto* comfort = guideCanvas->AddComponent<game::PassengerComfort>();
    engine::UiFields fields;
    guide->Fields(fields);
    comfort->Fields(fields);
    hud.screen.Fill(fields);
    // These panels are read from the ui record, so BindHud must have filled it before this call;
    // otherwise the guide would be given empty entries.
    guide->giveWayTo = {ui.gameSettingCanvas, ui.TimeOverPanel, ui.GameCompletePanel, ui.CommercialBreak,
                        ui.loadingPanel};
    guide->show = guideStart.show;
    guide->steeringOption = guideStart.steeringOption;
    guide->input = guideStart.touch ? game::InputKind::Touch : game::InputKind::Keyboard;
    targets.guide = guide;
    comfort->route = gm.setUp.route;
}

// The commercial-break panel counts itself down: a second a step, then the ad.
void AddCommercialBreak(const Hud& hud, GameObject* panel) {
    if (!panel) return;
    auto* brk = panel->AddComponent<game::AdBreak>();
    engine::UiFields fields;
    brk->Fields(fields);
    hud.screen.Fill(fields);
    auto* anim = panel->AddComponent<engine::Animator>();
    auto& count = anim->AddState("Count");
    // Calls ChnageTime at 1, 2 and 3 seconds, with ShowAd also due at 3. The state runs to 4.5
    // seconds, 1.5 past its last event. The raw brk pointer is usable here because the AdBreak and
    // the Animator sit on the same panel.
    for (float t : {1.f, 2.f, 3.f}) count.Event(t, [brk] { brk->ChnageTime(); });
    count.Event(3.f, [brk] { brk->ShowAd(); });
    count.length = 4.5f;
    anim->SetDefaultState("Count");
}

// A tow fades the screen out and back in.
void AddTowFade(GameObject* fade) {
    if (!fade) return;
    auto* image = fade->GetComponent<engine::Image>();
    auto* anim = fade->AddComponent<engine::Animator>();
    auto& state = anim->AddState("Fade");
    // The panel starts fully black and reaches zero alpha at 0.8 seconds. The Active track below
    // switches it off at that same moment, so the invisible panel does not stay active over the
    // HUD.
    state.Colour(
        [image](const Color& c) {
            if (image) image->color = c;
        },
        {{0, {0, 0, 0, 1}}, {0.8f, {0, 0, 0, 0}}});
    state.Active(fade, {{0, true}, {0.8f, false}});
    anim->SetDefaultState("Fade");
}

// The speed and gear readout with the parking assist, the larger-text option, and the right
// mirror's view.
void AddReadoutAndMirror(const Hud& hud, GameObject* mirror) {
    // Both components go on hudRoot because FinishScene looks for them there when it links the
    // settings screen to the route.
    if (hud.hudRoot) {
        auto* readout = hud.hudRoot->AddComponent<game::RouteHud>();
        engine::UiFields fields;
        readout->Fields(fields);
        hud.screen.Fill(fields);
        // The larger-text option works on the driving HUD's labels and controls.
        auto* size = hud.hudRoot->AddComponent<game::HudTextSize>();
        size->Collect(hud.hudRoot);
        size->Collect(hud.controlsRoot);
    }
    if (mirror) {
        auto* link = mirror->AddComponent<game::RightMirrorView>();
        link->view = mirror->GetComponent<engine::Image>();
        // The mirror has a texture of its own, marked as a render target like the minimap's, so
        // that a camera's picture can be drawn into it.
        link->texture = std::make_shared<engine::Texture>(360, 220);
        link->texture->SetRenderTarget(true);
    }
}
}  // namespace

// Returns the player's driving controls, or null when playerControls is false. They are returned
// even if binding fails, so the caller must check the screen for a fault separately.
vehicle::DrivingControls* BindHud(const Hud& hud, game::GameManager& gmRef, game::UIManager& uiRef,
                                  GameObject* cameraObject, vehicle::DrivingCamera* driving,
                                  bool playerControls, const GuideStart& guideStart) {
    game::GameManager* gm = &gmRef;
    game::UIManager* ui = &uiRef;
    // The HUD record.
    engine::UiFields record("ui");
    // Comes first because the guide, the commercial break, the tow fade and the mirror all take
    // their objects from this record.
    ui->Fields(record);
    hud.screen.Fill(record);
    ui->VehicleCamera = cameraObject;
    auto targets = std::make_shared<HudTargets>();
    targets->playerControls = playerControls;
    targets->driving = driving;
    engine::UiFields buttons("hud");
    buttons.Add("mirrorImage", "MirrorBtn", targets->mirrorImage);
    buttons.Add("cruiseImage", "CruiseBtn", targets->cruiseImage);
    hud.screen.Fill(buttons);
    if (playerControls) BuildDrivingControls(hud, driving, gm, *targets);
    AddGuideAndComfort(hud, gmRef, uiRef, *targets, guideStart);
    vehicle::DrivingControls* controls = targets->controls.Get();
    // The brake button is a component created by BuildDrivingControls and not a widget named in
    // the layout. Under autopilot it stays unset, which is why FinishScene drops breakBtn from the
    // missing references.
    if (controls) ui->breakBtn = controls->brakePedal.Get();

    // HUD controls to the controller's handlers, as hud.json names them.
    if (!hud.screen.Bind(HudHandlers(gm, ui, targets)) || !hud.screen.ok()) return controls;
    // Reached only when the handlers were bound and the screen has no fault; otherwise the break,
    // the fade, the readout and the mirror are left out.
    AddCommercialBreak(hud, ui->CommercialBreak);
    AddTowFade(ui->TaxiFadePanel);
    AddReadoutAndMirror(hud, ui->rightMirror);
    return controls;
}

}  // namespace content
