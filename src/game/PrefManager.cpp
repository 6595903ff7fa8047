/*
 * Gives the game's stored preferences typed accessors over PlayerPrefs, and describes the keys so
 * that other code can look up their kind and default. Fixed keys come from one macro list,
 * expanded once into getters and setters and once into the table of declared keys, so both share
 * the same defaults. Keys kept per vehicle or per route are a prefix with a number appended, and
 * all of them are built through WithVehicleKey or VehicleKey. FindKey works the other way, from a
 * key's text back to its description. No values are cached here: each accessor goes to
 * PlayerPrefs.
 */
#include "game/PrefManager.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "engine/prefs/PlayerPrefs.h"

namespace game {

using engine::PlayerPrefs;
using engine::PrefKind;

PrefManager::Batch::Batch() : batch_(PlayerPrefs::Store()) {}

// Every fixed key once: accessor, key, default. I: int, F: float, S: string, B: int read as bool.
#define COACHWAY_FIXED_KEYS(I, F, S, B)                                    \
    S(PlayerName, "PlayerName", "Driver")                                  \
    I(PlayerLocalMoney, "PlayerLocalMoney", 500)                           \
    I(PlayerPremiumMoney, "PlayerPremiumMoney", 50)                        \
    I(PlayerSelectedCar, "PlayerSelectedCar", 0)                           \
    I(GameMode, "GameMode", 1)                                             \
    I(MapId, "MapId", 0)                                                   \
    I(WeatherCycle, "WeatherCycle", 0)                                     \
    I(DayCycle, "DayCycle", 0)                                             \
    I(ParkingLevels, "ParkingLevels", 0)                                   \
    B(IsCruiseEnable, "IsCruiseEnable", false)                             \
    B(IsShowAd, "IsShowAd", false)                                         \
    B(FirstDriveGuideDone, "FirstDriveGuideDone", false)                   \
    I(SettingCarControll, "SettingCarControll", 1)                         \
    F(SettingSteeringSensitivity, "SettingSteeringSensitivity", 2.0f)      \
    F(ButtongSteeringSensitivity, "ButtongSteeringSensitivity", 5.0f)      \
    F(GyroSteeringSensitivity, "GyroSteeringSensitivity", 5.0f)            \
    I(SettingCarAccelerateType, "SettingCarAccelerateType", 0)             \
    I(SettingGear, "SettingGear", 0)                                       \
    I(SettingVibration, "SettingVibration", 1)                             \
    I(ABS, "abs", 1)                                                       \
    I(ESP, "esp", 0)                                                       \
    I(TCS, "tcp", 0)                                                       \
    I(steeringHelper, "steeringHelper", 1)                                 \
    I(TrafficDensity, "TrafficDensity", 15)                                \
    I(SettingGraphicQuality, "SettingGraphicQuality", 2)                   \
    I(SettingGraphicShadow, "SettingGraphicShadow", 0)                     \
    F(SettingGraphicShadowDistance, "SettingGraphicShadowDistance", 70.0f) \
    F(SettingCameraFar, "SettingCameraFar", 300.0f)                        \
    I(SettingFPS, "SettingFPS", 0)                                         \
    I(SpeedUnit, "SpeedUnit", 0)                                           \
    I(sideCamera, "sideCamera", 0)                                         \
    I(driver, "driver", 0)                                                 \
    I(driverHand, "driverHand", 0)                                         \
    I(SteeringAssist, "SteeringAssist", 0)                                 \
    I(SpeedHold, "SpeedHold", 0)                                           \
    I(ZoneCue, "ZoneCue", 0)                                               \
    I(CornerShapes, "CornerShapes", 0)                                     \
    I(LargeText, "LargeText", 0)                                           \
    S(KeyBindings, "KeyBindings", "W,S,A,D")                               \
    I(gameMusic, "gameMusic", 1)                                           \
    F(MusicVolume, "MusicVolume", 1.0f)                                    \
    I(soundEffect, "soundEffect", 1)                                       \
    I(EngineSoundEffect, "EngineSoundEffect", 1)                           \
    I(Language, "Language", 0)                                             \
    I(Region, "Region", 2)                                                 \
    I(GameModeType, "GameModeType", 0)                                     \
    I(TimeTrailLevels, "TimeTrailLevels", 0)                               \
    I(RacingLevels, "RacingLevels", 0)                                     \
    I(ParkourLevels, "ParkourLevels", 0)                                   \
    I(TaxiLevels, "TaxiLevels", 0)                                         \
    I(FreeModeType, "FreeModeType", 0)                                     \
    I(SceneId, "SceneId", 0)                                               \
    B(IsShowCrossPromotion, "IsShowCrossPromotion", false)                 \
    I(AppIDAndroid, "PromotionAppIdAndroid", 0)                            \
    I(IOSAppIDIOS, "PromotionAppIdIOS", 0)                                 \
    S(AppBundleAndroid, "AppBundleAndroid", "")                            \
    S(AppBundleIOS, "AppBundleIOS", "")

// Turns a row such as I(MapId, "MapId", 0) into MapId() and SetMapId(int). The default takes part
// only in the read, and neither side checks a range, so callers must cope with whatever number is
// stored. The stored key is the second argument and may differ from the accessor's name, as with
// ABS and "abs".
#define DEFINE_INT(p, k, d)               \
    int PrefManager::p() {                \
        return PlayerPrefs::GetInt(k, d); \
    }                                     \
    void PrefManager::Set##p(int value) { \
        PlayerPrefs::SetInt(k, value);    \
    }
