/*
 * Moves the menu between the garage, the upgrade panel and the customization panels, and carries
 * slider and option values to the bus on display. Each screen operation fills in a Screen and
 * passes it to Enter, directly or through EnterPaint and LeavePaint, so panels, back action,
 * animation and camera change in one place. The back actions are MenuManager members, so every
 * screen names the operation that undoes it. EnterPaint leaves the chosen part in the picker's
 * paintType, and the finish sliders read it later. The menu, the bus and the widgets may be
 * absent, and each is tested before use.
 */
#include "game/frontend/CustomizeScreens.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFields.h"
#include "game/PrefManager.h"
#include "game/frontend/MenuManager.h"
#include "game/garage/MouseOrbit.h"
#include "game/garage/VehicleCustomization.h"
#include "game/garage/VehicleGarage.h"
#include "services/colorpicker/ColorPicker.h"
#include "vehicle/PlayerVehicles.h"
#include "vehicle/VehicleController.h"
#include "vehicle/VehicleSettings.h"

namespace game {

// The first string names the field and the second the node it is bound to, so a node renamed in
// the screen file has to be renamed here too.
void CustomizeScreens::Fields(engine::UiFields& f) {
    f.Add("_CustomizePanel", "CustomizePanel", _CustomizePanel);
    f.Add("_ChangePaintPanel", "ChangePaintPanel", _ChangePaintPanel);
    f.Add("_BodyPaintPanel", "BodyPaintPanel", _BodyPaintPanel);
    f.Add("_ChangeRimPanel", "ChangeRimPanel", _ChangeRimPanel);
    f.Add("_ChangeSuspensionPanel", "ChangeSuspensionPanel", _ChangeSuspensionPanel);
    f.Add("_SpoilerPanel", "SpoilerPanel", _SpoilerPanel);
    f.Add("_VinylsPaintPanel", "VinylsPaintPanel", _VinylsPaintPanel);
    f.Add("_ColorCanvas", "ColorCanvas", _ColorCanvas);
    f.Add("colorPicker", "ColorPicker", colorPicker);
    f.Add("_glossinessSlider", "GlossSlider", _glossinessSlider);
    f.Add("_matlicSlider", "MetallicSlider", _matlicSlider);
    f.Add("_ChangeWheelSlider", "RimStyleSlider", _ChangeWheelSlider);
    f.Add("_WheelSizeSlider", "WheelSizeSlider", _WheelSizeSlider);
    f.Add("_CamberSlider", "CamberSlider", _CamberSlider);
    f.Add("_HeightSlider", "HeightSlider", _HeightSlider);
    f.Add("_glossinessPercentage", "GlossValue", _glossinessPercentage);
    f.Add("_matlicPercentage", "MetallicValue", _matlicPercentage);
    f.Add("_ChangewheelPercentage", "RimStyleValue", _ChangewheelPercentage);
    f.Add("_ChangeWheelSizePercentage", "WheelSizeValue", _ChangeWheelSizePercentage);
    f.Add("_camberPercentage", "CamberValue", _camberPercentage);
    f.Add("_SuspensionPercentage", "HeightValue", _SuspensionPercentage);
    // A frame's position in Border is the spoiler index that SetSpoiler receives, so the frames
    // must keep the order of the options.
    f.AddEach("Border", "Border", kSpoilerOptions, Border);
}

void CustomizeScreens::UpgradeFields(engine::UiFields& f) {
    f.Add("_UpgradePanel", "UpgradePanel", _UpgradePanel);
}

// The customization screens. Each change shows and hides its panels, makes its way back the
// shared button's only action, plays the showroom rig's state, turns the camera to its preset
// and allows or stops free orbiting, then clicks.
void CustomizeScreens::Enter(const Screen& s) {
    // A null panel means nothing to show or hide. The smoke screen has no panel of its own, and
    // the paint screens hide none on entry.
    if (s.on) s.on->SetActive(true);
    if (s.off) s.off->SetActive(false);
    // The panels are switched even without a menu, but everything below belongs to the menu and is
    // skipped.
    MenuManager* m = menu_.Get();
    if (!m) return;
    if (s.back) m->navigation.SetBackAction(s.back);
    if (s.animation) m->PlayShowroom(s.animation);
    if (MouseOrbit* orbit = m->cameraOrbit.Get()) {
        // The view runs before the orbit flag is written, so a screen that gives 0 or 1 has the
        // last word on canRotate whatever the view method does.
        if (s.view) (orbit->*s.view)();
        // 1 allows orbiting, 0 stops it, and the default -1 leaves canRotate as the previous
        // screen set it.
        if (s.orbit >= 0) orbit->canRotate = s.orbit == 1;
    }
    m->Click();
}

// Gives null when there is no menu, which Enter takes as no panel to change.
engine::GameObject* CustomizeScreens::GaragePanel() const {
    MenuManager* m = menu_.Get();
    return m ? m->navigation._GaragePanel.Get() : nullptr;
}

// Called after Enter by the two screens that open from the garage panel; the deeper screens do not
// set the icon themselves.
void CustomizeScreens::BackIcon() const {
    if (MenuManager* m = menu_.Get()) m->navigation.SetBackIcon(m->navigation._Undo);
}

void CustomizeScreens::Click() const {
    if (MenuManager* m = menu_.Get()) m->Click();
}

void CustomizeScreens::EnableColorCanvas(bool on) {
    engine::Canvas* canvas = _ColorCanvas.Get();
    if (!canvas) return;
    // Leaving a paint screen only disables the canvas. Its object stays active after the first
    // opening, so this method never deactivates the picker's object between screens.
    canvas->SetEnabled(on);
    // Built inactive, so the picker starts (and sends its first colour) only once it has a part.
    if (on) canvas->gameObject().SetActive(true);
}

// Follows the menu's own object to its garage, the bus shown there, that bus's customization and
// its smoke object. A missing link at any step ends the walk without effect, so callers need not
// check for a bus.
void CustomizeScreens::ShowSmokePreview(bool on) {
    MenuManager* m = menu_.Get();
    auto* garage = m ? m->GetComponent<VehicleGarage>() : nullptr;
    engine::GameObject* shown = garage ? garage->carObj.Get() : nullptr;
    auto* custom = shown ? shown->GetComponent<VehicleCustomization>() : nullptr;
    if (engine::GameObject* smoke = custom ? custom->wheelSmokes.Get() : nullptr) smoke->SetActive(on);
}

// The picker must know its part and colour before the canvas is enabled, because enabling can
// start the picker and make it send a colour. Moving EnableColorCanvas up would let that colour go
// to the part edited before.
void CustomizeScreens::EnterPaint(PaintType type, const Screen& s) {
    VehicleCustomization* live = VehicleCustomization::Instance.Get();
    if (services::ColorPicker* colorPicker = this->colorPicker.Get()) {
        colorPicker->paintType = static_cast<int>(type);
        // The picker opens on the part's own colour, so nothing changes until the player picks.
        if (live) colorPicker->ShowColorWithoutNotify(live->CurrentColor(type));
    }
    Enter(s);
    EnableColorCanvas(true);
    // The finish sliders open on the part's own finish too: opening a screen stores nothing.
    if (type != PaintType::smoke && live) {
        // Finishes run from a fraction to a percentage: a gloss of 0.35 times 100 shows as "% 35".
        // Smoke is left out, since its screen does not open the panel for body paint.
        ShowSlider(_glossinessSlider.Get(), _glossinessPercentage.Get(), live->CurrentGloss(type), "% ", 100,
                   0);
        ShowSlider(_matlicSlider.Get(), _matlicPercentage.Get(), live->CurrentMetallic(type), "% ", 100, 0);
    }
}

// Sets the slider without running its handler, then labels the value the slider really holds, so
// the two agree even when the slider adjusts it. The label shows value * scale + offset: an index
// of 4 with scale 1 and offset 1 reads "05". Without a slider the value passed in is labelled as
// it is.
void CustomizeScreens::ShowSlider(engine::Slider* slider, engine::Text* label, float value,
                                  const char* prefix, float scale, float offset) {
    if (slider) {
        slider->SetValueWithoutNotify(value);
        value = slider->value();  // as the slider holds it: inside its range, whole where it steps
    }
    if (label) label->SetText(prefix + Format00(value * scale + offset));
}

// Stored indices count from 0 and the labels from 1, so a stored 0 reads "01". The offset has to
// match the value + 1 used by ChangeWheelsBySlider and ChangeWheelSize, or the label would jump at
// the first move.
void CustomizeScreens::ShowStoredWheels() {
    VehicleCustomization* live = VehicleCustomization::Instance.Get();
    if (!live) return;
    using P = PrefManager::Prefix;
    ShowSlider(_ChangeWheelSlider.Get(), _ChangewheelPercentage.Get(),
               PrefManager::GetSavedCustomization(P::CarWheelIndex, live->VehicleId), "", 1, 1);
    ShowSlider(_WheelSizeSlider.Get(), _ChangeWheelSizePercentage.Get(),
               PrefManager::GetSavedCustomization(P::CarWheelSizeIndex, live->VehicleId), "", 1, 1);
}

void CustomizeScreens::ShowStoredSpoiler() {
    VehicleCustomization* live = VehicleCustomization::Instance.Get();
    if (!live || live->Spoiler.empty()) return;
    // A stored index that names no variant shows the first, as the bus does.
    const int shown = std::max(0, live->StoredSpoiler());
    // All frames go off first, so at most one is lit. An index past the last frame leaves them all
    // off.
    for (const auto& b : Border)
        if (b) b->SetActive(false);
    if (shown < static_cast<int>(Border.size()))
        if (engine::GameObject* b = Border[static_cast<size_t>(shown)].Get()) b->SetActive(true);
}

// Undoes EnterPaint for every paint screen. The smoke preview is switched off whichever part was
// being painted, so the way back need not know the part.
void CustomizeScreens::LeavePaint(const Screen& s) {
    Enter(s);
    EnableColorCanvas(false);
    ShowSmokePreview(false);
}

// The back icon is set after Enter has installed the back action, and the advertisement check
// comes last, once the panel is already up.
void CustomizeScreens::UpgradeVehicle() {
    Enter({_UpgradePanel.Get(), GaragePanel(), &MenuManager::UpgradeVehicleBack, "Customise",
           &MouseOrbit::UpgradeView});
    BackIcon();
    if (MenuManager* m = menu_.Get()) m->ShowInterstitialCheck();
}

// Gives no view and no orbit value, so Enter leaves the camera preset and canRotate as they are.
void CustomizeScreens::UpgradeVehicleBack() {
    Enter({GaragePanel(), _UpgradePanel.Get(), &MenuManager::GameModeBack, "Orginal"});
}

void CustomizeScreens::CustomizeVehicle() {
    Enter({_CustomizePanel.Get(), GaragePanel(), &MenuManager::CustomizeVehicleBack, "Customise",
           &MouseOrbit::CustomizeView});
    BackIcon();
    if (MenuManager* m = menu_.Get()) m->ShowInterstitialCheck();
}

void CustomizeScreens::CustomizeVehicleBack() {
    Enter({GaragePanel(), _CustomizePanel.Get(), &MenuManager::GameModeBack, "Orginal"});
}

// The ways back form a chain: from here PaintBack, then CustomizeVehicleBack, then GameModeBack.
// Each step installs the next one, so a new screen has to name its own way back and that way back
// the one above it. No animation is given, so the rig is not told to play anything.
void CustomizeScreens::ChangePaint() {
    Enter({_ChangePaintPanel.Get(), _CustomizePanel.Get(), &MenuManager::PaintBack, nullptr,
           &MouseOrbit::CustomizeView});
}

void CustomizeScreens::PaintBack() {
    Enter({_CustomizePanel.Get(), _ChangePaintPanel.Get(), &MenuManager::CustomizeVehicleBack, nullptr,
           &MouseOrbit::CustomizeView});
}

// Orbiting stops while the wheels are in view, and RimBack allows it again and plays the matching
// "changewheelback". The two must stay paired, or the camera would remain locked on the customize
// panel.
void CustomizeScreens::ChangeRim() {
    Enter({_ChangeRimPanel.Get(), _CustomizePanel.Get(), &MenuManager::RimBack, "changewheel",
           &MouseOrbit::ChangeWheelView, 0});
    ShowStoredWheels();
}

void CustomizeScreens::RimBack() {
    Enter({_CustomizePanel.Get(), _ChangeRimPanel.Get(), &MenuManager::CustomizeVehicleBack,
           "changewheelback", &MouseOrbit::CustomizeView, 1});
}

// Shares the wheel view and the "changewheel" animation with the rim screen, so SuspensionBack
// undoes them with the same state as RimBack.
void CustomizeScreens::ChangeSuspension() {
    Enter({_ChangeSuspensionPanel.Get(), _CustomizePanel.Get(), &MenuManager::SuspensionBack, "changewheel",
           &MouseOrbit::ChangeWheelView, 0});
    // Camber and height are not stored: the sliders open on what the shown bus has now (a bus
    // stepped to in the garage comes with its own).
    if (vehicle::VehicleController* bus = vehicle::PlayerVehicles::Active()) {
        // Wheel 0 speaks for the whole bus, because the slider writes one camber to front and rear
        // alike. A bus without wheels has none to read, so the slider keeps its value. The scale
        // of 50 matches SetCambersBySlider: a camber of 0.5 reads "% 25".
        if (bus->WheelCount() > 0)
            ShowSlider(_CamberSlider.Get(), _camberPercentage.Get(), bus->camber(0), "% ", 50, 0);
        ShowSlider(_HeightSlider.Get(), _SuspensionPercentage.Get(), bus->suspensionTarget(), "% ", 100, 0);
    }
}

void CustomizeScreens::SuspensionBack() {
    Enter({_CustomizePanel.Get(), _ChangeSuspensionPanel.Get(), &MenuManager::CustomizeVehicleBack,
           "changewheelback", &MouseOrbit::CustomizeView, 1});
}

// The frame of the stored spoiler is lit after the panel is shown; SetSpoiler moves it when the
// player picks another.
void CustomizeScreens::ChangeSpoiler() {
    Enter({_SpoilerPanel.Get(), _CustomizePanel.Get(), &MenuManager::SpoilerBack, "spoiler",
           &MouseOrbit::SpolierView, 0});
    ShowStoredSpoiler();
}

void CustomizeScreens::SpoilerBack() {
    Enter({_CustomizePanel.Get(), _SpoilerPanel.Get(), &MenuManager::CustomizeVehicleBack, "spoilerback",
           &MouseOrbit::CustomizeView, 1});
}

void CustomizeScreens::ChangeVinyls() {
    Enter({_VinylsPaintPanel.Get(), _CustomizePanel.Get(), &MenuManager::PaintVinylsBack, nullptr,
           &MouseOrbit::SmokeView, 0});
}

// Ends on the front view, while the other ways back to the customize panel use CustomizeView.
void CustomizeScreens::PaintVinylsBack() {
    Enter({_CustomizePanel.Get(), _VinylsPaintPanel.Get(), &MenuManager::CustomizeVehicleBack, nullptr,
           &MouseOrbit::FrontView, 1});
}

// No panel is shown, only the colour canvas that EnterPaint enables, so SmokeBack has none to
// hide.
void CustomizeScreens::ChangeSmoke() {
    EnterPaint(PaintType::smoke,
               {nullptr, _CustomizePanel.Get(), &MenuManager::SmokeBack, "smoke", &MouseOrbit::SmokeView, 0});
    // The showroom bus puffs its smoke in the tyre-smoke colour while the player picks it.
    ShowSmokePreview(true);
}

void CustomizeScreens::SmokeBack() {
    LeavePaint({_CustomizePanel.Get(), nullptr, &MenuManager::CustomizeVehicleBack, "paint back",
                &MouseOrbit::CustomizeView, 1});
}

// Body, rim, cliper and window tint share this one panel and differ in picker type, animation,
// camera view and way back. The paint panel is not hidden on entry, and the way back shows it
// again in any case.
void CustomizeScreens::PaintBody() {
    EnterPaint(PaintType::Body, {_BodyPaintPanel.Get(), nullptr, &MenuManager::PaintBodyBack, "paint",
                                 &MouseOrbit::PaintBody, 0});
}

// Has a way back of its own because it plays "changewheel", which PaintRimBack undoes with
// "changewheelback". The other three parts return through PaintBodyBack and "paint back".
void CustomizeScreens::PaintRim() {
    EnterPaint(PaintType::Rim, {_BodyPaintPanel.Get(), nullptr, &MenuManager::PaintRimBack, "changewheel",
                                &MouseOrbit::RimPaintView, 0});
}

void CustomizeScreens::PaintCliper() {
    EnterPaint(PaintType::Cliper, {_BodyPaintPanel.Get(), nullptr, &MenuManager::PaintBodyBack, "cliperpaint",
                                   &MouseOrbit::CliperView, 0});
}

void CustomizeScreens::PaintWindowTint() {
    EnterPaint(PaintType::WindowTint, {_BodyPaintPanel.Get(), nullptr, &MenuManager::PaintBodyBack, "paint",
                                       &MouseOrbit::WindowTintView, 0});
}

void CustomizeScreens::PaintBodyBack() {
    LeavePaint({_ChangePaintPanel.Get(), _BodyPaintPanel.Get(), &MenuManager::PaintBack, "paint back",
                &MouseOrbit::CustomizeView, 1});
}

void CustomizeScreens::PaintRimBack() {
    LeavePaint({_ChangePaintPanel.Get(), _BodyPaintPanel.Get(), &MenuManager::PaintBack, "changewheelback",
                &MouseOrbit::CustomizeView, 1});
}

namespace {
void SetLabel(engine::Text* label, const std::string& text) {
    if (label) label->SetText(text);
}
// Turns the picker's plain number into a paint type. Without a picker the number is 0, and one
// outside 0 to 4, such as 7, becomes Body. A type numbered above 4 would need this range widened.
PaintType PickerType(const services::ColorPicker* picker) {
    const int t = picker ? picker->paintType : 0;
    return t >= 0 && t <= 4 ? static_cast<PaintType>(t) : PaintType::Body;
}
}  // namespace

// The part comes from the picker, so the same slider serves each part that EnterPaint opens. The
// label uses the same factor of 100 as there.
void CustomizeScreens::MaterialSmoothness(float value) {
    if (VehicleCustomization* live = VehicleCustomization::Instance.Get())
        live->SetSmoothness(value, PickerType(colorPicker.Get()));
    SetLabel(_glossinessPercentage.Get(), "% " + Format00(value * 100));
}

void CustomizeScreens::MaterialMatlic(float value) {
    if (VehicleCustomization* live = VehicleCustomization::Instance.Get())
        live->SetMatlic(value, PickerType(colorPicker.Get()));
    SetLabel(_matlicPercentage.Get(), "% " + Format00(value * 100));
}

void CustomizeScreens::ChangeWheelsBySlider(float value) {
    const auto& wheels = vehicle::VehicleSettings::Instance().changableWheels;
    // The fraction is dropped, so 2.9 picks wheel 2. A value that is not finite becomes -1 and
    // fails the range test below, which keeps it away from the conversion and the list index.
    const long index = std::isfinite(value) ? std::lround(std::trunc(value)) : -1;
    vehicle::VehicleController* bus = vehicle::PlayerVehicles::Active();
    if (bus && index >= 0 && index < static_cast<long>(wheels.size()) &&
        bus->ChangeWheels(wheels[static_cast<size_t>(index)], true))
        if (auto* own = bus->GetComponent<VehicleCustomization>()) {
            // The new wheels come in the size their model was made with; the bus keeps the
            // stored size, as it will on the route.
            const float size =
                PrefManager::GetSavedCustomization(PrefManager::Prefix::CarWheelSizeIndex, own->VehicleId);
            // The stored size is a float, and converting one outside the range of int is
            // undefined, so the bound is checked before the cast.
            if (std::isfinite(size) && std::abs(size) < 1e6f)
                own->WheelSize(static_cast<int>(std::trunc(size)));
        }
    if (VehicleCustomization* live = VehicleCustomization::Instance.Get())
        PrefManager::SaveCustomization(PrefManager::Prefix::CarWheelIndex, live->VehicleId, value);
    // The value stored above counts from 0 and the label from 1: slider value 2 reads "03".
    SetLabel(_ChangewheelPercentage.Get(), Format00(value + 1));
}

// The bus gets a whole size index, while the slider's value is what is stored.
// ChangeWheelsBySlider reads it back to size newly fitted wheels. A value that is not finite never
// reaches the cast.
void CustomizeScreens::ChangeWheelSize(float value) {
    if (VehicleCustomization* live = VehicleCustomization::Instance.Get()) {
        if (std::isfinite(value)) live->WheelSize(static_cast<int>(std::trunc(value)));
        PrefManager::SaveCustomization(PrefManager::Prefix::CarWheelSizeIndex, live->VehicleId, value);
    }
    SetLabel(_ChangeWheelSizePercentage.Get(), Format00(value + 1));
}

// Camber and height change the bus on display only; nothing is stored.
void CustomizeScreens::SetCambersBySlider(float value) {
    if (vehicle::VehicleController* bus = vehicle::PlayerVehicles::Active()) {
        bus->SetFrontCambers(value);
        bus->SetRearCambers(value);
    }
    // The factor of 50 must stay equal to the one in ChangeSuspension, so that the label reads the
    // same on opening and while sliding.
    SetLabel(_camberPercentage.Get(), "% " + Format00(value * 50));
}

void CustomizeScreens::SetSuspensionTargetsBySlider(float value) {
    if (vehicle::VehicleController* bus = vehicle::PlayerVehicles::Active())
        bus->SetAllSuspensionsTargetPos(value);
    SetLabel(_SuspensionPercentage.Get(), "% " + Format00(value * 100));
}

// Clears every frame before lighting the chosen one. An index without a frame lights none but is
// still passed on to the bus's customization. The click is played here because no screen changes
// and Enter is not involved.
void CustomizeScreens::SetSpoiler(int vid) {
    for (const auto& b : Border)
        if (b) b->SetActive(false);
    if (vid >= 0 && vid < static_cast<int>(Border.size()))
        if (engine::GameObject* b = Border[static_cast<size_t>(vid)].Get()) b->SetActive(true);
    if (VehicleCustomization* live = VehicleCustomization::Instance.Get()) live->SetSpoiler(vid);
    Click();
}

void CustomizeScreens::SetVinyls(int) {
    Click();
}

}  // namespace game
