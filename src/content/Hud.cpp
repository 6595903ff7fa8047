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

GameObject* Hud::Find(const std::string& name) const {
    return screen.Require(name);
}

Hud LoadHud(const std::string& path) {
    Hud hud;
    hud.screen = engine::UiLayout::Load(path);
    hud.canvases = hud.screen.canvases();
    hud.hudRoot = hud.canvases.size() > 0 ? hud.canvases[0] : nullptr;
    hud.controlsRoot = hud.canvases.size() > 1 ? hud.canvases[1] : nullptr;
    hud.overlayRoot = hud.canvases.size() > 2 ? hud.canvases[2] : nullptr;
    return hud;
}

engine::UiHandlers HudHandlers(game::GameManager* gmPtr, game::UIManager* ui,
                               std::shared_ptr<HudTargets> targets) {
    engine::UiHandlers h;
    engine::Ref<game::GameManager> g(gmPtr);
    auto on = [&h, g](const char* name, std::function<void(game::GameManager&)> fn) {
        h.Add(name, [g, fn] {
            if (game::GameManager* m = g.Get()) fn(*m);
        });
    };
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
    auto gear = [&h, targets](const char* name, std::function<void(vehicle::VehicleController&)> fn) {
        h.Add(name, [targets, fn] {
            if (!targets || !targets->playerControls) return;
            if (auto* v = vehicle::PlayerVehicles::Active()) fn(*v);
        });
    };
    gear("controls.GearDrive", [](vehicle::VehicleController& v) {
        v.SetNeutral(false);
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
// The player's controls: pedals, steering of the stored mode, gears, keyboard and gamepad.
void BuildDrivingControls(const Hud& hud, vehicle::DrivingCamera* camera, game::GameManager* gm,
                          HudTargets& targets) {
    GameObject* holder = GameObject::Create("DrivingControls");
    auto* controls = holder->AddComponent<vehicle::DrivingControls>();
    controls->drivingCamera = camera;
    targets.controls = controls;
    if (GameObject* gas = hud.Find("GasPedal"))
        controls->gasPedal = gas->AddComponent<vehicle::PedalButton>();
    if (GameObject* gas = hud.Find("GradualGasPedal")) {
        auto* pedal = gas->AddComponent<vehicle::PedalButton>();
        pedal->gradual = true;
        controls->gradualGasPedal = pedal;
    }
    if (GameObject* brake = hud.Find("BrakePedal"))
        controls->brakePedal = brake->AddComponent<vehicle::PedalButton>();
    if (hud.controlsRoot) {
        auto* buttons = hud.controlsRoot->AddComponent<vehicle::SteeringButtons>();
        controls->steeringButtons = buttons;
        targets.steering = buttons;
    }
    if (GameObject* wheel = hud.Find("SteeringWheel"))
        controls->steeringWheel = wheel->AddComponent<vehicle::SteeringWheelControl>();
    if (GameObject* stick = hud.Find("Joystick"))
        controls->joystick = stick->AddComponent<vehicle::JoystickControl>();

    // The steering of the stored option from the first frame, then of whatever mode the
    // settings choose during the route.
    auto* view = holder->AddComponent<vehicle::SteeringControlsView>();
    for (const char* name : {"SteerLeftBtn", "SteerRightBtn"})
        if (GameObject* o = hud.Find(name)) view->buttons.emplace_back(o);
    view->wheel = hud.Find("SteeringWheel");
    view->joystick = hud.Find("Joystick");
    view->buttonSteering = controls->steeringButtons;
    for (const char* name : {"TiltIndicator", "RecentreBtn"})
        if (GameObject* o = hud.Find(name)) view->tilt.emplace_back(o);
    if (GameObject* bar = hud.Find("TiltBar")) {
        auto* indicator = bar->AddComponent<vehicle::TiltIndicator>();
        indicator->controls = controls;
        indicator->bar = bar->GetComponent<engine::RectTransform>();
        if (GameObject* needle = hud.Find("TiltNeedle")) {
            indicator->needle = needle->GetComponent<engine::RectTransform>();
            indicator->needleImage = needle->GetComponent<engine::Image>();
        }
        if (GameObject* zone = hud.Find("TiltDeadZone"))
            indicator->deadZone = zone->GetComponent<engine::RectTransform>();
    }
    view->Show(game::ApplySteeringOption(gm->setUp.steeringOption));

    engine::Ref<game::GameManager> g(gm);
    controls->cruiseEnabled = [] { return game::PrefManager::IsCruiseEnable(); };
    controls->cruiseTarget = [g] { return g ? static_cast<float>(g->targetSpeed) : 60.f; };
    controls->onHorn = [g](bool on) {
        if (g) g->Horn(on);
    };
    controls->assist = [](vehicle::DriveInput& input, const vehicle::VehicleController& bus) {
        if (game::DrivingAssists* a = game::DrivingAssists::Instance.Get()) a->Adjust(input, bus);
    };
    controls->onPause = [g] {
        if (g && g->uiManager && g->uiManager->gameSettingCanvas)
            g->GameSetting(!g->uiManager->gameSettingCanvas->activeSelf());
    };
}
}  // namespace

void BindHud(const Hud& hud, game::GameManager& gmRef, game::UIManager& uiRef, GameObject* cameraObject,
             vehicle::DrivingCamera* driving, bool playerControls, const GuideStart& guideStart) {
    game::GameManager* gm = &gmRef;
    game::UIManager* ui = &uiRef;
    // The HUD record.
    ui->ControlsCanvas = hud.controlsRoot ? hud.controlsRoot->GetComponent<engine::Canvas>() : nullptr;
    ui->loadingPanel = hud.Find("LoadingPanel");
    ui->gameSettingCanvas = hud.Find("PausePanel");
    ui->settingWindow = hud.Find("SettingWindow");
    ui->TimeOverPanel = hud.Find("TimeOverPanel");
    ui->TaxiFadePanel = hud.Find("TaxiFadePanel");
    ui->CommercialBreak = hud.Find("CommercialBreak");
    ui->rightMirror = hud.Find("RightMirror");
    ui->GameCompletePanel = hud.Find("GameCompletePanel");
    ui->GameFinishPanel = hud.Find("GameFinishPanel");
    ui->ResultPanel = hud.Find("ResultPanel");
    ui->DoubleCashBtn = hud.Find("DoubleCashBtn");
    ui->ContinueBtn = hud.Find("ContinueBtn");
    ui->NoThanksBtn = hud.Find("NoThanksBtn");
    ui->timeText = hud.Get<engine::Text>("TimeValue");
    ui->routText = hud.Get<engine::Text>("RouteValue");
    ui->earningText = hud.Get<engine::Text>("EarningValue");
    ui->penalityText = hud.Get<engine::Text>("PenaltyValue");
    ui->speedText = hud.Get<engine::Text>("CruiseSpeedText");
    ui->speedChange = hud.Find("SpeedChange");
    ui->distanceTrackerText = hud.Get<engine::Text>("DistanceText");
    ui->RightIndicator = hud.Find("RightIndicator");
    ui->LeftIndicator = hud.Find("LeftIndicator");
    ui->wiper = hud.Get<engine::Image>("WiperBtn");
    ui->VehicleCamera = cameraObject;
    ui->gateOpenBtn = hud.Find("GateOpenBtn");
    auto targets = std::make_shared<HudTargets>();
    targets->playerControls = playerControls;
    targets->driving = driving;
    targets->mirrorImage = hud.Get<engine::Image>("MirrorBtn");
    targets->cruiseImage = hud.Get<engine::Image>("CruiseBtn");
    if (playerControls) BuildDrivingControls(hud, driving, gm, *targets);
    GameObject* guideCanvas = hud.canvases.size() > 3 ? hud.canvases[3] : nullptr;
    if (guideCanvas) {
        auto* guide = guideCanvas->AddComponent<game::FirstDriveGuide>();
        guide->card = hud.Find("GuideCard");
        guide->titleText = hud.Get<engine::Text>("GuideTitle");
        guide->bodyText = hud.Get<engine::Text>("GuideText");
        guide->stepText = hud.Get<engine::Text>("GuideStep");
        guide->giveWayTo = {ui->gameSettingCanvas, ui->TimeOverPanel, ui->GameCompletePanel, ui->CommercialBreak,
                            ui->loadingPanel};
        guide->show = guideStart.show;
        guide->steeringOption = guideStart.steeringOption;
        guide->input = guideStart.touch ? game::InputKind::Touch : game::InputKind::Keyboard;
        targets->guide = guide;

        auto* comfort = guideCanvas->AddComponent<game::PassengerComfort>();
        comfort->meter = hud.Find("ComfortMeter");
        comfort->meterFill = hud.Get<engine::Image>("ComfortMeterFill");
        comfort->resultPanel = hud.Find("ResultPanel");
        comfort->reasonsText = hud.Get<engine::Text>("ComfortReasons");
        for (int i = 0; i < 5; ++i) comfort->stars.push_back(hud.Get<engine::Text>("ComfortStar" + std::to_string(i)));
        comfort->route = gm->setUp.route;
    } else {
        engine::Log::Error("the gameplay HUD has no guide and comfort canvas");
    }
    if (GameObject* brake = hud.Find("BrakePedal"))
        ui->breakBtn = brake->GetComponent<vehicle::PedalButton>();

    // HUD controls to the controller's handlers, as hud.json names them.
    if (!hud.screen.Bind(HudHandlers(gm, ui, targets)) || !hud.screen.ok()) return;

    // The commercial-break panel counts itself down: a second a step, then the ad.
    if (GameObject* panel = ui->CommercialBreak) {
        auto* brk = panel->AddComponent<game::AdBreak>();
        brk->BGFill = hud.Find("BGFill");
        brk->commercialAdObj = panel;
        brk->timeText = hud.Get<engine::Text>("CountText");
        auto* anim = panel->AddComponent<engine::Animator>();
        auto& count = anim->AddState("Count");
        for (float t : {1.f, 2.f, 3.f}) count.Event(t, [brk] { brk->ChnageTime(); });
        count.Event(3.f, [brk] { brk->ShowAd(); });
        count.length = 4.5f;
        anim->SetDefaultState("Count");
    }
    // A tow fades the screen out and back in.
    if (GameObject* fade = ui->TaxiFadePanel) {
        auto* image = fade->GetComponent<engine::Image>();
        auto* anim = fade->AddComponent<engine::Animator>();
        auto& state = anim->AddState("Fade");
        state.Colour(
            [image](const Color& c) {
                if (image) image->color = c;
            },
            {{0, {0, 0, 0, 1}}, {0.8f, {0, 0, 0, 0}}});
        state.Active(fade, {{0, true}, {0.8f, false}});
        anim->SetDefaultState("Fade");
    }

    auto* readout = hud.hudRoot ? hud.hudRoot->AddComponent<game::RouteHud>() : nullptr;
    if (readout) {
        readout->speedText = hud.Get<engine::Text>("SpeedText");
        readout->speedUnitText = hud.Get<engine::Text>("SpeedUnit");
        readout->gearText = hud.Get<engine::Text>("GearText");
        readout->routeLabel = hud.Get<engine::Text>("DistancePanel/RouteLabel");
        readout->cornerFL = hud.Get<engine::Image>("CornerFL");
        readout->cornerFR = hud.Get<engine::Image>("CornerFR");
        readout->cornerBL = hud.Get<engine::Image>("CornerBL");
        readout->cornerBR = hud.Get<engine::Image>("CornerBR");
        readout->parkAssist = hud.Find("ParkAssist");
        const char* corners[] = {"CornerFL", "CornerFR", "CornerBL", "CornerBR"};
        for (int i = 0; i < 4; ++i) {
            readout->shapeIn[i] = hud.Find(std::string(corners[i]) + "In");
            readout->shapeOut[i] = hud.Find(std::string(corners[i]) + "Out");
        }
    }
    // The larger-text option works on the driving HUD's labels and controls.
    if (hud.hudRoot) {
        auto* size = hud.hudRoot->AddComponent<game::HudTextSize>();
        size->Collect(hud.hudRoot);
        size->Collect(hud.controlsRoot);
    }

    if (GameObject* mirror = ui->rightMirror) {
        auto* link = mirror->AddComponent<game::RightMirrorView>();
        link->view = mirror->GetComponent<engine::Image>();
        link->texture = std::make_shared<engine::Texture>(360, 220);
        link->texture->SetRenderTarget(true);
    }
}

}  // namespace content
