// Credits to the stored wallets. A wallet holds a 32-bit amount; a credit that would pass the
// largest one stops there, where a plain sum would wrap to a large negative balance.
#pragma once

#include <cstdint>
#include <limits>

namespace game {

inline int CreditedWallet(int balance, int amount) {
    const int64_t sum = static_cast<int64_t>(balance) + amount;
    constexpr int64_t kMost = std::numeric_limits<int>::max(), kLeast = std::numeric_limits<int>::min();
    return static_cast<int>(sum > kMost ? kMost : sum < kLeast ? kLeast : sum);
}

}  // namespace game
