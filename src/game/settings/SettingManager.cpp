/*
 * Turns a touch on the settings screen into a stored value, a redrawn control and, where the scene
 * has something to change, an immediate effect. Handlers write to PrefManager first, because the
 * `Update...` appliers take no value: they read it back from the store. Start feeds the stored
 * values through the same handlers while `isLoad` is false, which mutes the click and keeps a
 * clamped slider value from being stored by the handlers that ask StoresShown. The registry, the
 * driving package, the active vehicle and the audio manager are looked up at each use; when one is
 * absent, the store and the screen still change.
 */
#include "game/settings/SettingManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "game/PrefManager.h"
#include "game/traffic/TrafficManager.h"
#include "game/audio/AudioManager.h"
#include "engine/input/Input.h"
#include "game/settings/GenralManager.h"
#include "game/settings/RoutePlayLink.h"
#include "game/settings/SettingFormat.h"
#include "vehicle/DrivingControls.h"
#include "vehicle/KeyBindings.h"
#include "vehicle/PlayerVehicles.h"
#include "vehicle/SteeringModes.h"
#include "vehicle/SteeringWheelControl.h"
#include "vehicle/VehicleController.h"
#include "vehicle/VehicleSettings.h"

namespace game {

namespace {
using engine::GameObject;
using engine::Ref;

// Heading colour of the tabs that are not open; HeaderSelect paints the open one white.
const engine::Color kTabGrey{0.5f, 0.5f, 0.5f, 1};

// An empty reference is skipped, so a scene may leave out parts of the screen without the handlers
// having to check.
void Show(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.Get()) g->SetActive(on);
}

// `index` inside [0, size); the nearest end, with one error line, when it is not.
int Nearest(int index, size_t size, const char* what) {
    // A size of 0 gives -1 here, so no index passes the test below and the result is 0. Callers
    // that index a row must therefore rule out an empty one themselves. With 3 options, 5 becomes
    // 2 and -1 becomes 0.
    const int last = static_cast<int>(size) - 1;
    if (index >= 0 && index <= last) return index;
    // The inner max keeps the upper bound from falling below the lower one for an empty row, which
    // std::clamp does not allow.
    const int near = std::clamp(index, 0, std::max(0, last));
    engine::Log::Error(std::string("settings: stored ") + what + " " + std::to_string(index) +
                       " is not an option; showing option " + std::to_string(near));
    return near;
}

void SetLabel(const Ref<engine::Text>& text, std::string value) {
    if (engine::Text* t = text.Get()) t->SetText(std::move(value));
}

void SetSlider(const Ref<engine::Slider>& slider, float value) {
    if (engine::Slider* s = slider.Get()) s->SetValue(value);
}

// Asks Exists() before Instance(), and gives null when there are no package settings; callers have
// to test the result.
vehicle::VehicleSettings* PackageSettings() {
    return vehicle::VehicleSettings::Exists() ? &vehicle::VehicleSettings::Instance() : nullptr;
}
}  // namespace

// The row number is the quality level, and GameQuality's check for 0 to 3 must match the number of
// rows. Only level 3 turns shadows on and picks frame-rate option 1, the one that brings up the
// battery warning.
const SettingManager::QualityPreset SettingManager::kQualityPresets[4] = {
    {0, 20.f, 200.f, 0},
    {0, 50.f, 300.f, 0},
    {0, 80.f, 500.f, 0},
    {1, 100.f, 1000.f, 1},
};

// The separator is read once, at construction, so labels keep it for the screen's life unless a
// caller sets the field.
SettingManager::SettingManager() : decimalSeparator(SettingFormat::DeviceDecimalSeparator()) {}

// Clearing the whole row first means the earlier choice need not be known. The empty check has to
// come before the lookup, since Nearest answers 0 even for an empty row. Only the outline is
// corrected: with 3 options, a stored 7 highlights option 2 and stays 7 in the store.
void SettingManager::ShowOption(const ObjectRow& row, int index, const char* what) {
    for (const auto& o : row) Show(o, false);
    if (row.empty()) return;
    Show(row[static_cast<size_t>(Nearest(index, row.size(), what))], true);
}

