// Watches the player's money and what it buys, frame by frame, and says when a change is not
// the amount of an operation the game has: a purchase charges the bus's price and the bus
// becomes owned, an unlock by videos charges nothing, an upgrade charges (level + 1) x 500 and
// raises its level by one, a route pays its cash once (and once more for a watched double-cash
// video), a watched reward video gives 2000 cash or 2000 premium. Nothing owned is ever lost,
// no level goes down, neither wallet goes below zero, and the selected bus is owned.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

class WalletCheck {
public:
    struct Bus {
        int price = 0;
        int rewardCount = 0;
    };
    // What the store holds that money moves.
    struct Stored {
        int cash = 0, premium = 0, selected = 0;
        std::vector<bool> owned;
        std::vector<int> videos;                 // rewarded videos watched, per bus
        std::vector<std::array<int, 3>> levels;  // engine, tyre grip, suspension, as the garage reads them
    };
    // What the rest of the run tells of its payments.
    struct Events {
        int rewardedCompleted = 0;  // videos watched to the end so far
        bool routeCompleted = false;
        int routeCash = 0;
    };
    // Money each operation moves.
    static constexpr int kUpgradeStep = 500;
    static constexpr int kVideoCash = 2000;     // the menu's reward video
    static constexpr int kVideoPremium = 2000;  // the route's reward video
    // How long a watched video's grant may take to reach the store (the double-cash count
    // starts as a sequence); a route's pay waits for its tally, so it lasts for the route.
    static constexpr double kGrantSeconds = 2;

    explicit WalletCheck(std::vector<Bus> buses) : buses_(std::move(buses)) {}

    // The store's values now, through the game's own accessors.
    static Stored ReadStore(std::size_t buses);

    // Compares `now` with the last state seen (the first call only notes it); the first
    // broken rule, or nullopt when all hold. `seconds` is the run's clock.
    std::optional<std::string> Check(const Stored& now, const Events& events, double seconds);

    int purchases() const { return purchases_; }
    int upgrades() const { return upgrades_; }
    int unlocks() const { return unlocks_; }
    int routesPaid() const { return routesPaid_; }
    int rewardsGranted() const { return rewardsGranted_; }
    uint64_t checks() const { return checks_; }

private:
    struct Grant {
        enum Kind { Video, RoutePay } kind;
        int cash = 0;  // a video's: the menu's reward or the route's cash once more
        double until = 0;
    };
    // Check's steps; each gives the first broken rule, or nothing.
    std::optional<std::string> CheckStanding(const Stored& now);
    void NoteAnnounced(const Events& events, double seconds);
    bool TakeVideo();  // an announced video's grant used up; false when none is waiting
    std::optional<std::string> CheckBuses(const Stored& was, const Stored& now, long long& charges);
    std::optional<std::string> CheckPremium(const Stored& was, const Stored& now);
    std::optional<std::string> CheckCash(const Stored& was, const Stored& now, long long charges);
    // Which announced payments (by option, per grant) make up `unexplained`; empty when none do.
    std::vector<int> PaymentsMaking(long long unexplained, bool walletFull) const;

    std::vector<Bus> buses_;
    std::optional<Stored> last_;
    Events lastEvents_;
    std::vector<Grant> grants_;  // payments the run has announced and the store has not shown yet
    int routePaid_ = -1;         // the route's cash once it is paid (a double-cash video pays it again)
    int purchases_ = 0, upgrades_ = 0, unlocks_ = 0, routesPaid_ = 0, rewardsGranted_ = 0;
    uint64_t checks_ = 0;
};

}  // namespace app