#define DEFINE_FLOAT(p, k, d)               \
    float PrefManager::p() {                \
        return PlayerPrefs::GetFloat(k, d); \
    }                                       \
    void PrefManager::Set##p(float value) { \
        PlayerPrefs::SetFloat(k, value);    \
    }
// The getter returns its own string, while the setter takes a view and so accepts literals and
// strings alike.
#define DEFINE_STRING(p, k, d)                         \
    std::string PrefManager::p() {                     \
        return PlayerPrefs::GetString(k, d);           \
    }                                                  \
    void PrefManager::Set##p(std::string_view value) { \
        PlayerPrefs::SetString(k, value);              \
    }
// Only a stored 1 is true; an absent key reads 0.
#define DEFINE_BOOL(p, k, d)                             \
    bool PrefManager::p() {                              \
        return PlayerPrefs::GetInt(k, (d) ? 1 : 0) == 1; \
    }                                                    \
    void PrefManager::Set##p(bool value) {               \
        PlayerPrefs::SetInt(k, value ? 1 : 0);           \
    }
// The macros are passed by position: int, float, string, bool. Each row defines two members, so a
// new row also needs both declared in the class or this line does not compile.
COACHWAY_FIXED_KEYS(DEFINE_INT, DEFINE_FLOAT, DEFINE_STRING, DEFINE_BOOL)

