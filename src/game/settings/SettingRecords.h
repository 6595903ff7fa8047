// The settings screen's records of scene references, one per section, filled where the screen
// is built: the tabs, the control section, the graphics section, the gameplay section and the
// audio section. Option rows are one outline object per option, indexed by the stored value.
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"

namespace game {

using ObjectRow = std::vector<engine::Ref<engine::GameObject>>;

// One tab of the screen.
struct HeaderSetting {
    std::string name;  // as authored; nothing reads it
    engine::Ref<engine::Text> heading;
    engine::Ref<engine::GameObject> bottomLine;
    engine::Ref<engine::GameObject> controlBody;
};

struct ControlSetting {
    ObjectRow ControllOutLine;                                       // by stored steering option
    ObjectRow gasPedalOutLine;                                       // 0 normal, 1 gradual
    ObjectRow gearOutLine;                                           // 0 automatic, 1 manual
    ObjectRow vibrationOutLine;                                      // by stored vibration option
    engine::Ref<engine::GameObject> abs, esp, tcs, steeringHealper;  // "on" marks
    engine::Ref<engine::Text> steeringSensitivirtText;
    engine::Ref<engine::Slider> steeringSensitivirtSlider;
    engine::Ref<engine::Text> buttonSensitivirtText;
    engine::Ref<engine::Slider> buttonSensitivirtSlider;
    engine::Ref<engine::Text> gyroSensitivirtText;
    engine::Ref<engine::Slider> gyroSensitivirtSlider;
    engine::Ref<engine::Slider> trafficDensitySlider;  // the gameplay tab's traffic control
    engine::Ref<engine::Text> trafficDensityText;
};

struct GraphicSetting {
    engine::Ref<engine::Texture> uncheckSprite;
    engine::Ref<engine::Texture> radioSprite;
    std::vector<engine::Ref<engine::Image>> qualityLevel;  // by level
    ObjectRow shadowOutLine;                               // 0 off, 1 on
    ObjectRow fpsOutLine;
    engine::Ref<engine::GameObject> batteryWarning;
    engine::Ref<engine::Text> shadowDistanceText;
    engine::Ref<engine::Text> cameraFarText;
    engine::Ref<engine::Slider> shadowDistanceSlider;
    engine::Ref<engine::Slider> cameraFarSlider;
    engine::UiEvent<> QualitySettingEvent;  // called after each quality change
};

// For the three view rows, 0 = shown, 1 = hidden.
struct GamePlaySetting {
    ObjectRow SpeedUnit;  // 0 km/h, 1 mph
    ObjectRow sideCamera;
    ObjectRow driver;
    ObjectRow driverHand;
    // The assists, each 0 off, 1 on.
    ObjectRow steeringAssist;
    ObjectRow speedHold;
    ObjectRow zoneCue;
    ObjectRow cornerShapes;
    ObjectRow largeText;
    // The captions of the gas, brake, left and right key buttons.
    std::vector<engine::Ref<engine::Text>> keyCaptions;
};

struct MusicSetting {
    ObjectRow music;              // 0 off, 1 on
    ObjectRow soundEffect;        // 0 off, 1 on
    ObjectRow engineSoundEffect;  // 0 off, 1 on
    engine::Ref<engine::Text> musicVolumeText;
    engine::Ref<engine::Slider> musicVolumeSlider;
};

}  // namespace game
