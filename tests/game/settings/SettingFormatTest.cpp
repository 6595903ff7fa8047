// The settings screen's value labels.
#include <gtest/gtest.h>

#include <limits>

#include "game/settings/SettingFormat.h"

using game::SettingFormat;

// Halves round away from zero: 0.25 gives 0.3 and -1.25 gives -1.3. -0.04 rounds to zero and loses
// its sign, and NaN is shown as 0.0.
TEST(SettingFormat, OneDigitAfterTheSeparator) {
    const struct {
        float value;
        const char* dot;
    } cases[] = {{2, "2.0"},      {5, "5.0"},       {0.25f, "0.3"},
                 {9.96f, "10.0"}, {-1.25f, "-1.3"}, {-0.04f, "0.0"},
                 {0.5f, "0.5"},   {12.34f, "12.3"}, {std::numeric_limits<float>::quiet_NaN(), "0.0"}};
    for (const auto& k : cases) EXPECT_EQ(SettingFormat::OneDecimal(k.value, '.'), k.dot) << k.value;
    EXPECT_EQ(SettingFormat::OneDecimal(2.5f, ','), "2,5");
}

TEST(SettingFormat, AtLeastTwoDigitsBeforeTheSeparator) {
    const struct {
        float value;
        const char* text;
    } cases[] = {{20, "20.0"}, {5, "05.0"}, {300, "300.0"}, {1000, "1000.0"}, {0, "00.0"}, {99.96f, "100.0"}};
    for (const auto& k : cases)
        EXPECT_EQ(SettingFormat::TwoDigitsOneDecimal(k.value, '.'), k.text) << k.value;
    EXPECT_EQ(SettingFormat::TwoDigitsOneDecimal(70, ','), "70,0");
}