// Without a slider the accepted range is 0 to 1e6. A value inside the range comes back unchanged,
// which lets StoresShown compare exactly. On a slider from 1 to 10, 12 becomes 10 and 0.5 becomes
// 1.
float SettingManager::InsideSlider(float value, const Ref<engine::Slider>& slider, const char* what) {
    float low = 0, high = 1e6f;
    if (engine::Slider* s = slider.Get()) {
        low = s->minValue();
        high = s->maxValue();
    }
    if (std::isfinite(value) && value >= low && value <= high) return value;
    // NaN and both infinities go to the low end; std::clamp could not bring a NaN into range, as
    // its comparisons are all false.
    const float near = std::isfinite(value) ? std::clamp(value, low, high) : low;
    engine::Log::Error(std::string("settings: stored ") + what + " " + std::to_string(value) +
                       " is outside its slider; using " + std::to_string(near));
    return near;
}

// On a slider from 1 to 10, a stored 12 arrives as `asked` 12 and `shown` 10: during the start it
// is not written back, while the same call after loading stores 10. NaN equals nothing, so the
// start does not write that back either.
bool SettingManager::StoresShown(float asked, float shown) const {
    // While the screen restores itself, a stored value its slider cannot show is shown at the
    // nearest end but stays stored as it is: a damaged screen must not overwrite the player's.
    return isLoad || asked == shown;
}

// ---- Start and click -------------------------------------------------------------------

void SettingManager::Start() {
    // Opens the first tab; the click inside it stays silent because `isLoad` is still false.
    HeaderSelect(0);
    InitControll();
    InitGraphic();
    InitGamePlay();
    InitMusic();
    // The row is built with every flag underlined; only the stored choice keeps its line.
    FlagBroder(PrefManager::Language());
    // Has to stay last: from here on clicks sound and clamped slider values are written to the
    // store.
    isLoad = true;
}

void SettingManager::Click() {
    if (!isLoad) return;
    if (AudioManager* audio = AudioManager::Instance.Get()) audio->AudioOneShot("Button Click");
}

// ---- Control section -------------------------------------------------------------------

void SettingManager::InitControll() {
    CarControll(PrefManager::SettingCarControll());
    SteeringSensitivity(PrefManager::SettingSteeringSensitivity());
    ButtonSensitivity(PrefManager::ButtongSteeringSensitivity());
    GyroSensitivity(PrefManager::GyroSteeringSensitivity());
    GasPedal(PrefManager::SettingCarAccelerateType());
    GearType(PrefManager::SettingGear());
    TuchVibration(PrefManager::SettingVibration());
    // Only aids stored as 0 lose their mark; others keep the mark the screen was built with.
    if (PrefManager::ABS() == 0) Show(controllSettings.abs, false);
    if (PrefManager::ESP() == 0) Show(controllSettings.esp, false);
    if (PrefManager::TCS() == 0) Show(controllSettings.tcs, false);
    if (PrefManager::steeringHelper() == 0) Show(controllSettings.steeringHealper, false);
    // The bus may not be the active player vehicle yet: the aids reach it a second later.
    Invoke([this] { InitVehicleSettings(); }, 1.f);
}

// The numbers 0 to 3 mean ABS, ESP, TCS and steering helper. ToggleAid's table and the switch in
// UpdateVehicleSettings use the same numbering, so a further aid must be added in all three
// places.
void SettingManager::InitVehicleSettings() {
    for (int t = 0; t < 4; ++t) UpdateVehicleSettings(isGamePlay, t);
}

// The store comes before UpdateGameControll, which reads the steering option back from it.
void SettingManager::CarControll(int type) {
    PrefManager::SetSettingCarControll(type);
    ShowOption(controllSettings.ControllOutLine, type, "steering mode");
    ManageSenstivityControll(type);
    UpdateGameControll(isGamePlay);
    Click();
}