namespace {
// One table row: accessor name, key, kind, bool flag, then the int, float and string defaults, of
// which only the one matching the kind counts. The trailing comma lets the rows follow one another
// inside the array's braces.
#define ROW_INT(p, k, d) {#p, k, PrefKind::Int, false, d, 0.0f, {}},
#define ROW_FLOAT(p, k, d) {#p, k, PrefKind::Float, false, 0, d, {}},
#define ROW_STRING(p, k, d) {#p, k, PrefKind::String, false, 0, 0.0f, d},
// A bool is stored as an int, so its kind is Int and the flag alone sets it apart. Its default
// becomes 1 or 0, the same conversion DEFINE_BOOL uses.
#define ROW_BOOL(p, k, d) {#p, k, PrefKind::Int, true, (d) ? 1 : 0, 0.0f, {}},
// IsSplash is added by hand because its accessors are written out below rather than generated. Its
// default here must stay equal to the one in IsSplash().
constexpr PrefManager::DeclaredKey kDeclaredKeys[] = {
    COACHWAY_FIXED_KEYS(ROW_INT, ROW_FLOAT, ROW_STRING, ROW_BOOL)  //
    {"", "IsSplash", PrefKind::Int, false, 0, 0.0f, {}},
};

// These texts are the start of the stored keys, odd spellings included. Changing one would leave
// values already saved under the old key unread.
constexpr std::string_view kCarLock = "IsCarPurchasedOrUnlocked";
constexpr std::string_view kCarRV = "CarRVStatus";
constexpr std::string_view kEngine = "EnginUpgradeValue";
constexpr std::string_view kTyre = "TyreUpgradeValue";
constexpr std::string_view kSuspension = "SetSuspensionUpgradeValue";
constexpr std::string_view kVinyle = "VinyleId";
constexpr std::string_view kBestComfort = "BestComfortRating";  // + route index

using P = PrefManager::Prefix;
// The kind of each row must agree with the functions that use the prefix: ReadInt and WriteInt for
// Int, ReadFloat and WriteFloat for Float, the saved colour functions for String. FindKey reports
// the kind from here, so a new prefix needs a row or its keys are unknown to it. Only the lock is
// marked as a bool.
constexpr PrefManager::VehiclePrefix kVehiclePrefixes[] = {
    {kCarLock, PrefKind::Int, true},
    {kCarRV, PrefKind::Int, false},
    {kEngine, PrefKind::Float, false},
    {kTyre, PrefKind::Float, false},
    {kSuspension, PrefKind::Float, false},
    {kVinyle, PrefKind::Int, false},
    {kBestComfort, PrefKind::Int, false},
    {P::CarWheelIndex, PrefKind::Float, false},
    {P::CarWheelSizeIndex, PrefKind::Float, false},
    {P::Spolier, PrefKind::Float, false},
    {P::bodypaint, PrefKind::Float, false},
    {P::rimpaint, PrefKind::Float, false},
    {P::cliperpaint, PrefKind::Float, false},
    {P::windowtintpaint, PrefKind::Float, false},
    {P::smokepaint, PrefKind::Float, false},
    {P::bodyglossiness, PrefKind::Float, false},
    {P::rimglossiness, PrefKind::Float, false},
    {P::cliperglossiness, PrefKind::Float, false},
    {P::windowtintglossiness, PrefKind::Float, false},
    {P::bodymetallic, PrefKind::Float, false},
    {P::rimmetallic, PrefKind::Float, false},
    {P::clipermetallic, PrefKind::Float, false},
    {P::windowtintTransparency, PrefKind::Float, false},
    {P::SavedColorBody, PrefKind::String, false},
    {P::SavedColorRim, PrefKind::String, false},
    {P::SavedColorCliper, PrefKind::String, false},
    {P::SavedColorWindowTint, PrefKind::String, false},
    {P::SavedColorSmoke, PrefKind::String, false},
};

// Builds prefix + id on the stack (these are read every frame) and hands it to `use`.
template <typename Use>
auto WithVehicleKey(std::string_view prefix, int vid, Use&& use) {
    // An int takes at most 11 characters ("-2147483648"), so the 12 reserved below always hold the
    // number and to_chars can't run out of room. Prefixes of up to 84 characters take this path.
    char buf[96];
    if (prefix.size() + 12 <= sizeof buf) {
        std::memcpy(buf, prefix.data(), prefix.size());
        const auto end = std::to_chars(buf + prefix.size(), buf + sizeof buf, vid).ptr;
        // to_chars writes no terminator, so the length comes from its end pointer: "VinyleId" with
        // id 12 gives a view of 10 characters. The view points into this call's stack, so `use`
        // must not keep it.
        return use(std::string_view(buf, static_cast<size_t>(end - buf)));
    }
    // A longer prefix, which the public functions may be given, gets a heap string instead. Both
    // paths must spell the key alike, or a value would be lost when the prefix length crosses the
    // limit.
    const std::string key = PrefManager::VehicleKey(prefix, vid);
    return use(std::string_view(key));
}

// A missing key reads as 0, the default FindKey also reports for Float prefixes. Use HasKey to
// tell a missing value from a stored 0.
float ReadFloat(std::string_view prefix, int vid) {
    return WithVehicleKey(prefix, vid, [](std::string_view k) { return PlayerPrefs::GetFloat(k, 0.0f); });
}
void WriteFloat(std::string_view prefix, int vid, float v) {
    WithVehicleKey(prefix, vid, [v](std::string_view k) { PlayerPrefs::SetFloat(k, v); });
}
int ReadInt(std::string_view prefix, int vid) {
    return WithVehicleKey(prefix, vid, [](std::string_view k) { return PlayerPrefs::GetInt(k, 0); });
}
void WriteInt(std::string_view prefix, int vid, int v) {
    WithVehicleKey(prefix, vid, [v](std::string_view k) { PlayerPrefs::SetInt(k, v); });
}
}  // namespace

