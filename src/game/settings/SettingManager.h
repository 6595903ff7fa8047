// The settings screen, placed in the menu's settings panel (isMenu) and in the gameplay pause
// overlay's settings window (isGamePlay) with the same sections: controls, graphics, gameplay,
// audio and the language flags. At its start it restores every control from the stored values
// through the same handlers a touch uses, so each is stored and applied again (without the
// click sound); afterwards each handler stores its value at once and applies it where the
// scene allows: in the menu only the screen, the music and the engine-wide graphics change; in
// gameplay the driving package, the driving controls and the bus follow too (the driving aids
// one second after the start, on the game clock).
//
// A stored option outside its row is shown as the nearest option, and a slider value outside
// its slider's range as the nearest end, each with one error line; neither indexes past a row.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/settings/SettingRecords.h"

namespace game {

class SettingManager : public engine::Component {
public:
    // Shadow, shadow distance, draw distance and frame-rate option of each quality level 0..3.
    struct QualityPreset {
        int shadows;
        float shadowDistance;
        float cameraFar;
        int fps;
    };
    static const QualityPreset kQualityPresets[4];

    std::vector<HeaderSetting> Header;
    ControlSetting controllSettings;
    GraphicSetting GraphicSettings;
    GamePlaySetting gamePlaySettings;
    ObjectRow flagBorders;
    MusicSetting musicSettings;
    bool isMenu = false;
    bool isGamePlay = false;
    bool isRaceTrack = false;  // keeps the draw distance off the driving camera
    bool isLoad = false;       // false until the start has restored everything: no click sound
    // The decimal separator of the value labels (the device's, unless a caller sets one).
    char decimalSeparator;

    SettingManager();

    // Restores every section, then lets clicks sound.
    void Start() override;
    // "Button Click" once the screen has loaded, when the audio manager exists.
    void Click();

    // Control section.
    void CarControll(int type);
    void SteeringSensitivity(float value);
    void ButtonSensitivity(float value);
    void GyroSensitivity(float value);
    void GasPedal(int type);
    void GearType(int type);
    void TuchVibration(int type);
    void ABS();
    void ESP();
    void TCS();
    void SteeringHelper();

    // Tabs and flags.
    void HeaderSelect(int id);
    void FlagBroder(int fid);

    // Graphics section.
    void GameQuality(int level);
    void Shadow(int type);
    void ShadowDistance(float value);
    void CameraFar(float value);
    void FPS(int type);

    // Gameplay section.
    void SpeedUnit(int type);
    // Vehicles on the road from the next route on, 0 for an empty road.
    void TrafficDensity(float value);
    void SideViewCamera(int type);
    void Driver(int type);
    void DriverHand(int type);
    // The assists, each 0 off (the default), 1 on; in gameplay each applies at once.
    void SteeringAssist(int type);
    void SpeedHold(int type);
    void ZoneCue(int type);
    void CornerShapes(int type);
    void LargeText(int type);
    // The keyboard's driving keys: the next letter or digit pressed becomes the key of
    // action 0 gas, 1 brake, 2 left or 3 right; Escape leaves it as it was.
    void RemapKey(int action);
    int remapping() const { return remapping_; }
    // While a key is awaited, listens for it.
    void Update() override;

    // Audio section.
    void Music(int type);
    void MusicVolume(float value);
    void SoundEffect(int type);
    void EnginSound(int type);

    // The start's restores and the appliers they share with the handlers.
    void InitControll();
    void InitVehicleSettings();
    void InitGraphic();
    void InitGamePlay();
    void InitMusic();
    void UpdateVehicleSettings(bool isGamePlay, int type);
    void ManageSenstivityControll(int type);
    void UpdateGameControll(bool isGamePlay);
    void UpdateGasPedal(bool isGamePlay);
    void UpdateSteeringSensitivity();
    void UpdateButtonSensitivity(bool isGamePlay);
    void UpdateGyroSensitivity(bool isGamePlay);
    void UpdateGearSystem(bool isGameplay);
    void UpdateShadow(bool isGamePlay);
    void UpdateCameraFar(bool isGamePlay);
    void UpdateSpeedUnit(bool isGamePlay);
    void UpdateAssists(bool isGamePlay);
    // Stores `text`'s bindings, shows them and gives them to the driving controls.
    void ApplyKeyBindings(const std::string& text);

private:
    // Hides every outline of `row` and shows the one of `index` (the nearest when outside).
    static void ShowOption(const ObjectRow& row, int index, const char* what);
    // `value` brought inside the slider's range (and finite), with one error line when it was not.
    static float InsideSlider(float value, const engine::Ref<engine::Slider>& slider, const char* what);
    // Whether a slider's handler stores `shown` for the `asked` value it was called with.
    bool StoresShown(float asked, float shown) const;
    // Whether the scene's light has real-time shadows when they are switched on.
    bool ShadowsSuitTheLight() const;
    // Stores a driving aid's toggle: on (1) unless it is on now.
    void ToggleAid(int k);
    int remapping_ = -1;
};

}  // namespace game
