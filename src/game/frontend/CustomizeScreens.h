// The screens below the garage: the upgrade panel and the customization screens (paint, wheels,
// suspension, spoiler, vinyls, tyre smoke). Each screen change shows and hides its panels,
// makes its way back the shared button's only action, plays the showroom rig's state, turns
// the camera to its preset and allows or stops free orbiting; the sliders and options reach
// the shown bus's customization. The menu controller's customization operations forward here.
#pragma once

#include <vector>

#include "engine/core/Ref.h"

namespace engine {
class Canvas;
class GameObject;
class Slider;
class Text;
class UiFields;
}  // namespace engine

namespace services {
class ColorPicker;
}

namespace game {

class MenuManager;
class MouseOrbit;
enum class PaintType;

class CustomizeScreens {
public:
    engine::Ref<engine::Canvas> _ColorCanvas;
    engine::Ref<engine::GameObject> _UpgradePanel;
    engine::Ref<engine::GameObject> _CustomizePanel;
    engine::Ref<engine::GameObject> _ChangePaintPanel;
    engine::Ref<engine::GameObject> _ChangeRimPanel;
    engine::Ref<engine::GameObject> _ChangeSuspensionPanel;
    engine::Ref<engine::GameObject> _BodyPaintPanel;
    engine::Ref<engine::GameObject> _VinylsPaintPanel;
    engine::Ref<engine::GameObject> _SpoilerPanel;
    engine::Ref<engine::Slider> _glossinessSlider;
    engine::Ref<engine::Slider> _matlicSlider;
    engine::Ref<engine::Slider> _ChangeWheelSlider;
    engine::Ref<engine::Slider> _CamberSlider;
    engine::Ref<engine::Slider> _HeightSlider;
    engine::Ref<engine::Slider> _WheelSizeSlider;
    engine::Ref<engine::Text> _glossinessPercentage;
    engine::Ref<engine::Text> _matlicPercentage;
    engine::Ref<engine::Text> _ChangewheelPercentage;
    engine::Ref<engine::Text> _camberPercentage;
    engine::Ref<engine::Text> _SuspensionPercentage;
    engine::Ref<engine::Text> _ChangeWheelSizePercentage;
    std::vector<engine::Ref<engine::GameObject>> Border;  // a selection frame a spoiler option
    engine::Ref<services::ColorPicker> colorPicker;       // the paint screens' colour picker
    static constexpr int kSpoilerOptions = 3;

    // The widgets above, by their nodes in the customization screens' file (the upgrade
    // panel by its node in the menu's).
    void Fields(engine::UiFields& f);
    void UpgradeFields(engine::UiFields& f);

    explicit CustomizeScreens(engine::Ref<MenuManager> menu) : menu_(menu) {}

    void UpgradeVehicle();
    void CustomizeVehicle();
    void ChangePaint();
    void ChangeRim();
    void ChangeSuspension();
    void ChangeSpoiler();
    void ChangeVinyls();
    void ChangeSmoke();
    void PaintBody();
    void PaintRim();
    void PaintCliper();
    void PaintWindowTint();
    void UpgradeVehicleBack();
    void CustomizeVehicleBack();
    void PaintBack();
    void RimBack();
    void SuspensionBack();
    void SpoilerBack();
    void PaintVinylsBack();
    void PaintBodyBack();
    void SmokeBack();
    void PaintRimBack();
    void MaterialSmoothness(float value);
    void MaterialMatlic(float value);
    void ChangeWheelsBySlider(float value);
    void ChangeWheelSize(float value);
    void SetCambersBySlider(float value);
    void SetSuspensionTargetsBySlider(float value);
    void SetSpoiler(int vid);
    void SetVinyls(int vid);

private:
    // One screen change (see the .cpp for the table it follows).
    struct Screen {
        engine::GameObject* on = nullptr;
        engine::GameObject* off = nullptr;
        void (MenuManager::*back)() = nullptr;
        const char* animation = nullptr;  // null: none played
        void (MouseOrbit::*view)() = nullptr;
        int orbit = -1;  // -1 unchanged, else the new canRotate
    };
    void Enter(const Screen& s);
    // A paint screen: the picker's type first, then the screen, the canvas and the sliders.
    void EnterPaint(PaintType type, const Screen& s);
    void LeavePaint(const Screen& s);
    void EnableColorCanvas(bool on);
    engine::GameObject* GaragePanel() const;
    void BackIcon() const;  // the shared button shows the back arrow
    void Click() const;
    // A screen opening on what is stored: the slider set without its handler and its label.
    void ShowSlider(engine::Slider* slider, engine::Text* label, float value, const char* prefix, float scale,
                    float offset);
    void ShowStoredWheels();
    void ShowStoredSpoiler();
    // The showroom bus's smoke preview (the bus the garage on the menu's object shows).
    void ShowSmokePreview(bool on);

    engine::Ref<MenuManager> menu_;
};

}  // namespace game