// Leaves one sensitivity slider visible: 0 the wheel's, 1 the buttons', 2 the tilt's. Other types
// change nothing, so the sliders keep their present visibility.
void SettingManager::ManageSenstivityControll(int type) {
    if (type < 0 || type > 2) return;
    // Goes from the slider component to the object that carries it, since that is what gets
    // switched on or off. An empty slider reference stays empty and Show skips it.
    auto sliderObject = [](const Ref<engine::Slider>& s) {
        return s ? Ref<GameObject>(&s->gameObject()) : Ref<GameObject>();
    };
    Show(sliderObject(controllSettings.steeringSensitivirtSlider), type == 0);
    Show(sliderObject(controllSettings.buttonSensitivirtSlider), type == 1);
    Show(sliderObject(controllSettings.gyroSensitivirtSlider), type == 2);
}

void SettingManager::UpdateGameControll(bool gamePlay) {
    if (!gamePlay) return;
    // An option that has no steering mode yields an empty result, and the package then keeps the
    // mode it had.
    const auto mode = vehicle::SteeringModeForOption(PrefManager::SettingCarControll());
    if (mode && PackageSettings()) PackageSettings()->mobileController = *mode;
}

void SettingManager::SteeringSensitivity(float value) {
    // Keeps the incoming value, because the next line replaces `value` and StoresShown needs both.
    // The other handlers that use StoresShown do the same.
    const float asked = value;
    value = InsideSlider(value, controllSettings.steeringSensitivirtSlider, "steering-wheel sensitivity");
    if (StoresShown(asked, value)) PrefManager::SetSettingSteeringSensitivity(value);
    SetLabel(controllSettings.steeringSensitivirtText, SettingFormat::OneDecimal(value, decimalSeparator));
    SetSlider(controllSettings.steeringSensitivirtSlider, value);
    UpdateSteeringSensitivity();
}

void SettingManager::ButtonSensitivity(float value) {
    const float asked = value;
    value = InsideSlider(value, controllSettings.buttonSensitivirtSlider, "button sensitivity");
    if (StoresShown(asked, value)) PrefManager::SetButtongSteeringSensitivity(value);
    SetLabel(controllSettings.buttonSensitivirtText, SettingFormat::OneDecimal(value, decimalSeparator));
    SetSlider(controllSettings.buttonSensitivirtSlider, value);
    UpdateButtonSensitivity(isGamePlay);
}

void SettingManager::GyroSensitivity(float value) {
    const float asked = value;
    value = InsideSlider(value, controllSettings.gyroSensitivirtSlider, "tilt sensitivity");
    if (StoresShown(asked, value)) PrefManager::SetGyroSteeringSensitivity(value);
    SetLabel(controllSettings.gyroSensitivirtText, SettingFormat::OneDecimal(value, decimalSeparator));
    SetSlider(controllSettings.gyroSensitivirtSlider, value);
    UpdateGyroSensitivity(isGamePlay);
}

// The stored number becomes the wheel's `returnSpeed` unscaled, unlike the tilt sensitivity, which
// is halved on its way to the package.
void SettingManager::UpdateSteeringSensitivity() {
    if (!isGamePlay) return;
    if (GenralManager* gm = GenralManager::Instance.Get(); gm && gm->Steer)
        gm->Steer->returnSpeed = PrefManager::SettingSteeringSensitivity();
}

// One slider drives two package values, so button sensitivity and button gravity stay equal: a
// stored 3 sets both to 3.
void SettingManager::UpdateButtonSensitivity(bool gamePlay) {
    if (!gamePlay) return;
    if (vehicle::VehicleSettings* s = PackageSettings())
        s->UIButtonSensitivity = s->UIButtonGravity = PrefManager::ButtongSteeringSensitivity();
}

void SettingManager::UpdateGyroSensitivity(bool gamePlay) {
    if (!gamePlay) return;
    // The package gets half of what the label shows: 4.0 on the screen becomes 2.0.
    if (vehicle::VehicleSettings* s = PackageSettings())
        s->gyroSensitivity = PrefManager::GyroSteeringSensitivity() * 0.5f;
}

void SettingManager::GasPedal(int type) {
    PrefManager::SetSettingCarAccelerateType(type);
    ShowOption(controllSettings.gasPedalOutLine, type, "gas pedal");
    UpdateGasPedal(isGamePlay);
    Click();
}

