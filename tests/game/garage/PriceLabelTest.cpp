// The garage's price tag, written from the price.
#include <gtest/gtest.h>

#include <climits>

#include "game/garage/PriceLabel.h"

// In this table only zero gives the word, and a negative price keeps its sign ahead of the grouped
// digits. INT_MIN has its own row because its magnitude does not fit in an int.
TEST(PriceLabel, FreeOrTheWholeNumberInGroupsOfThree) {
    const struct {
        int price;
        const char* label;
    } cases[] = {{0, "FREE"},          {5, "5"},
                 {999, "999"},         {1000, "1,000"},
                 {9500, "9,500"},      {22000, "22,000"},
                 {100000, "100,000"},  {1000000, "1,000,000"},
                 {100000000, "100,000,000"}, {INT_MAX, "2,147,483,647"},
                 {-1500, "-1,500"},    {INT_MIN, "-2,147,483,648"}};
    for (const auto& c : cases) EXPECT_EQ(game::PriceLabel(c.price), c.label) << c.price;
}
