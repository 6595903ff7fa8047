// PrefManager: every value the game keeps between runs, by name, over the engine's preference
// store. It holds nothing itself; reads and writes go straight to the store (memory only; the
// store writes back to disk by itself).
//
// How to call it (all members are static):
//   - A property X is read with X() and written with SetX(value), whatever X's spelling:
//       int cash = PrefManager::PlayerLocalMoney();  PrefManager::SetPlayerLocalMoney(cash + 10);
//       if (PrefManager::soundEffect() == 1) ...;    float v = PrefManager::MusicVolume();
//       PrefManager::SetIsCruiseEnable(false);       int tcs = PrefManager::TCS();  // key "tcp"
//     Properties stored as "int read as bool" (IsCruiseEnable, IsShowAd, IsShowCrossPromotion)
//     take and return bool: true only when the stored integer is 1. Every other int property
//     (soundEffect, ABS, steeringHelper, ...) returns the stored integer as it is.
//   - Per-vehicle values keep their operation names: GetEnginUpgradeValue(vid),
//     SetEnginUpgradeValue(vid, val), GetCarLockStatus(carID), SetCarRVCount(carID), ...
//   - Customization values: SaveCustomization(prefix, vid, val), GetSavedCustomization,
//     IsSavedCustomization, HasKey(prefix, vid); prefixes in PrefManager::Prefix.
//   - Saved colours: GetSavedColor(Prefix::SavedColorBody, vid) / SetSavedColor(...).
//   - One operation that changes several values keeps them in one PrefManager::Batch, so the
//     file holds all of them or none (a purchase: the charge and the bus):
//       { PrefManager::Batch purchase; SetPlayerLocalMoney(cash - price); SetCarLockStatus(id); }
// Use from the main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/prefs/PrefStore.h"
#include "engine/prefs/PrefValue.h"

namespace game {

class PrefManager {
public:
    PrefManager() = delete;

    // The values stored while one lives reach the file in one commit when it goes: all of them
    // or, after a crash or a kill before that, none. Reads see each value at once, as always.
    class Batch {
    public:
        Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        engine::PrefStore::Batch batch_;
    };

    // Player and wallet.
    static std::string PlayerName();
    static void SetPlayerName(std::string_view value);
    static int PlayerLocalMoney();
    static void SetPlayerLocalMoney(int value);
    static int PlayerPremiumMoney();
    static void SetPlayerPremiumMoney(int value);
    static int PlayerSelectedCar();
    static void SetPlayerSelectedCar(int value);
    // Whether a selection was ever stored (the garage stores 0 at its first start).
    static bool HasPlayerSelectedCar();

    // Per-vehicle records: the key is the prefix followed by the id in decimal.
    // Marks the bus bought or unlocked (always stores 1; nothing locks a bus again).
    static void SetCarLockStatus(int carID);
    // True only when 1 is stored.
    static bool GetCarLockStatus(int carID);
    // Adds one to the bus's count of rewarded videos watched.
    static void SetCarRVCount(int carID);
    static int GetCarRVCount(int carID);
    static void SetEnginUpgradeValue(int vid, float val);
    static float GetEnginUpgradeValue(int vid);
    static void SetTyreUpgradeValue(int vid, float val);
    static float GetTyreUpgradeValue(int vid);
    static void SetSuspensionUpgradeValue(int vid, float val);
    static float GetSuspensionUpgradeValue(int vid);
    static void SetVinyleId(int vid, int val);
    static int GetVinyleId(int vid);

    // Customization values: a float under the caller's prefix + the vehicle id.
    static void SaveCustomization(std::string_view str, int vid, float val);
    // 0.0 when absent.
    static float GetSavedCustomization(std::string_view str, int vid);
    // True when the stored float truncated toward zero is 1 (1.0 and 1.9 yes; 0.99 and 2.0 no).
    static bool IsSavedCustomization(std::string_view str, int vid);
    // Whether str + id holds a value of any kind.
    static bool HasKey(std::string_view str, int vid);