void SettingManager::UpdateGasPedal(bool gamePlay) {
    GenralManager* gm = GenralManager::Instance.Get();
    if (!gamePlay || !gm) return;
    const int stored = PrefManager::SettingCarAccelerateType();
    // Any other stored value leaves both pedal buttons as they are; 0 and 1 show one and hide the
    // other.
    if (stored != 0 && stored != 1) return;
    if (gm->NormalGasBtn) gm->NormalGasBtn->SetActive(stored == 0);
    if (gm->GradualGasBtn) gm->GradualGasBtn->SetActive(stored == 1);
}

void SettingManager::GearType(int type) {
    PrefManager::SetSettingGear(type);
    ShowOption(controllSettings.gearOutLine, type, "gearbox");
    Click();
    UpdateGearSystem(isGamePlay);
}

void SettingManager::UpdateGearSystem(bool) {
    // The screen's own scene flag decides, whatever the caller passes.
    vehicle::VehicleSettings* s = PackageSettings();
    if (!isGamePlay || !s) return;
    // Only 0 means automatic; every other stored value counts as manual. The two gear controls
    // below take opposite states from this one flag.
    const bool automatic = PrefManager::SettingGear() == 0;
    s->useAutomaticGear = automatic;
    if (GenralManager* gm = GenralManager::Instance.Get()) {
        if (gm->AutoGear) gm->AutoGear->SetActive(automatic);
        if (gm->ManualGear) gm->ManualGear->SetActive(!automatic);
    }
}

// No applier follows: this handler ends with the stored value and the highlighted option.
void SettingManager::TuchVibration(int type) {
    PrefManager::SetSettingVibration(type);
    ShowOption(controllSettings.vibrationOutLine, type, "vibration");
    Click();
}

// `k` must be 0 to 3, as it indexes the table unchecked; the four public toggles pass constants.
// Each table row pairs a stored aid's getter and setter with a member pointer to its mark, so the
// four share one code path.
void SettingManager::ToggleAid(int k) {
    struct Aid {
        int (*get)();
        void (*set)(int);
        Ref<GameObject> ControlSetting::*mark;
    };
    static const Aid aids[4] = {
        {PrefManager::ABS, PrefManager::SetABS, &ControlSetting::abs},
        {PrefManager::ESP, PrefManager::SetESP, &ControlSetting::esp},
        {PrefManager::TCS, PrefManager::SetTCS, &ControlSetting::tcs},
        {PrefManager::steeringHelper, PrefManager::SetsteeringHelper, &ControlSetting::steeringHealper},
    };
    const Aid& aid = aids[k];
    // Read before the store changes, because the mark below depends on the old state. Only 1
    // counts as on: a 1 becomes 0, and anything else becomes 1.
    const bool wasOn = aid.get() == 1;
    aid.set(wasOn ? 0 : 1);
    Show(controllSettings.*aid.mark, !wasOn);
    // Sends just the toggled aid to the vehicle, after the store, which is where the new state is
    // read from.
    UpdateVehicleSettings(isGamePlay, k);
    Click();
}

void SettingManager::ABS() {
    ToggleAid(0);
}
void SettingManager::ESP() {
    ToggleAid(1);
}
void SettingManager::TCS() {
    ToggleAid(2);
}
void SettingManager::SteeringHelper() {
    ToggleAid(3);
}

void SettingManager::UpdateVehicleSettings(bool gamePlay, int type) {
    if (!gamePlay) return;
    // Looked up on each call rather than kept, since the active vehicle may change or not exist
    // yet; with none, the aid is only stored.
    vehicle::VehicleController* v = vehicle::PlayerVehicles::Active();
    if (!v) return;
    switch (type) {
        case 0:
            v->ABS = PrefManager::ABS() == 1;
            break;
        case 1:
            v->ESP = PrefManager::ESP() == 1;
            break;
        case 2:
            v->TCS = PrefManager::TCS() == 1;
            break;
        case 3:
            v->steeringHelper = PrefManager::steeringHelper() == 1;
            break;
        default:
            break;
    }
}

// ---- Tabs and flags --------------------------------------------------------------------

