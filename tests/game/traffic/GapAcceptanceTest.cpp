// Gap acceptance: the next vehicle's time to the conflict point decides.
#include <gtest/gtest.h>

#include <cmath>

#include "game/traffic/GapAcceptance.h"

namespace {
using game::Approacher;
namespace Gap = game::GapAcceptance;

TEST(GapAcceptance, GoesOnlyWhenEveryApproacherLeavesTheCriticalGap) {
    struct Case {
        const char* name;
        std::vector<Approacher> stream;
        bool accepted;
    };
    // Each approacher is its distance to the point and its speed. Time is counted to 3 m short of
    // the point: 45 m at 14 m/s gives (45 - 3) / 14 = 3 s, under the 5 s asked for. A gap of
    // exactly 5 s is accepted.
    const Case cases[] = {
        {"empty road", {}, true},
        {"one far off", {{150, 14}}, true},
        {"one 3 s away", {{45, 14}}, false},
        {"one standing close by", {{10, 0}}, true},
        {"one standing on the point", {{1, 0}}, false},
        {"one alongside", {{-2, 10}}, false},
        {"one gone past", {{-20, 10}}, true},
        {"a far one and a near one", {{200, 14}, {30, 10}}, false},
        {"one exactly at the gap", {{3 + 5 * 10, 10}}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(Gap::Accept(c.stream, 5.f), c.accepted) << c.name;
    EXPECT_FLOAT_EQ(Gap::TimeToArrive({53, 10}), 5.f);
    // A standing vehicle outside those 3 m never arrives, so it blocks nobody.
    EXPECT_TRUE(std::isinf(Gap::TimeToArrive({40, 0})));
}
}  // namespace