    // Saved colours (text format belongs to the customization component); "" when absent.
    static std::string GetSavedColor(std::string_view prefix, int vid);
    static void SetSavedColor(std::string_view prefix, int vid, std::string_view text);

    // Modes, route and progress.
    static int GameMode();
    static void SetGameMode(int value);
    static int MapId();
    static void SetMapId(int value);
    static int WeatherCycle();
    static void SetWeatherCycle(int value);
    static int DayCycle();
    static void SetDayCycle(int value);
    static int ParkingLevels();
    static void SetParkingLevels(int value);
    static bool IsCruiseEnable();
    static void SetIsCruiseEnable(bool value);
    // The first-drive guide was finished or skipped: it is not shown again.
    static bool FirstDriveGuideDone();
    static void SetFirstDriveGuideDone(bool value);
    // The best passenger-comfort rating (1..5 stars) of a route by its index; 0 until one is
    // driven to the end. Key "BestComfortRating" + the route index.
    static int GetBestComfortRating(int route);
    static void SetBestComfortRating(int route, int stars);
    // The splash marker "IsSplash" (not a property of the game; the splash writes 1).
    static int IsSplash();
    static void SetIsSplash(int value);

    // Advertising switch.
    static bool IsShowAd();
    static void SetIsShowAd(bool value);

    // Control settings.
    static int SettingCarControll();
    static void SetSettingCarControll(int value);
    static float SettingSteeringSensitivity();
    static void SetSettingSteeringSensitivity(float value);
    static float ButtongSteeringSensitivity();
    static void SetButtongSteeringSensitivity(float value);
    static float GyroSteeringSensitivity();
    static void SetGyroSteeringSensitivity(float value);
    static int SettingCarAccelerateType();
    static void SetSettingCarAccelerateType(int value);
    static int SettingGear();
    static void SetSettingGear(int value);
    static int SettingVibration();
    static void SetSettingVibration(int value);
    static int ABS();  // key "abs"
    static void SetABS(int value);
    static int ESP();  // key "esp"
    static void SetESP(int value);
    static int TCS();  // key "tcp"
    static void SetTCS(int value);
    static int steeringHelper();
    static void SetsteeringHelper(int value);
    static int TrafficDensity();
    static void SetTrafficDensity(int value);

    // Graphics settings.
    static int SettingGraphicQuality();
    static void SetSettingGraphicQuality(int value);
    static int SettingGraphicShadow();
    static void SetSettingGraphicShadow(int value);
    static float SettingGraphicShadowDistance();
    static void SetSettingGraphicShadowDistance(float value);
    static float SettingCameraFar();
    static void SetSettingCameraFar(float value);
    static int SettingFPS();
    static void SetSettingFPS(int value);

    // Gameplay settings.
    static int SpeedUnit();
    static void SetSpeedUnit(int value);
    static int sideCamera();
    static void SetsideCamera(int value);
    static int driver();
    static void Setdriver(int value);
    static int driverHand();
    static void SetdriverHand(int value);

    // Assists, each 0 off (the default) or 1 on: lane keeping by the autopilot while the
    // player works the pedals, the speed held at the road's limit, a sound when the four
    // wheels are in the zone, shapes on the parking corners, larger text on the HUD.
    static int SteeringAssist();
    static void SetSteeringAssist(int value);
    static int SpeedHold();
    static void SetSpeedHold(int value);
    static int ZoneCue();
    static void SetZoneCue(int value);
    static int CornerShapes();
    static void SetCornerShapes(int value);
    static int LargeText();
    static void SetLargeText(int value);
    // The keyboard's gas, brake, left and right keys by name ("W,S,A,D").
    static std::string KeyBindings();
    static void SetKeyBindings(std::string_view value);

    // Audio settings.
    static int gameMusic();
    static void SetgameMusic(int value);
    static float MusicVolume();
    static void SetMusicVolume(float value);
    static int soundEffect();
    static void SetsoundEffect(int value);
    static int EngineSoundEffect();
    static void SetEngineSoundEffect(int value);