void SettingManager::HeaderSelect(int id) {
    // Closes every tab before opening one, so the previously open tab need not be remembered.
    for (const HeaderSetting& tab : Header) {
        if (engine::Text* t = tab.heading.Get()) t->color = kTabGrey;
        Show(tab.bottomLine, false);
        Show(tab.controlBody, false);
    }
    // With no tabs there is nothing to index; Nearest would still answer 0.
    if (!Header.empty()) {
        const HeaderSetting& tab = Header[static_cast<size_t>(Nearest(id, Header.size(), "tab"))];
        if (engine::Text* t = tab.heading.Get()) t->color = engine::Color::White();
        Show(tab.bottomLine, true);
        Show(tab.controlBody, true);
    }
    Click();
}

void SettingManager::FlagBroder(int fid) {
    ShowOption(flagBorders, fid, "language");
    PrefManager::SetLanguage(fid);
    Click();
}

// ---- Graphics section ------------------------------------------------------------------

void SettingManager::InitGraphic() {
    // A chosen level first stores its preset, so the four later calls restore the preset's values.
    GameQuality(PrefManager::SettingGraphicQuality());
    // These four calls matter most when the stored level is outside 0 to 3: GameQuality then
    // applies no preset, and the separately stored values are restored here.
    Shadow(PrefManager::SettingGraphicShadow());
    ShadowDistance(PrefManager::SettingGraphicShadowDistance());
    CameraFar(PrefManager::SettingCameraFar());
    FPS(PrefManager::SettingFPS());
}

// The marked image, the engine's level and the preset are each limited on their own, because the
// image row, the engine's levels and the preset table need not have the same length.
void SettingManager::GameQuality(int level) {
    PrefManager::SetSettingGraphicQuality(level);
    const auto& images = GraphicSettings.qualityLevel;
    for (const auto& image : images)
        if (engine::Image* i = image.Get()) i->sprite = GraphicSettings.uncheckSprite;
    int shown = std::clamp(level, 0, engine::QualitySettings::kLevelCount - 1);
    if (!images.empty()) {
        shown = Nearest(level, images.size(), "quality level");
        if (engine::Image* i = images[static_cast<size_t>(shown)].Get())
            i->sprite = GraphicSettings.radioSprite;
    } else if (shown != level) {
        // Called only for its error line; with no images there is nothing to mark, and the result
        // is dropped.
        Nearest(level, engine::QualitySettings::kLevelCount, "quality level");
    }
    // Uses the engine's own level count, not the length of the image row, to stay within the
    // engine's levels.
    engine::QualitySettings::SetQualityLevel(std::clamp(level, 0, engine::QualitySettings::kLevelCount - 1));
    GraphicSettings.QualitySettingEvent.Invoke();
    Click();
    // Levels without a preset row leave shadows, distances and frame rate as they were.
    if (level < 0 || level > 3) return;
    const QualityPreset& p = kQualityPresets[level];
    // Runs after SetQualityLevel so that the preset's shadow, distance and sync values are the
    // last ones written. The handlers also store and redraw each control. After loading, level 3
    // asks for a draw distance of 1000; a slider that ends at 800 would store and show 800.
    Shadow(p.shadows);
    ShadowDistance(p.shadowDistance);
    CameraFar(p.cameraFar);
    FPS(p.fps);
}

void SettingManager::Shadow(int type) {
    PrefManager::SetSettingGraphicShadow(type);
    ShowOption(GraphicSettings.shadowOutLine, type, "shadows");
    // Passes true whatever the scene, because shadow quality is engine-wide and the menu changes
    // it too.
    UpdateShadow(true);
    Click();
}

namespace {
// Route play's side of the screen, when the scene has one.
RoutePlayLink* RoutePlay() {
    GenralManager* reg = GenralManager::Instance.Get();
    return reg ? reg->Route : nullptr;
}
}  // namespace

void SettingManager::UpdateShadow(bool gamePlay) {
    if (!gamePlay) return;
    // Off applies in any light. Every stored value other than 0 counts as on, but takes effect
    // only when the light allows shadows.
    if (PrefManager::SettingGraphicShadow() == 0)
        engine::QualitySettings::SetShadows(engine::ShadowQuality::Disable);
    else if (ShadowsSuitTheLight())
        engine::QualitySettings::SetShadows(engine::ShadowQuality::HardOnly);
    // Other light keeps what the route's set-up chose (no shadows in the rain nor after dark):
    // the screen starts after the set-up.
}