// Tells a player who has never had a car stored from one who has car 0, since PlayerSelectedCar()
// returns 0 for both.
bool PrefManager::HasPlayerSelectedCar() {
    return PlayerPrefs::HasKey("PlayerSelectedCar");
}

// The number follows the prefix with no separator: "VinyleId" and 12 give "VinyleId12". FindKey
// takes keys apart on this form, so the two must change together.
std::string PrefManager::VehicleKey(std::string_view prefix, int vid) {
    std::string key(prefix);
    key += std::to_string(vid);
    return key;
}

// Stores 1 under a key that reads "purchased or unlocked", so a true GetCarLockStatus means the
// car is available, not locked. Nothing in this function can set it back.
void PrefManager::SetCarLockStatus(int carID) {
    WriteInt(kCarLock, carID, 1);
}
bool PrefManager::GetCarLockStatus(int carID) {
    return ReadInt(kCarLock, carID) == 1;
}
// Adds one to the stored count rather than setting a given value; the first call for a car takes
// it from 0 to 1.
void PrefManager::SetCarRVCount(int carID) {
    const int count = ReadInt(kCarRV, carID);
    // A count from the file at INT32_MAX must not overflow.
    WriteInt(kCarRV, carID, count == INT32_MAX ? count : count + 1);
}
int PrefManager::GetCarRVCount(int carID) {
    return ReadInt(kCarRV, carID);
}
void PrefManager::SetEnginUpgradeValue(int vid, float val) {
    WriteFloat(kEngine, vid, val);
}
float PrefManager::GetEnginUpgradeValue(int vid) {
    return ReadFloat(kEngine, vid);
}
void PrefManager::SetTyreUpgradeValue(int vid, float val) {
    WriteFloat(kTyre, vid, val);
}
float PrefManager::GetTyreUpgradeValue(int vid) {
    return ReadFloat(kTyre, vid);
}
void PrefManager::SetSuspensionUpgradeValue(int vid, float val) {
    WriteFloat(kSuspension, vid, val);
}
float PrefManager::GetSuspensionUpgradeValue(int vid) {
    return ReadFloat(kSuspension, vid);
}
void PrefManager::SetVinyleId(int vid, int val) {
    WriteInt(kVinyle, vid, val);
}
int PrefManager::GetVinyleId(int vid) {
    return ReadInt(kVinyle, vid);
}

// The route index takes the place of the vehicle id in the key, and a route with no stored rating
// reads 0.
int PrefManager::GetBestComfortRating(int route) {
    return ReadInt(kBestComfort, route);
}
// Replaces the stored rating without comparing the two, so a caller that wants to keep the higher
// one must check first.
void PrefManager::SetBestComfortRating(int route, int stars) {
    WriteInt(kBestComfort, route, stars);
}

// The prefix is one of the Prefix constants whose row is Float. Indexes go through here too and
// are stored as floats, so they must be read back with GetSavedCustomization and not as ints.
void PrefManager::SaveCustomization(std::string_view str, int vid, float val) {
    WriteFloat(str, vid, val);
}
float PrefManager::GetSavedCustomization(std::string_view str, int vid) {
    return ReadFloat(str, vid);
}
// True for stored values from 1 up to but not including 2: 1.9 truncates to 1 and passes, while
// 0.99 and 2.0 do not. It tests the value, not whether one was saved; that is HasKey's part.
bool PrefManager::IsSavedCustomization(std::string_view str, int vid) {
    const float v = ReadFloat(str, vid);
    // Truncation toward zero; NaN and huge values are simply not 1.
    return std::isfinite(v) && std::trunc(v) == 1.0f;
}
bool PrefManager::HasKey(std::string_view str, int vid) {
    return WithVehicleKey(str, vid, [](std::string_view k) { return PlayerPrefs::HasKey(k); });
}

