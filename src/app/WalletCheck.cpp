#include "app/WalletCheck.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/PrefManager.h"

namespace app {

namespace {
// A stored level as the garage prices it: whole, 0 to 10.
int Level(float stored) {
    if (!std::isfinite(stored) || stored < 0) return 0;
    return static_cast<int>(std::min(std::trunc(stored), 10.f));
}

const char* const kTrack[] = {"engine", "tyre grip", "suspension"};

std::string Money(int before, int after) {
    const long long d = static_cast<long long>(after) - before;
    return std::to_string(before) + " to " + std::to_string(after) + " (" + (d >= 0 ? "+" : "") +
           std::to_string(d) + ")";
}
}  // namespace

WalletCheck::Stored WalletCheck::ReadStore(std::size_t buses) {
    using game::PrefManager;
    Stored s;
    s.cash = PrefManager::PlayerLocalMoney();
    s.premium = PrefManager::PlayerPremiumMoney();
    s.selected = PrefManager::PlayerSelectedCar();
    for (std::size_t i = 0; i < buses; ++i) {
        const int id = static_cast<int>(i);
        s.owned.push_back(PrefManager::GetCarLockStatus(id));
        s.videos.push_back(PrefManager::GetCarRVCount(id));
        s.levels.push_back({Level(PrefManager::GetEnginUpgradeValue(id)),
                            Level(PrefManager::GetTyreUpgradeValue(id)),
                            Level(PrefManager::GetSuspensionUpgradeValue(id))});
    }
    return s;
}

// In steps: what holds in any frame, what the run announced since the last one, each bus's
// ownership, videos and levels (and what they cost), the premium wallet, then the cash.
std::optional<std::string> WalletCheck::Check(const Stored& now, const Events& events, double seconds) {
    if (auto broken = CheckStanding(now)) return broken;
    if (!last_) {
        last_ = now;
        lastEvents_ = events;
        return std::nullopt;
    }
    const Stored was = *last_;
    last_ = now;
    NoteAnnounced(events, seconds);
    long long charges = 0;  // what the operations seen this frame cost
    if (auto broken = CheckBuses(was, now, charges)) return broken;
    if (auto broken = CheckPremium(was, now)) return broken;
    if (auto broken = CheckCash(was, now, charges)) return broken;
    std::erase_if(grants_, [seconds](const Grant& g) { return g.until < seconds; });
    return std::nullopt;
}

std::optional<std::string> WalletCheck::CheckStanding(const Stored& now) {
    const std::size_t n = buses_.size();
    if (now.owned.size() != n || now.videos.size() != n || now.levels.size() != n)
        return "the store was read for another catalogue";
    // Each frame: both wallets, the selection, and every bus's ownership, videos and levels.
    checks_ += 3 + 3 * n + (last_ ? 1 : 0);
    if (now.cash < 0) return "the wallet is negative: " + std::to_string(now.cash);
    if (now.premium < 0) return "the premium wallet is negative: " + std::to_string(now.premium);
    if (now.selected < 0 || now.selected >= static_cast<int>(n) ||
        !(now.owned[static_cast<std::size_t>(now.selected)] || now.selected == 0))
        return "the selected bus " + std::to_string(now.selected) + " is not an owned bus";
    return std::nullopt;
}

void WalletCheck::NoteAnnounced(const Events& events, double seconds) {
    constexpr double kForever = std::numeric_limits<double>::infinity();
    for (int v = lastEvents_.rewardedCompleted; v < events.rewardedCompleted; ++v)
        grants_.push_back({Grant::Video, 0, seconds + kGrantSeconds});
    if (events.routeCompleted && !lastEvents_.routeCompleted) {
        grants_.push_back({Grant::RoutePay, events.routeCash, kForever});
        routePaid_ = -1;
    }
    if (!events.routeCompleted && lastEvents_.routeCompleted) {
        // Another route was set up: the last one's pay can no longer come.
        std::erase_if(grants_, [](const Grant& g) { return g.kind == Grant::RoutePay; });
        routePaid_ = -1;
    }
    lastEvents_ = events;
}

bool WalletCheck::TakeVideo() {
    for (auto it = grants_.begin(); it != grants_.end(); ++it)
        if (it->kind == Grant::Video) {
            grants_.erase(it);
            return true;
        }
    return false;
}

std::optional<std::string> WalletCheck::CheckBuses(const Stored& was, const Stored& now, long long& charges) {
    for (std::size_t i = 0; i < buses_.size(); ++i) {
        const std::string bus = "bus " + std::to_string(i);
        if (was.owned[i] && !now.owned[i]) return bus + " was owned and is no longer";
        if (now.videos[i] < was.videos[i])
            return bus + "'s watched videos went from " + std::to_string(was.videos[i]) + " to " +
                   std::to_string(now.videos[i]);
        for (int v = was.videos[i]; v < now.videos[i]; ++v)
            if (!TakeVideo()) return bus + "'s watched videos went up with no video watched";
        if (!was.owned[i] && now.owned[i]) {
            if (now.videos[i] != was.videos[i] && now.videos[i] >= buses_[i].rewardCount) {
                ++unlocks_;
            } else if (buses_[i].price > 0) {
                charges += buses_[i].price;
                ++purchases_;
            }
        }
        for (int t = 0; t < 3; ++t) {
            const int from = was.levels[i][static_cast<std::size_t>(t)];
            const int to = now.levels[i][static_cast<std::size_t>(t)];
            if (to < from || to > from + 1)
                return bus + "'s " + kTrack[t] + " level went from " + std::to_string(from) + " to " +
                       std::to_string(to);
            if (to == from + 1) {
                charges += static_cast<long long>(from + 1) * kUpgradeStep;
                ++upgrades_;
            }
        }
    }
    return std::nullopt;
}

std::optional<std::string> WalletCheck::CheckPremium(const Stored& was, const Stored& now) {
    // The premium currency moves only by the route's reward video. A credit stops at the
    // largest amount a wallet holds, so there the last one may have given less.
    constexpr int kMost = std::numeric_limits<int>::max();
    for (long long gain = static_cast<long long>(now.premium) - was.premium; gain > 0;
         gain -= kVideoPremium) {
        if ((gain < kVideoPremium && now.premium != kMost) || !TakeVideo())
            return "the premium wallet went from " + Money(was.premium, now.premium) +
                   " with no video of that reward";
        ++rewardsGranted_;
    }
    if (now.premium < was.premium)
        return "the premium wallet went from " + Money(was.premium, now.premium) + ", and nothing spends it";
    return std::nullopt;
}

std::optional<std::string> WalletCheck::CheckCash(const Stored& was, const Stored& now, long long charges) {
    // Every charge seen, and the rest is payments the run announced.
    const long long unexplained = static_cast<long long>(now.cash) - was.cash + charges;
    if (unexplained == 0) return std::nullopt;
    const std::vector<int> best = PaymentsMaking(unexplained, now.cash == std::numeric_limits<int>::max());
    if (best.empty())
        return "the wallet went from " + Money(was.cash, now.cash) +
               (charges ? " where the purchases and upgrades seen cost " + std::to_string(charges) : "") +
               ": no operation moves that amount";
    for (std::size_t g = best.size(); g-- > 0;) {
        if (best[g] == 0) continue;
        if (grants_[g].kind == Grant::RoutePay) {
            routePaid_ = grants_[g].cash;
            ++routesPaid_;
        } else {
            ++rewardsGranted_;
        }
        grants_.erase(grants_.begin() + static_cast<std::ptrdiff_t>(g));
    }
    return std::nullopt;
}

std::vector<int> WalletCheck::PaymentsMaking(long long unexplained, bool walletFull) const {
    // Each of the first few announced payments left out (0) or taken as each amount it may
    // pay (a route's pay; a video's reward or the double cash): there are only ever a few.
    const std::size_t k = std::min<std::size_t>(grants_.size(), 8);
    std::vector<int> choice(k, 0);
    auto amount = [&](std::size_t g, int option) -> long long {
        const Grant& grant = grants_[g];
        if (option == 0) return 0;
        if (grant.kind == Grant::RoutePay) return option == 1 ? grant.cash : -1;
        if (option == 1) return kVideoCash;
        return routePaid_ >= 0 ? routePaid_ : -1;  // the double-cash video
    };
    for (;;) {
        long long sum = 0;
        bool possible = true;
        for (std::size_t g = 0; g < k && possible; ++g) {
            const long long a = amount(g, choice[g]);
            possible = a >= 0;
            sum += std::max(a, 0LL);
        }
        // A full wallet may have kept less than the payments gave.
        if (possible && (sum == unexplained || (walletFull && unexplained > 0 && sum > unexplained)))
            return choice;
        std::size_t g = 0;
        while (g < k && ++choice[g] == 3) choice[g++] = 0;
        if (g == k) return {};
    }
}

}  // namespace app