bool SettingManager::ShadowsSuitTheLight() const {
    // In route play the light is the one its set-up was read with. The menu has set no route
    // up: its screen goes by the weather chosen so far, and the time of day does not count.
    if (!isGamePlay) return PrefManager::WeatherCycle() == 0;
    // Without a route link the answer is no, so UpdateShadow leaves the present shadow quality
    // alone.
    const RoutePlayLink* route = RoutePlay();
    return route && route->ClearDaylight();
}

void SettingManager::ShadowDistance(float value) {
    const float asked = value;
    value = InsideSlider(value, GraphicSettings.shadowDistanceSlider, "shadow distance");
    if (StoresShown(asked, value)) PrefManager::SetSettingGraphicShadowDistance(value);
    SetLabel(GraphicSettings.shadowDistanceText, SettingFormat::TwoDigitsOneDecimal(value, decimalSeparator));
    SetSlider(GraphicSettings.shadowDistanceSlider, value);
    // Not tied to gameplay, unlike the draw distance: the setting belongs to the engine, not to a
    // scene's camera.
    engine::QualitySettings::SetShadowDistance(PrefManager::SettingGraphicShadowDistance());
}

void SettingManager::CameraFar(float value) {
    const float asked = value;
    value = InsideSlider(value, GraphicSettings.cameraFarSlider, "draw distance");
    if (StoresShown(asked, value)) PrefManager::SetSettingCameraFar(value);
    SetLabel(GraphicSettings.cameraFarText, SettingFormat::TwoDigitsOneDecimal(value, decimalSeparator));
    SetSlider(GraphicSettings.cameraFarSlider, value);
    UpdateCameraFar(isGamePlay);
}

void SettingManager::UpdateCameraFar(bool gamePlay) {
    // On a race track the camera keeps its own far plane, though the slider's value is still
    // stored and shown.
    if (!gamePlay || isRaceTrack) return;
    if (GenralManager* gm = GenralManager::Instance.Get(); gm && gm->camera)
        gm->camera->SetFarClipPlane(PrefManager::SettingCameraFar());
}

void SettingManager::FPS(int type) {
    PrefManager::SetSettingFPS(type);
    ShowOption(GraphicSettings.fpsOutLine, type, "frame-rate option");
    Show(GraphicSettings.batteryWarning, type == 1);
    // A count of 1 makes each frame wait for the display's refresh; 0 switches that wait off.
    engine::QualitySettings::SetVSyncCount(type == 1 ? 1 : 0);
    Click();
}

// ---- Gameplay section ------------------------------------------------------------------

void SettingManager::InitGamePlay() {
    SpeedUnit(PrefManager::SpeedUnit());
    SideViewCamera(PrefManager::sideCamera());
    Driver(PrefManager::driver());
    DriverHand(PrefManager::driverHand());
    // Each of the five assist handlers sends the complete set to the route, so the route receives
    // it five times during the start. ApplyAssists must therefore bear being repeated with the
    // same values.
    SteeringAssist(PrefManager::SteeringAssist());
    SpeedHold(PrefManager::SpeedHold());
    ZoneCue(PrefManager::ZoneCue());
    CornerShapes(PrefManager::CornerShapes());
    LargeText(PrefManager::LargeText());
    ApplyKeyBindings(PrefManager::KeyBindings());
    TrafficDensity(static_cast<float>(PrefManager::TrafficDensity()));
}

void SettingManager::TrafficDensity(float value) {
    // A whole number of vehicles; the route in play takes it at once.
    const int vehicles = static_cast<int>(
        std::lround(InsideSlider(value, controllSettings.trafficDensitySlider, "traffic density")));
    // Holds the value after clamping and rounding. Clamping comes first, so lround does not get a
    // NaN or an infinity. A slider at 12.4 stores 12 and 12.5 stores 13, and the slider is then
    // moved to that whole number.
    PrefManager::SetTrafficDensity(vehicles);
    if (isGamePlay)
        if (TrafficManager* traffic = TrafficManager::Instance.Get()) traffic->SetDensity(vehicles);
    SetLabel(controllSettings.trafficDensityText, std::to_string(vehicles));
    SetSlider(controllSettings.trafficDensitySlider, static_cast<float>(vehicles));
}

