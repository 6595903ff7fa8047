// PrefManager: the declared keys, their kinds and defaults, and the encodings on top of them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

#include "engine/prefs/PlayerPrefs.h"
#include "game/PrefManager.h"

using engine::PlayerPrefs;
using engine::PrefKind;
using engine::PrefValue;
using game::PrefManager;

namespace {
// PlayerPrefs is static state shared by the whole process, so a value left by one test would be
// read by the next. Opening an in-memory store on both sides gives each test an empty one and
// leaves nothing behind for whatever runs afterwards.
class PrefManagerTest : public ::testing::Test {
protected:
    void SetUp() override { PlayerPrefs::OpenInMemory(); }
    void TearDown() override { PlayerPrefs::OpenInMemory(); }
};

// One property: its key, its kind, what a fresh install reads, a way to read and to write it.
struct Property {
    // Printed in failure messages only. The name can differ from the key: ABS is kept under "abs",
    // TCS under "tcp" and AppIDAndroid under "PromotionAppIdAndroid".
    const char* name;
    const char* key;
    PrefKind kind;
    // A flag is stored as an Int, so the kind alone cannot tell it from a number.
    bool isBool;
    // Checked twice: against the getter on an empty store, and against the default in the declared
    // key table.
    PrefValue fresh;
    std::function<PrefValue()> get;
    std::function<void(const PrefValue&)> set;
};

// The accessor name p is used three ways: as text for messages, as the getter, and pasted after
// Set for the setter. The braces in int32_t{...} refuse a narrowing conversion, so a getter that
// returned a float or a 64-bit integer would not compile here.
#define INT_PROP(p, k, d)                                                                                  \
    Property {                                                                                             \
#p, k, PrefKind::Int, false, PrefValue(int32_t{d}), [] { return PrefValue(int32_t{PrefManager::p()}); }, \
            [](const PrefValue& v) { PrefManager::Set##p(std::get<int32_t>(v)); } \
    }
// The getter's result goes into the variant without a cast. An accessor that returned an int would
// therefore produce the Int alternative and fail the comparison, even with an equal number.
#define FLOAT_PROP(p, k, d)                                                                                 \
    Property {                                                                                              \
#p, k, PrefKind::Float, false, PrefValue(float{d}),                                                 \
            [] { return PrefValue(PrefManager::p()); },                                                     \
                                                     [](const PrefValue&                                    \
                                                            v) { PrefManager::Set##p(std::get<float>(v)); } \
    }
// The default is wrapped in std::string so that the expected value holds the same alternative as
// the one read back.
#define STRING_PROP(p, k, d)                                                                             \
    Property {                                                                                           \
#p, k, PrefKind::String, false, PrefValue(std::string(d)), [] { return PrefValue(PrefManager::p()); }, \
            [](const PrefValue& v) { PrefManager::Set##p(std::get<std::string>(v)); } \
    }
// Takes no default because a flag is expected to start at 0. The getter maps true and false to 1
// and 0, and the setter gets true only for 1, so flags pass through the same int32_t comparisons
// as the numbers.
#define BOOL_PROP(p, k)                                                                                           \
    Property {                                                                                                    \
#p, k, PrefKind::Int, true, PrefValue(int32_t{0}), [] { return PrefValue(int32_t{PrefManager::p() ? 1 : 0}); }, \
            [](const PrefValue& v) { PrefManager::Set##p(std::get<int32_t>(v) == 1); } \
    }

// The game's key set as its own tables give it.
const std::vector<Property>& Properties() {
    // Built once, on the first call. A newly declared key needs a row here, or the size check
    // against DeclaredKeys fails; two rows with one key would make the store smaller than this
    // list and fail the count after writing.
    static const std::vector<Property> all = {
        STRING_PROP(PlayerName, "PlayerName", "Driver"),
        INT_PROP(PlayerLocalMoney, "PlayerLocalMoney", 500),
        INT_PROP(PlayerPremiumMoney, "PlayerPremiumMoney", 50),
        INT_PROP(PlayerSelectedCar, "PlayerSelectedCar", 0),
        INT_PROP(GameMode, "GameMode", 1),
        INT_PROP(MapId, "MapId", 0),
        INT_PROP(WeatherCycle, "WeatherCycle", 0),
        INT_PROP(DayCycle, "DayCycle", 0),
        INT_PROP(ParkingLevels, "ParkingLevels", 0),
        BOOL_PROP(IsCruiseEnable, "IsCruiseEnable"),
        BOOL_PROP(IsShowAd, "IsShowAd"),
        BOOL_PROP(FirstDriveGuideDone, "FirstDriveGuideDone"),
        INT_PROP(SettingCarControll, "SettingCarControll", 1),
        FLOAT_PROP(SettingSteeringSensitivity, "SettingSteeringSensitivity", 2.0f),
        FLOAT_PROP(ButtongSteeringSensitivity, "ButtongSteeringSensitivity", 5.0f),
        FLOAT_PROP(GyroSteeringSensitivity, "GyroSteeringSensitivity", 5.0f),
        INT_PROP(SettingCarAccelerateType, "SettingCarAccelerateType", 0),
        INT_PROP(SettingGear, "SettingGear", 0),
        INT_PROP(SettingVibration, "SettingVibration", 1),
        INT_PROP(ABS, "abs", 1),
        INT_PROP(ESP, "esp", 0),
        INT_PROP(TCS, "tcp", 0),
        INT_PROP(steeringHelper, "steeringHelper", 1),
        INT_PROP(TrafficDensity, "TrafficDensity", 15),
        INT_PROP(SettingGraphicQuality, "SettingGraphicQuality", 2),
        INT_PROP(SettingGraphicShadow, "SettingGraphicShadow", 0),
        FLOAT_PROP(SettingGraphicShadowDistance, "SettingGraphicShadowDistance", 70.0f),
        FLOAT_PROP(SettingCameraFar, "SettingCameraFar", 300.0f),
        INT_PROP(SettingFPS, "SettingFPS", 0),
        INT_PROP(SpeedUnit, "SpeedUnit", 0),
        INT_PROP(sideCamera, "sideCamera", 0),
        INT_PROP(driver, "driver", 0),
        INT_PROP(driverHand, "driverHand", 0),
        INT_PROP(SteeringAssist, "SteeringAssist", 0),
        INT_PROP(SpeedHold, "SpeedHold", 0),
        INT_PROP(ZoneCue, "ZoneCue", 0),
        INT_PROP(CornerShapes, "CornerShapes", 0),
        INT_PROP(LargeText, "LargeText", 0),
        STRING_PROP(KeyBindings, "KeyBindings", "W,S,A,D"),
        INT_PROP(gameMusic, "gameMusic", 1),
        FLOAT_PROP(MusicVolume, "MusicVolume", 1.0f),
        INT_PROP(soundEffect, "soundEffect", 1),
        INT_PROP(EngineSoundEffect, "EngineSoundEffect", 1),
        INT_PROP(Language, "Language", 0),
        INT_PROP(Region, "Region", 2),
        INT_PROP(GameModeType, "GameModeType", 0),
        INT_PROP(TimeTrailLevels, "TimeTrailLevels", 0),
        INT_PROP(RacingLevels, "RacingLevels", 0),
        INT_PROP(ParkourLevels, "ParkourLevels", 0),
        INT_PROP(TaxiLevels, "TaxiLevels", 0),
        INT_PROP(FreeModeType, "FreeModeType", 0),
        INT_PROP(SceneId, "SceneId", 0),
        BOOL_PROP(IsShowCrossPromotion, "IsShowCrossPromotion"),
        INT_PROP(AppIDAndroid, "PromotionAppIdAndroid", 0),
        INT_PROP(IOSAppIDIOS, "PromotionAppIdIOS", 0),
        STRING_PROP(AppBundleAndroid, "AppBundleAndroid", ""),
        STRING_PROP(AppBundleIOS, "AppBundleIOS", ""),
        INT_PROP(IsSplash, "IsSplash", 0),
    };
    return all;
}

// Gives a value that differs from the row's default, so a setter that did nothing cannot pass.
// 4321 is no Int row's default, and 12.75 is no Float row's.
PrefValue ChangedValue(const Property& p) {
    switch (p.kind) {
        case PrefKind::Int:
            // A flag has to use 1: its setter tests for == 1, so 4321 would be written as 0 and
            // the comparison would fail.
            return int32_t{p.isBool ? 1 : 4321};
        case PrefKind::Float:
            // 12.75 is 12 + 1/2 + 1/4, which a float holds exactly, so it can be compared with ==.
            return 12.75f;
        case PrefKind::String:
            return std::string("changed");
    }
    return int32_t{0};
}

// Reads through PlayerPrefs and not through PrefManager. If a getter and its setter shared the
// same wrong key, a round trip through them would still succeed, while this read would not. The
// fallbacks are values that ChangedValue never returns, so a missing key cannot look like a match.
PrefValue Stored(const char* key, PrefKind kind) {
    switch (kind) {
        case PrefKind::Int:
            return PlayerPrefs::GetInt(key, -999);
        case PrefKind::Float:
            return PlayerPrefs::GetFloat(key, -999.0f);
        case PrefKind::String:
            return PlayerPrefs::GetString(key, "<absent>");
    }
    return int32_t{0};
}
}  // namespace

TEST_F(PrefManagerTest, AFreshInstallReadsEveryDefaultAndCreatesNoKey) {
    for (const Property& p : Properties()) EXPECT_EQ(p.get(), p.fresh) << p.name;
    // Reading a default must not store it, otherwise HasKey could no longer tell a chosen value
    // from an untouched one.
    EXPECT_EQ(PlayerPrefs::Store().size(), 0u);
}

// The store is not cleared between rows, so the keys pile up and the count at the end covers the
// whole run.
TEST_F(PrefManagerTest, EveryPropertyIsStoredUnderItsExactKeyAndKind) {
    for (const Property& p : Properties()) {
        const PrefValue v = ChangedValue(p);
        p.set(v);
        // The raw store is checked first, for the key and the kind, and then the getter, to show
        // that it reads the place the setter wrote.
        EXPECT_EQ(Stored(p.key, p.kind), v) << p.name << " under \"" << p.key << "\"";
        EXPECT_EQ(p.get(), v) << p.name;
    }
    EXPECT_EQ(PlayerPrefs::Store().size(), Properties().size());  // nothing else written
}

TEST_F(PrefManagerTest, TheDeclaredKeyTableMatchesTheAccessors) {
    const auto declared = PrefManager::DeclaredKeys();
    // The equal count catches a declared key that has no row here; the lookups below catch a row
    // that is not declared.
    ASSERT_EQ(declared.size(), Properties().size());
    for (const Property& p : Properties()) {
        const auto info = PrefManager::FindKey(p.key);
        // The optional is dereferenced in the next lines, so an unknown key has to end the test
        // here.
        ASSERT_TRUE(info.has_value()) << p.key;
        EXPECT_EQ(info->kind, p.kind) << p.key;
        EXPECT_EQ(info->isBool, p.isBool) << p.key;
        EXPECT_EQ(info->defaultValue, p.fresh) << p.key;
    }
}

TEST_F(PrefManagerTest, OnlyAStoredOneReadsAsTrue) {
    struct Case {
        std::optional<int32_t> stored;
        bool reads;
    };
    // The rule is equality with one, not "anything but zero": 2 and -1 read as false, just like 0
    // and an absent key.
    const Case cases[] = {{std::nullopt, false}, {0, false}, {1, true}, {2, false}, {-1, false}};
    for (const Case& c : cases) {
        // Without this the values of the previous round would remain, and nullopt would not mean
        // an absent key wherever it stood in the list.
        PlayerPrefs::DeleteAll();
        if (c.stored) {
            // Written past PrefManager, because its setter takes a bool and could not store 2 or
            // -1.
            PlayerPrefs::SetInt("IsCruiseEnable", *c.stored);
            PlayerPrefs::SetInt("IsShowAd", *c.stored);
            PlayerPrefs::SetInt("IsCarPurchasedOrUnlocked3", *c.stored);
        }
        EXPECT_EQ(PrefManager::IsCruiseEnable(), c.reads);
        EXPECT_EQ(PrefManager::IsShowAd(), c.reads);
        EXPECT_EQ(PrefManager::GetCarLockStatus(3), c.reads);
    }
    PrefManager::SetIsCruiseEnable(true);
    EXPECT_EQ(PlayerPrefs::GetInt("IsCruiseEnable", -1), 1);
    PrefManager::SetIsCruiseEnable(false);
    // The fallback of -1 shows that switching off stores a 0 and does not delete the key.
    EXPECT_EQ(PlayerPrefs::GetInt("IsCruiseEnable", -1), 0);
    PlayerPrefs::SetFloat("IsShowAd", 1.0f);  // another kind is not a stored 1
    EXPECT_FALSE(PrefManager::IsShowAd());
}

TEST_F(PrefManagerTest, PerVehicleKeysArePrefixAndDecimalId) {
    struct Case {
        std::function<void(int)> write;
        const char* prefix;
        PrefKind kind;
    };
    // The prefixes are the stored spellings and must stay as they are, since changing one would
    // orphan values already saved. The suspension key really begins with "Set", so id 12 gives
    // "SetSuspensionUpgradeValue12", and "Spolier" is kept letter for letter.
    const Case cases[] = {
        {[](int id) { PrefManager::SetCarLockStatus(id); }, "IsCarPurchasedOrUnlocked", PrefKind::Int},
        {[](int id) { PrefManager::SetCarRVCount(id); }, "CarRVStatus", PrefKind::Int},
        {[](int id) { PrefManager::SetEnginUpgradeValue(id, 0.5f); }, "EnginUpgradeValue", PrefKind::Float},
        {[](int id) { PrefManager::SetTyreUpgradeValue(id, 0.5f); }, "TyreUpgradeValue", PrefKind::Float},
        {[](int id) { PrefManager::SetSuspensionUpgradeValue(id, 0.5f); }, "SetSuspensionUpgradeValue",
         PrefKind::Float},
        {[](int id) { PrefManager::SetVinyleId(id, 2); }, "VinyleId", PrefKind::Int},
        {[](int id) { PrefManager::SaveCustomization("Spolier", id, 3.0f); }, "Spolier", PrefKind::Float},
        {[](int id) { PrefManager::SetSavedColor(PrefManager::Prefix::SavedColorBody, id, "c"); },
         "SavedColorBody", PrefKind::String},
    };
    for (const Case& c : cases) {
        // Zero gets a digit like the others, and the longer ids show that nothing is padded or
        // cut.
        for (int id : {0, 1, 12, 123456}) {
            // Starting from an empty store lets the size of 1 below prove that the call wrote this
            // key and no second one.
            PlayerPrefs::DeleteAll();
            c.write(id);
            const std::string key = std::string(c.prefix) + std::to_string(id);
            EXPECT_TRUE(PlayerPrefs::HasKey(key)) << key;
            EXPECT_EQ(PlayerPrefs::Store().size(), 1u) << key;
            EXPECT_EQ(static_cast<int>(engine::KindOf(*PlayerPrefs::Store().Find(key))),
                      static_cast<int>(c.kind))
                << key;
            // FindKey has to recognise the composed key too, taking its kind from the prefix
            // before the digits.
            const auto info = PrefManager::FindKey(key);
            ASSERT_TRUE(info.has_value()) << key;
            EXPECT_EQ(info->kind, c.kind) << key;
        }
    }
    // Ids 1 and 12 begin with the same digit. Both values are stored at once to show that neither
    // overwrites the other, and id 2 stays at its default.
    PlayerPrefs::DeleteAll();
    PrefManager::SetEnginUpgradeValue(1, 1.0f);
    PrefManager::SetEnginUpgradeValue(12, 12.0f);
    EXPECT_EQ(PlayerPrefs::GetFloat("EnginUpgradeValue1", 0), 1.0f);
    EXPECT_EQ(PlayerPrefs::GetFloat("EnginUpgradeValue12", 0), 12.0f);
    EXPECT_EQ(PrefManager::GetEnginUpgradeValue(1), 1.0f);
    EXPECT_EQ(PrefManager::GetEnginUpgradeValue(12), 12.0f);
    EXPECT_EQ(PrefManager::GetEnginUpgradeValue(2), 0.0f);
    EXPECT_EQ(PrefManager::VehicleKey("EnginUpgradeValue", 3), "EnginUpgradeValue3");
    // A very long caller prefix still makes the right key.
    const std::string longPrefix(200, 'p');
    // The key is 201 characters long, 200 of prefix and one digit. If it were cut at some shorter
    // length, the lookup of the full key would miss.
    PrefManager::SaveCustomization(longPrefix, 7, 1.0f);
    EXPECT_TRUE(PlayerPrefs::HasKey(longPrefix + "7"));
}

// A prefix ending in a digit would make keys ambiguous: "X1" with id 2 and "X" with id 12 would
// both become "X12" and share one value.
TEST_F(PrefManagerTest, NoPrefixEndsInADigitAndNoneIsAnotherPlusDigits) {
    for (const auto& p : PrefManager::VehiclePrefixes()) {
        // Calling back() on an empty prefix is undefined, so this check has to stop the test.
        ASSERT_FALSE(p.prefix.empty());
        EXPECT_FALSE(p.prefix.back() >= '0' && p.prefix.back() <= '9') << p.prefix;
    }
    // A fixed key must be found as itself and not be taken for a prefix with an id, which could
    // report another kind.
    for (const auto& d : PrefManager::DeclaredKeys()) {
        const auto info = PrefManager::FindKey(d.key);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->kind, d.kind) << d.key;
    }
    // Each is close to a real key but not one: no id, a leading zero that std::to_string never
    // writes, a sign, a trailing letter, other case or spelling, accessor names in place of the
    // keys "tcp" and "abs", and an id above the int32_t limit of 2147483647.
    for (const char* bad :
         {"EnginUpgradeValue", "EnginUpgradeValue03", "EnginUpgradeValue-1", "EnginUpgradeValue1x",
          "enginupgradevalue1", "EngineUpgradeValue1", "SuspensionUpgradeValue1", "Spoiler1", "TCS", "ABS",
          "Abs", "EnginUpgradeValue99999999999"})
        EXPECT_FALSE(PrefManager::FindKey(bad).has_value()) << bad;
}

TEST_F(PrefManagerTest, RewardedVideoCountStartsAtOneAndCountsUp) {
    EXPECT_EQ(PrefManager::GetCarRVCount(4), 0);
    // The call takes no count. It stores one more than it reads, so the first call on an absent
    // key writes 0 + 1 = 1.
    PrefManager::SetCarRVCount(4);
    EXPECT_EQ(PlayerPrefs::GetInt("CarRVStatus4", -1), 1);
    PrefManager::SetCarRVCount(4);
    PrefManager::SetCarRVCount(4);
    EXPECT_EQ(PrefManager::GetCarRVCount(4), 3);
    EXPECT_EQ(PrefManager::GetCarRVCount(5), 0);
    PlayerPrefs::SetInt("CarRVStatus6", INT32_MAX);  // a count from the file cannot wrap
    // Adding one to 2147483647 would overflow a signed int, which is undefined behaviour, so the
    // count has to stay at its maximum.
    PrefManager::SetCarRVCount(6);
    EXPECT_EQ(PrefManager::GetCarRVCount(6), INT32_MAX);
}

TEST_F(PrefManagerTest, ABusIsUnlockedOnlyByAStoredOne) {
    EXPECT_FALSE(PrefManager::GetCarLockStatus(2));
    PlayerPrefs::SetInt("IsCarPurchasedOrUnlocked2", 2);
    EXPECT_FALSE(PrefManager::GetCarLockStatus(2));
    // Despite its name this unlocks: it takes only the id and stores a 1, here replacing the 2
    // that did not count. GetCarLockStatus returns true for an unlocked bus.
    PrefManager::SetCarLockStatus(2);
    EXPECT_EQ(PlayerPrefs::GetInt("IsCarPurchasedOrUnlocked2", -1), 1);
    EXPECT_TRUE(PrefManager::GetCarLockStatus(2));
}

TEST_F(PrefManagerTest, SavedCustomizationTruncatesTowardZero) {
    struct Case {
        float stored;
        bool saved;
    };
    // The float is cut to an integer and compared with 1, so values from 1.0 up to but not
    // including 2.0 count: 1.9 becomes 1, 0.99 and -0.5 become 0, 2.5 becomes 2. Converting 1e30
    // or NaN to an int is undefined in C++, so both need to be ruled out before the cast.
    const Case cases[] = {{1.0f, true},     {1.5f, true},  {1.9f, true},   {0.0f, false},
                          {0.99f, false},   {2.0f, false}, {-1.0f, false}, {-0.5f, false},
                          {1.99999f, true}, {2.5f, false}, {1e30f, false}, {std::nanf(""), false}};
    for (const Case& c : cases) {
        PrefManager::SaveCustomization("bodypaint", 5, c.stored);
        EXPECT_EQ(PrefManager::IsSavedCustomization("bodypaint", 5), c.saved) << c.stored;
    }
    EXPECT_FALSE(PrefManager::IsSavedCustomization("rimpaint", 5));  // absent reads 0.0
    PlayerPrefs::SetInt("smokepaint5", 1);                           // an int is not the float 1.0
    EXPECT_FALSE(PrefManager::IsSavedCustomization("smokepaint", 5));
}

TEST_F(PrefManagerTest, HasKeyTellsAStoredZeroFromAnAbsentKey) {
    EXPECT_EQ(PrefManager::GetSavedCustomization("CarWheelIndex", 1), 0.0f);
    EXPECT_FALSE(PrefManager::HasKey("CarWheelIndex", 1));
    // Neither the getter nor HasKey may create the key, or asking would change the answer.
    EXPECT_EQ(PlayerPrefs::Store().size(), 0u);
    PrefManager::SaveCustomization("CarWheelIndex", 1, 0.0f);
    EXPECT_TRUE(PrefManager::HasKey("CarWheelIndex", 1));
    EXPECT_EQ(PrefManager::GetSavedCustomization("CarWheelIndex", 1), 0.0f);
    // "CarWheelIndex1" is the beginning of "CarWheelIndex11", but a key has to match in full.
    EXPECT_FALSE(PrefManager::HasKey("CarWheelIndex", 11));
    PlayerPrefs::SetString("SavedColorRim1", "x");  // any kind counts
    EXPECT_TRUE(PrefManager::HasKey("SavedColorRim", 1));
    EXPECT_EQ(PrefManager::GetSavedColor(PrefManager::Prefix::SavedColorRim, 1), "x");
    EXPECT_EQ(PrefManager::GetSavedColor(PrefManager::Prefix::SavedColorSmoke, 1), "");
}

TEST_F(PrefManagerTest, ResetCarControllWritesItsValuesInOrderAndNothingElse) {
    // These values differ from the defaults. The first two must survive the reset, the other three
    // must be overwritten by it.
    PrefManager::SetButtongSteeringSensitivity(9.0f);
    PrefManager::SetGyroSteeringSensitivity(8.0f);
    PrefManager::SetSettingCarControll(3);
    PrefManager::SetABS(0);
    PrefManager::SetTCS(1);
    std::vector<std::pair<std::string, PrefValue>> writes;
    // Installed after the setup writes, so only those of the reset are recorded. The key arrives
    // as a string_view and is copied, because the list is read after the callback has returned.
    PlayerPrefs::Store().SetWriteObserver(
        [&](std::string_view key, const PrefValue& value) { writes.emplace_back(std::string(key), value); });
    PrefManager::ResetCarControll();
    // The observer refers to the local vector, so it is removed before the vector goes out of
    // scope; the store is not owned by this test.
    PlayerPrefs::Store().SetWriteObserver(nullptr);
    // Comparing the vectors checks order, kind and value together. Settings never touched before,
    // such as SettingVibration, are listed too: the reset writes them even where the value equals
    // the default.
    const std::vector<std::pair<std::string, PrefValue>> expected = {
        {"SettingCarControll", int32_t{1}},
        {"SettingSteeringSensitivity", 5.0f},
        {"SettingCarAccelerateType", int32_t{0}},
        {"SettingVibration", int32_t{1}},
        {"SettingGear", int32_t{0}},
        {"abs", int32_t{1}},
        {"esp", int32_t{0}},
        {"tcp", int32_t{0}},
        {"steeringHelper", int32_t{1}},
        {"TrafficDensity", int32_t{15}},
    };
    EXPECT_EQ(writes, expected);
    // Ten reset keys and two sensitivities make 12. SettingCarControll, abs and tcp were set above
    // as well but are already among the ten.
    EXPECT_EQ(PlayerPrefs::Store().size(), expected.size() + 2);  // plus the two sensitivities set above
    EXPECT_EQ(PrefManager::ButtongSteeringSensitivity(), 9.0f);
    EXPECT_EQ(PrefManager::GyroSteeringSensitivity(), 8.0f);
    EXPECT_EQ(PrefManager::SettingSteeringSensitivity(), 5.0f);  // not its read default 2.0
}

TEST_F(PrefManagerTest, BestComfortRatingIsKeptPerRoute) {
    EXPECT_EQ(PrefManager::GetBestComfortRating(3), 0);  // never driven
    PrefManager::SetBestComfortRating(3, 4);
    EXPECT_EQ(PlayerPrefs::GetInt("BestComfortRating3", -1), 4);
    EXPECT_EQ(PrefManager::GetBestComfortRating(3), 4);
    // Route 13 ends in the digit 3 but has its own key, so the rating of route 3 does not show up
    // there.
    EXPECT_EQ(PrefManager::GetBestComfortRating(13), 0);
    // No rating was stored for route 8. FindKey goes by the form of the key, not by what the store
    // holds.
    const auto info = PrefManager::FindKey("BestComfortRating8");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->kind, PrefKind::Int);
}
