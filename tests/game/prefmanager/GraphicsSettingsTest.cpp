// The stored graphics quality reaches the engine's quality settings; a stored value that is
// not a level falls back to the nearest one.
#include <gtest/gtest.h>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/QualitySettings.h"
#include "game/GraphicsSettings.h"
#include "game/PrefManager.h"
#include "support/LogCapture.h"

using engine::QualitySettings;
using game::GraphicsSettings;
using game::PrefManager;

namespace {
// Runs every test on an empty in-memory preference store and reset quality settings, because both
// are static state that would otherwise carry over from one test to the next. A test writes the
// preference through PrefManager, or leaves it absent, calls ApplyStored and reads the level back
// from QualitySettings, so the whole path from stored value to engine is covered.
class GraphicsSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::PlayerPrefs::OpenInMemory();
        QualitySettings::Reset();
    }
    void TearDown() override {
        QualitySettings::Reset();
        engine::PlayerPrefs::OpenInMemory();
    }
};

TEST_F(GraphicsSettingsTest, StoredLevelReachesTheRenderer) {
    struct Case {
        int stored, level;
        bool logged;
    };
    for (const Case c :
         {Case{0, 0, false}, Case{1, 1, false}, Case{3, 3, false}, Case{-4, 0, true}, Case{9, 3, true}}) {
        testing_support::LogCapture log;
        // Level 2 is expected by no row, so a call that applied nothing would fail all five.
        QualitySettings::SetQualityLevel(2);
        PrefManager::SetSettingGraphicQuality(c.stored);
        GraphicsSettings::ApplyStored();
        EXPECT_EQ(QualitySettings::GetQualityLevel(), c.level) << c.stored;
        EXPECT_EQ(log.HasErrorContaining("graphics quality"), c.logged) << c.stored;
    }
}

TEST_F(GraphicsSettingsTest, FreshInstallDrawsAtTheDefaultLevel) {
    // Moves the engine off level 2 first, so the 2 read back must come from the absent key's
    // default.
    QualitySettings::SetQualityLevel(0);
    GraphicsSettings::ApplyStored();
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
}
}  // namespace