void SettingManager::SpeedUnit(int type) {
    PrefManager::SetSpeedUnit(type);
    ShowOption(gamePlaySettings.SpeedUnit, type, "speed unit");
    UpdateSpeedUnit(isGamePlay);
    Click();
}

void SettingManager::UpdateSpeedUnit(bool gamePlay) {
    if (!gamePlay) return;
    vehicle::VehicleSettings* s = PackageSettings();
    if (!s) return;
    // Must be read before the next line overwrites it, or the route could not tell which unit its
    // target was in. The route is called even when the unit is unchanged, with `before` equal to
    // the new one.
    const vehicle::SpeedUnit before = s->units;
    s->units = PrefManager::SpeedUnit() != 0 ? vehicle::SpeedUnit::MPH : vehicle::SpeedUnit::KMH;
    // The cruise target is kept in the shown unit: it keeps its speed, in the new unit's steps.
    if (RoutePlayLink* route = RoutePlay()) route->ChangeSpeedUnit(before, s->units);
}

// This handler and the two after it only store and highlight; none of them calls into a running
// scene.
void SettingManager::SideViewCamera(int type) {
    PrefManager::SetsideCamera(type);
    ShowOption(gamePlaySettings.sideCamera, type, "side-view camera");
    Click();
}

void SettingManager::Driver(int type) {
    PrefManager::Setdriver(type);
    ShowOption(gamePlaySettings.driver, type, "driver");
    Click();
}

void SettingManager::DriverHand(int type) {
    PrefManager::SetdriverHand(type);
    ShowOption(gamePlaySettings.driverHand, type, "driver's hands");
    Click();
}

void SettingManager::SteeringAssist(int type) {
    PrefManager::SetSteeringAssist(type);
    ShowOption(gamePlaySettings.steeringAssist, type, "steering assist");
    UpdateAssists(isGamePlay);
    Click();
}

void SettingManager::SpeedHold(int type) {
    PrefManager::SetSpeedHold(type);
    ShowOption(gamePlaySettings.speedHold, type, "speed hold");
    UpdateAssists(isGamePlay);
    Click();
}

void SettingManager::ZoneCue(int type) {
    PrefManager::SetZoneCue(type);
    ShowOption(gamePlaySettings.zoneCue, type, "zone cue");
    UpdateAssists(isGamePlay);
    Click();
}

void SettingManager::CornerShapes(int type) {
    PrefManager::SetCornerShapes(type);
    ShowOption(gamePlaySettings.cornerShapes, type, "corner shapes");
    UpdateAssists(isGamePlay);
    Click();
}

void SettingManager::LargeText(int type) {
    PrefManager::SetLargeText(type);
    ShowOption(gamePlaySettings.largeText, type, "larger text");
    UpdateAssists(isGamePlay);
    Click();
}

// Sends all five assists whichever one changed, because a field left out would arrive as false.
// Only a stored 1 counts as on. The handlers must store first, as the whole set is read back here.
void SettingManager::UpdateAssists(bool gamePlay) {
    RoutePlayLink* route = RoutePlay();
    if (!gamePlay || !route) return;
    route->ApplyAssists({.steeringAssist = PrefManager::SteeringAssist() == 1,
                         .speedHold = PrefManager::SpeedHold() == 1,
                         .zoneCue = PrefManager::ZoneCue() == 1,
                         .cornerShapes = PrefManager::CornerShapes() == 1,
                         .largeText = PrefManager::LargeText() == 1});
}

void SettingManager::ApplyKeyBindings(const std::string& text) {
    // Parsing comes first, so what gets stored is the text written back by KeyBindings and not the
    // raw input.
    const vehicle::KeyBindings keys = vehicle::KeyBindings::FromText(text);
    PrefManager::SetKeyBindings(keys.Text());
    // The order must follow KeyBindings::Action: one index picks the name, the caption and the
    // key. A shorter caption row is filled as far as it goes.
    static const char* kActions[] = {"GAS", "BRAKE", "LEFT", "RIGHT"};
    for (size_t i = 0; i < gamePlaySettings.keyCaptions.size() && i < 4; ++i)
        SetLabel(gamePlaySettings.keyCaptions[i],
                 std::string(kActions[i]) + " " +
                     (static_cast<int>(i) == remapping_
                          ? "?"
                          : vehicle::KeyName(keys.Key(static_cast<vehicle::KeyBindings::Action>(i)))));
    GenralManager* reg = GenralManager::Instance.Get();
    if (isGamePlay && reg && reg->Controls) reg->Controls->keys = keys;
}

