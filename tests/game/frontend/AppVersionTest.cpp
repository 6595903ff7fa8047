// The version rule: two to four non-negative integers; a missing component is lower than any.
#include <gtest/gtest.h>

#include "game/frontend/AppVersion.h"

using game::AppVersion;

TEST(AppVersion, ComparesComponentByComponentWithMissingOnesLowest) {
    struct Case {
        const char* remote;
        const char* installed;
        int expected;  // sign of remote <=> installed
    };
    const Case cases[] = {
        {"1.2.3", "1.2.3", 0},       // equal
        {"1.2.4", "1.2.3", 1},       // higher third component
        {"1.2.0", "1.2", 1},         // a third component 0 beats none
        {"1.2", "1.2.0", -1},        //
        {"1.2.0.0", "1.2.0", 1},     // a fourth component 0 beats none
        {"1.2.3.4", "1.2.3.5", -1},  // four components
        {"2.0", "1.99.99.99", 1},    // the first difference decides
        {"1.10", "1.9", 1},          // numbers, not text
        {"01.02", "1.2", 0},         // leading zeros are the same number
        {"0.0.0", "0.1.0", -1},      // the default remote version
    };
    for (const Case& c : cases) {
        const auto remote = AppVersion::Parse(c.remote);
        const auto installed = AppVersion::Parse(c.installed);
        ASSERT_TRUE(remote && installed) << c.remote << " / " << c.installed;
        const auto order = *remote <=> *installed;
        const int sign = order < 0 ? -1 : order > 0 ? 1 : 0;
        EXPECT_EQ(sign, c.expected) << c.remote << " vs " << c.installed;
    }
}

TEST(AppVersion, RejectsEverythingButTwoToFourNonNegativeIntegers) {
    for (const char* bad : {"", "1", "1..2", "1.2.3.4.5", "-1.0", "1.a", ".1.2", "1.2.", "1. 2", " 1.2",
                            "+1.2", "1.2-beta", "2147483648.0", "1,2"})
        EXPECT_FALSE(AppVersion::Parse(bad)) << '"' << bad << '"';
    const auto v = AppVersion::Parse("2147483647.0.7");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->major, 2147483647);
    EXPECT_EQ(v->build, 7);
    EXPECT_EQ(v->revision, AppVersion::kMissing);
}
