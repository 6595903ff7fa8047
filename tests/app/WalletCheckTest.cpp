// The money rules the random player checks, one frame's change at a time: each operation of
// the game moves exactly its amount, and a change no operation explains is named.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "app/WalletCheck.h"

namespace {
using app::WalletCheck;

// Bus 0 is given, bus 1 costs 5000 or two videos, bus 2 costs 9500 or three.
WalletCheck Catalogue() {
    // Each pair is a bus's price and the number of videos that unlock it instead, and its position
    // is the bus number.
    return WalletCheck({{0, 0}, {5000, 2}, {9500, 3}});
}

// The state before the first frame. The cash covers both buses for sale, 5000 + 9500 = 14500, so
// no valid purchase below drives the wallet negative. levels is indexed by bus, then by upgrade,
// where 0 is the engine and 2 the suspension.
WalletCheck::Stored Start() {
    WalletCheck::Stored s;
    s.cash = 20000;
    s.owned = {true, false, false};
    s.videos = {0, 0, 0};
    s.levels = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    return s;
}

// Edits the state left by the step before, not a fresh one. Event counts are therefore running
// totals: a second video sets rewardedCompleted to 2, not to 1 again.
struct Step {
    std::function<void(WalletCheck::Stored&, WalletCheck::Events&)> change;
};

// One row of the table. The broken field is only a fragment of the message, so a row can pin the
// amounts that matter and leave the rest of the wording free.
struct Case {
    const char* what;
    std::vector<Step> steps;  // one frame each, from Start()
    const char* broken;       // in the message of the last step; null when every step holds
};
}  // namespace

