/*
 * Builds the price text digit by digit, keeping the minus sign apart from the comma count.
 */
#include "game/garage/PriceLabel.h"

namespace game {

std::string PriceLabel(int price) {
    if (price == 0) return "FREE";
    // Widened before negating, because the lowest int has no positive int counterpart.
    const std::string digits = std::to_string(price < 0 ? -static_cast<long long>(price) : price);
    std::string out = price < 0 ? "-" : "";
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

}  // namespace game
