// The garage's price tag, written from the price itself so the two can never disagree:
// "FREE" for a bus that costs nothing, else the whole number in groups of three ("22,000").
#pragma once

#include <string>

namespace game {

std::string PriceLabel(int price);

}  // namespace game