std::string PrefManager::GetSavedColor(std::string_view prefix, int vid) {
    return WithVehicleKey(prefix, vid, [](std::string_view k) { return PlayerPrefs::GetString(k, ""); });
}
void PrefManager::SetSavedColor(std::string_view prefix, int vid, std::string_view text) {
    // Capturing the view is enough because the lambda runs before WithVehicleKey returns, while
    // the caller's text still exists.
    WithVehicleKey(prefix, vid, [text](std::string_view k) { PlayerPrefs::SetString(k, text); });
}

int PrefManager::IsSplash() {
    return PlayerPrefs::GetInt("IsSplash", 0);
}
void PrefManager::SetIsSplash(int value) {
    PlayerPrefs::SetInt("IsSplash", value);
}

// Writes these values outright instead of removing the keys, so afterwards they count as stored.
// The numbers are separate from the defaults in the fixed list, and a change there does not reach
// them. Keys not named here, such as "GyroSteeringSensitivity", keep what the player has.
void PrefManager::ResetCarControll() {
    PlayerPrefs::SetInt("SettingCarControll", 1);
    PlayerPrefs::SetFloat("SettingSteeringSensitivity", 5.0f);
    PlayerPrefs::SetInt("SettingCarAccelerateType", 0);
    PlayerPrefs::SetInt("SettingVibration", 1);
    PlayerPrefs::SetInt("SettingGear", 0);
    PlayerPrefs::SetInt("abs", 1);
    PlayerPrefs::SetInt("esp", 0);
    PlayerPrefs::SetInt("tcp", 0);
    PlayerPrefs::SetInt("steeringHelper", 1);
    PlayerPrefs::SetInt("TrafficDensity", 15);
}

// The span views a constant table that lasts as long as the program, so callers may hold on to it.
std::span<const PrefManager::DeclaredKey> PrefManager::DeclaredKeys() {
    return kDeclaredKeys;
}
std::span<const PrefManager::VehiclePrefix> PrefManager::VehiclePrefixes() {
    return kVehiclePrefixes;
}

// Tries the fixed keys by exact match first, then the prefixes in table order. The result
// describes the key whether or not anything is stored under it, and holds its own copy of the
// text.
std::optional<PrefManager::KeyInfo> PrefManager::FindKey(std::string_view key) {
    for (const DeclaredKey& d : kDeclaredKeys) {
        if (d.key != key) continue;
        engine::PrefValue def;
        // Each case assigns the default in the type that fits the kind, so the value in KeyInfo
        // always agrees with its kind field.
        switch (d.kind) {
            case PrefKind::Int:
                def = d.intDefault;
                break;
            case PrefKind::Float:
                def = d.floatDefault;
                break;
            case PrefKind::String:
                def = std::string(d.stringDefault);
                break;
        }
        return KeyInfo{std::string(key), d.kind, d.isBool, std::move(def)};
    }
    for (const VehiclePrefix& v : kVehiclePrefixes) {
        // A key equal to the bare prefix is refused here, so `digits` below has at least one
        // character. A key that fails under one prefix is still tried against the rest.
        if (key.size() <= v.prefix.size() || key.substr(0, v.prefix.size()) != v.prefix) continue;
        const std::string_view digits = key.substr(v.prefix.size());
        // Exactly what VehicleKey writes for an id of 0 or more: no sign, no leading zeros.
        if (digits.size() > 1 && digits[0] == '0') continue;
        int id = 0;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
        // Each test stops a different text: "99999999999" does not fit an int and sets ec, "12x"
        // stops before the x so end falls short, and "-3" parses in full but is negative.
        // "VinyleId12" passes with id 12.
        if (ec != std::errc() || end != digits.data() + digits.size() || id < 0) continue;
        engine::PrefValue def;
        // Vehicle keys have no default of their own in the table; these match what the read
        // functions above return for a missing key. int32_t{0} and 0.0f are typed so that each
        // picks the value type of its kind.
        switch (v.kind) {
            case PrefKind::Int:
                def = int32_t{0};
                break;
            case PrefKind::Float:
                def = 0.0f;
                break;
            case PrefKind::String:
                def = std::string();
                break;
        }
        return KeyInfo{std::string(key), v.kind, v.isBool, std::move(def)};
    }
    // Reached when the key is neither fixed nor a known prefix with a valid number; callers must
    // check before using the result.
    return std::nullopt;
}

}  // namespace game