    // Language and region.
    static int Language();
    static void SetLanguage(int value);
    static int Region();
    static void SetRegion(int value);

    // Declared keys that nothing in the game writes or uses.
    static int GameModeType();
    static void SetGameModeType(int value);
    static int TimeTrailLevels();
    static void SetTimeTrailLevels(int value);
    static int RacingLevels();
    static void SetRacingLevels(int value);
    static int ParkourLevels();
    static void SetParkourLevels(int value);
    static int TaxiLevels();
    static void SetTaxiLevels(int value);
    static int FreeModeType();
    static void SetFreeModeType(int value);
    static int SceneId();
    static void SetSceneId(int value);
    static bool IsShowCrossPromotion();
    static void SetIsShowCrossPromotion(bool value);
    static int AppIDAndroid();  // key "PromotionAppIdAndroid"
    static void SetAppIDAndroid(int value);
    static int IOSAppIDIOS();  // key "PromotionAppIdIOS"
    static void SetIOSAppIDIOS(int value);
    static std::string AppBundleAndroid();
    static void SetAppBundleAndroid(std::string_view value);
    static std::string AppBundleIOS();
    static void SetAppBundleIOS(std::string_view value);

    // Restores the control settings (steering sensitivity to 5.0, not its read default).
    static void ResetCarControll();

    // Prefixes of the per-vehicle keys that callers pass in.
    struct Prefix {
        static constexpr std::string_view CarWheelIndex = "CarWheelIndex";
        static constexpr std::string_view CarWheelSizeIndex = "CarWheelSizeIndex";
        static constexpr std::string_view Spolier = "Spolier";
        static constexpr std::string_view bodypaint = "bodypaint";
        static constexpr std::string_view rimpaint = "rimpaint";
        static constexpr std::string_view cliperpaint = "cliperpaint";
        static constexpr std::string_view windowtintpaint = "windowtintpaint";
        static constexpr std::string_view smokepaint = "smokepaint";
        static constexpr std::string_view bodyglossiness = "bodyglossiness";
        static constexpr std::string_view rimglossiness = "rimglossiness";
        static constexpr std::string_view cliperglossiness = "cliperglossiness";
        static constexpr std::string_view windowtintglossiness = "windowtintglossiness";
        static constexpr std::string_view bodymetallic = "bodymetallic";
        static constexpr std::string_view rimmetallic = "rimmetallic";
        static constexpr std::string_view clipermetallic = "clipermetallic";
        static constexpr std::string_view windowtintTransparency = "windowtintTransparency";
        static constexpr std::string_view SavedColorBody = "SavedColorBody";
        static constexpr std::string_view SavedColorRim = "SavedColorRim";
        static constexpr std::string_view SavedColorCliper = "SavedColorCliper";
        static constexpr std::string_view SavedColorWindowTint = "SavedColorWindowTint";
        static constexpr std::string_view SavedColorSmoke = "SavedColorSmoke";
    };

    // The key set, for tools and the command line.
    struct DeclaredKey {
        std::string_view property;  // accessor name; empty for the splash marker
        std::string_view key;
        engine::PrefKind kind;
        bool isBool;  // int read as bool
        int32_t intDefault;
        float floatDefault;
        std::string_view stringDefault;
    };
    struct VehiclePrefix {
        std::string_view prefix;
        engine::PrefKind kind;
        bool isBool;
    };
    // A full key (fixed, or prefix + decimal id) with its kind and the value read when absent.
    struct KeyInfo {
        std::string key;
        engine::PrefKind kind;
        bool isBool;
        engine::PrefValue defaultValue;
    };
    static std::span<const DeclaredKey> DeclaredKeys();
    static std::span<const VehiclePrefix> VehiclePrefixes();
    // The declared key named `key` ("MapId", "EnginUpgradeValue3"); nullopt when undeclared.
    static std::optional<KeyInfo> FindKey(std::string_view key);
    // Prefix + id in decimal ("EnginUpgradeValue" + 12 = "EnginUpgradeValue12").
    static std::string VehicleKey(std::string_view prefix, int vid);
};

}  // namespace game