TEST(WalletCheck, EachOperationMovesItsAmountAndNothingElseMovesTheWallet) {
    using S = WalletCheck::Stored;
    using E = WalletCheck::Events;
    // In each row the outer braces hold the list of frames and the inner ones a single Step. For
    // the upgrades, the first frame pays 500 for level 1; the second pays 1000 for level 2 and 500
    // for another bus's first level, 1500 together. For the late grant, the video ends at second 1
    // and the 2000 arrive at second 5, past the two seconds allowed.
    const Case cases[] = {
        {"a purchase charges the price and owns the bus",
         {{[](S& s, E&) { s.cash -= 5000, s.owned[1] = true; }}},
         nullptr},
        {"two purchases in one frame",
         {{[](S& s, E&) { s.cash -= 14500, s.owned[1] = s.owned[2] = true; }}},
         nullptr},
        {"a charge of the price without the bus",
         {{[](S& s, E&) { s.cash -= 5000; }}},
         "the wallet went from 20000 to 15000 (-5000)"},
        {"the bus without its charge",
         {{[](S& s, E&) { s.owned[1] = true; }}},
         "where the purchases and upgrades seen cost 5000"},
        {"the bus for another bus's price",
         {{[](S& s, E&) { s.cash -= 9500, s.owned[1] = true; }}},
         "no operation"},
        {"an unlock by videos charges nothing",
         {{[](S& s, E& e) { s.videos[1] = 1, e.rewardedCompleted = 1; }},
          {[](S& s, E& e) { s.videos[1] = 2, s.owned[1] = true, e.rewardedCompleted = 2; }}},
         nullptr},
        {"a video counted with no video watched", {{[](S& s, E&) { s.videos[1] = 1; }}}, "no video watched"},
        {"upgrades charge (level + 1) x 500",
         {{[](S& s, E&) { s.cash -= 500, s.levels[0][0] = 1; }},
          {[](S& s, E&) { s.cash -= 1000 + 500, s.levels[0][0] = 2, s.levels[2][2] = 1; }}},
         nullptr},
        {"a level with no charge", {{[](S& s, E&) { s.levels[1][1] = 1; }}}, "no operation"},
        {"a level skipped",
         {{[](S& s, E&) { s.cash -= 1500, s.levels[0][0] = 2; }}},
         "engine level went from 0 to 2"},
        {"a level lost",
         {{[](S& s, E&) { s.cash -= 500, s.levels[0][2] = 1; }}, {[](S& s, E&) { s.levels[0][2] = 0; }}},
         "suspension level went from 1 to 0"},
        {"the menu's video gives 2000",
         {{[](S& s, E& e) { s.cash += 2000, e.rewardedCompleted = 1; }}},
         nullptr},
        {"2000 with no video", {{[](S& s, E&) { s.cash += 2000; }}}, "no operation moves that amount"},
        {"a video's grant comes too late",
         {{[](S&, E& e) { e.rewardedCompleted = 1; }},
          {[](S&, E&) {}},
          {[](S&, E&) {}},
          {[](S&, E&) {}},
          {[](S& s, E&) { s.cash += 2000; }}},
         "no operation"},
        {"a route pays its cash once, and once more for the double-cash video",
         {{[](S&, E& e) { e.routeCompleted = true, e.routeCash = 3100; }},
          {[](S& s, E&) { s.cash += 3100; }},
          {[](S& s, E& e) { s.cash += 3100, e.rewardedCompleted = 1; }}},
         nullptr},
        {"a route paid twice",
         {{[](S&, E& e) { e.routeCompleted = true, e.routeCash = 3100; }},
          {[](S& s, E&) { s.cash += 3100; }},
          {[](S& s, E&) { s.cash += 3100; }}},
         "no operation"},
        {"the route's video gives premium",
         {{[](S& s, E& e) { s.premium += 2000, e.rewardedCompleted = 1; }}},
         nullptr},
        {"premium with no video",
         {{[](S& s, E&) { s.premium += 2000; }}},
         "premium wallet went from 0 to 2000"},
        {"a negative wallet", {{[](S& s, E&) { s.cash = -1; }}}, "the wallet is negative: -1"},
        {"a bus lost", {{[](S& s, E&) { s.owned[0] = false; }}}, "bus 0 was owned and is no longer"},
        {"a selected bus that is not owned",
         {{[](S& s, E&) { s.selected = 2; }}},
         "selected bus 2 is not an owned bus"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WalletCheck check = Catalogue();
        S state = Start();
        E events;
        double t = 0;
        // The first call gives the checker its starting point, against which the first step's
        // change is measured, and the untouched start must itself pass.
        ASSERT_FALSE(check.Check(state, events, t));
        std::optional<std::string> broken;
        for (const Step& step : c.steps) {
            step.change(state, events);
            t += 1;  // a second a frame, so a grant's two seconds pass within the cases
            broken = check.Check(state, events, t);
            // Stops at the first frame reported, so the message searched below is that frame's and
            // later changes cannot replace it.
            if (broken) break;
        }
        if (c.broken) {
            ASSERT_TRUE(broken.has_value());
            EXPECT_NE(broken->find(c.broken), std::string::npos) << *broken;
        } else {
            EXPECT_FALSE(broken.has_value()) << *broken;
        }
    }
}

TEST(WalletCheck, CountsWhatWasConfirmed) {
    WalletCheck check = Catalogue();
    WalletCheck::Stored s = Start();
    WalletCheck::Events e;
    ASSERT_FALSE(check.Check(s, e, 0));
    s.cash -= 5000, s.owned[1] = true;
    ASSERT_FALSE(check.Check(s, e, 1));
    s.cash -= 500, s.levels[1][0] = 1;
    ASSERT_FALSE(check.Check(s, e, 2));
    // Three videos finish in one frame and unlock bus 2, whose count is three. The cash stays the
    // same, so this is counted as an unlock and not as a second purchase.
    s.videos[2] = 3, s.owned[2] = true, e.rewardedCompleted = 3;
    ASSERT_FALSE(check.Check(s, e, 3));
    EXPECT_EQ(check.purchases(), 1);
    EXPECT_EQ(check.upgrades(), 1);
    EXPECT_EQ(check.unlocks(), 1);
    // Check was called four times, so more than 4 means that a call counts more than one check.
    EXPECT_GT(check.checks(), 4u);
}

TEST(WalletCheck, ACreditMayStopAtTheLargestWallet) {
    constexpr int kMost = std::numeric_limits<int>::max();
    WalletCheck check = Catalogue();
    WalletCheck::Stored s = Start();
    // Leaves room for 500 in each wallet. A full credit of 2000 would not fit in an int, so the
    // next frame sets both to the limit instead of adding to them.
    s.cash = s.premium = kMost - 500;
    WalletCheck::Events e;
    ASSERT_FALSE(check.Check(s, e, 0));
    // The menu's video and the route's: 2000 each, of which 500 fitted.
    s.cash = s.premium = kMost;
    e.rewardedCompleted = 2;
    EXPECT_FALSE(check.Check(s, e, 1));
    // Both shortened credits still count as granted, one for each wallet.
    EXPECT_EQ(check.rewardsGranted(), 2);
    // Short of the top, a short credit is no operation's.
    WalletCheck fresh = Catalogue();
    WalletCheck::Stored t = Start();
    WalletCheck::Events f;
    ASSERT_FALSE(fresh.Check(t, f, 0));
    // The same 500 for one video, but from 20000 to 20500, far below the limit: nothing cut this
    // credit short, so it must be reported.
    t.cash += 500, f.rewardedCompleted = 1;
    EXPECT_TRUE(fresh.Check(t, f, 1).has_value());
}