void SettingManager::RemapKey(int action) {
    // An action out of range becomes -1, which ends any wait. Asking for another action during a
    // wait moves the wait there: the redraw below puts the old caption back to its key name and
    // shows "?" on the new one.
    remapping_ = action >= 0 && action < vehicle::KeyBindings::kActionCount ? action : -1;
    ApplyKeyBindings(PrefManager::KeyBindings());
    Click();
}

void SettingManager::Update() {
    if (remapping_ < 0) return;
    // Checked before the key scan, so Escape cancels even when a letter goes down in the same
    // frame.
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
        // Cleared before the redraw, because ApplyKeyBindings shows "?" for as long as this names
        // an action.
        remapping_ = -1;
        ApplyKeyBindings(PrefManager::KeyBindings());
        return;
    }
    // Walks the key codes from A to Alpha9 and relies on the enum placing letters and digits in
    // that span; Bindable drops the rest. If two keys go down in one frame, the lower code wins,
    // since the first match returns.
    for (int k = static_cast<int>(engine::KeyCode::A); k <= static_cast<int>(engine::KeyCode::Alpha9); ++k) {
        const auto key = static_cast<engine::KeyCode>(k);
        if (!engine::Input::GetKeyDown(key) || !vehicle::KeyBindings::Bindable(key)) continue;
        // The screen keeps no copy of the bindings, so the change starts from the stored ones and
        // the other actions keep what is stored for them.
        vehicle::KeyBindings keys = vehicle::KeyBindings::FromText(PrefManager::KeyBindings());
        keys.Bind(static_cast<vehicle::KeyBindings::Action>(remapping_), key);
        // Comes after Bind, which still needs the action, and before ApplyKeyBindings, which would
        // otherwise draw "?" in place of the new key.
        remapping_ = -1;
        ApplyKeyBindings(keys.Text());
        Click();
        return;
    }
}

// ---- Audio section ---------------------------------------------------------------------

void SettingManager::InitMusic() {
    Music(PrefManager::gameMusic());
    MusicVolume(PrefManager::MusicVolume());
    SoundEffect(PrefManager::soundEffect());
    EnginSound(PrefManager::EngineSoundEffect());
}

void SettingManager::Music(int type) {
    PrefManager::SetgameMusic(type);
    ShowOption(musicSettings.music, type, "music");
    // Off stops the menu music anywhere; on starts it only in the menu.
    if (AudioManager* audio = AudioManager::Instance.Get(); audio && (type == 0 || isMenu))
        audio->BGSound(0, type != 0);
    Click();
}

void SettingManager::MusicVolume(float value) {
    const float asked = value;
    value = InsideSlider(value, musicSettings.musicVolumeSlider, "music volume");
    if (StoresShown(asked, value)) PrefManager::SetMusicVolume(value);
    SetLabel(musicSettings.musicVolumeText, SettingFormat::OneDecimal(value, decimalSeparator));
    SetSlider(musicSettings.musicVolumeSlider, value);
    // Gets the value brought into range, not the stored one, and does so in any scene. If 1.5 is
    // stored for a slider from 0 to 1, the start leaves 1.5 in the store and passes 1 to the audio
    // manager.
    if (AudioManager* audio = AudioManager::Instance.Get()) audio->MusicVolume(value);
}

// Like the engine sound below, this only stores and highlights; unlike the music handlers it does
// not set anything on the audio manager.
void SettingManager::SoundEffect(int type) {
    PrefManager::SetsoundEffect(type);
    ShowOption(musicSettings.soundEffect, type, "sound effects");
    Click();
}

void SettingManager::EnginSound(int type) {
    PrefManager::SetEngineSoundEffect(type);
    ShowOption(musicSettings.engineSoundEffect, type, "engine sound");
    Click();
}

}  // namespace game
