// The route controller's jobs on their own, each on a bare host object with fakes for its
// collaborators: what only shows without a scene around them (how often the wallet is written,
// who may still be called after the scene has gone, the break timer's rhythm over many checks).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "RouteFixture.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "game/route/CommercialBreakTimer.h"
#include "game/route/LevelResult.h"
#include "game/route/RouteServices.h"

namespace {

using route_test::FakeAds;

// Every payment, in order.
class RecordingWallet : public game::RouteWallet {
public:
    void AddCash(int amount) override { cash.push_back(amount); }
    void AddPremium(int amount) override { premium.push_back(amount); }
    std::vector<int> cash, premium;
};

// Runs the jobs' sequences; the job itself is not a component.
struct Host : engine::Component {};

struct Bench {
    Bench() : runtime({.seed = 5}) {
        engine::PlayerPrefs::OpenInMemory();
        hostObject = engine::GameObject::Create("Host");
        host = hostObject->AddComponent<Host>();
        ui = hostObject->AddComponent<game::UIManager>();  // every reference empty
        services.ads = [this]() -> services::AdService& { return ads; };
        services.audio = [] { return nullptr; };
    }
    ~Bench() { engine::Time::SetTimeScale(1); }
    double Now() { return runtime.time().unscaledTime; }
    void Run(double seconds, float frame = 1.f / 60.f) {
        const double end = Now() + seconds;
        while (Now() + 1e-9 < end) runtime.Frame(frame);
    }

    engine::Runtime runtime;
    engine::GameObject* hostObject = nullptr;
    Host* host = nullptr;
    game::UIManager* ui = nullptr;
    FakeAds ads;
    game::RouteServices services;
};

// A result on the bench with the controller's fields as locals.
struct ResultBench : Bench {
    ResultBench() {
        result.emplace(game::LevelResult::Parts{.ui = ui,
                                                .bus = {},
                                                .routeLabel = std::nullopt,
                                                .services = services,
                                                .wallet = wallet,
                                                .goHome = [this] { ++wentHome; }},
                       game::LevelResult::Fields{clock, showTime, complete, playerCash, source, clip}, *host);
    }
    std::shared_ptr<RecordingWallet> wallet = std::make_shared<RecordingWallet>();
    float clock = 0;
    bool showTime = true, complete = false;
    int playerCash = 0, wentHome = 0;
    engine::AudioSource* source = nullptr;
    engine::AudioClipPtr clip;
    std::optional<game::LevelResult> result;
};

TEST(LevelResultAlone, TheRoutesCashIsOneWriteToTheWalletWhicheverWayTheSceneIsLeft) {
    // 2 s of banner at half speed, then 2.5 s of labels: the earnings step comes 6.5 s in.
    constexpr double kPastEarnings = 7;
    struct Case {
        const char* name;
        std::function<void(ResultBench&)> exits;
        std::vector<int> paid;
    };
    const std::vector<Case> cases = {
        {"the tally alone", [](ResultBench& b) { b.Run(kPastEarnings); }, {1300}},
        {"left at once, the tally running on behind the loading panel",
         [](ResultBench& b) {
             b.result->PayRouteCash();
             b.Run(kPastEarnings);
         },
         {1300}},
        {"left twice in the banner",
         [](ResultBench& b) {
             b.Run(1);
             b.result->PayRouteCash();
             b.result->PayRouteCash();
             b.Run(kPastEarnings);
         },
         {1300}},
        {"left after the tally paid",
         [](ResultBench& b) {
             b.Run(kPastEarnings);
             b.result->PayRouteCash();
         },
         {1300}},
        {"a double-cash video after leaving",
         [](ResultBench& b) {
             b.result->PayRouteCash();
             b.result->X2Cash();
             b.ads.FinishVideo(true);
             b.Run(kPastEarnings);
         },
         {1300, 1300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResultBench b;
        b.result->LevelComplete(1300);
        EXPECT_TRUE(b.wallet->cash.empty());  // nothing before the earnings step or a leave
        c.exits(b);
        EXPECT_EQ(b.wallet->cash, c.paid);
        EXPECT_EQ(b.playerCash, 1300);
    }
    // Leaving a level that never completed pays nothing.
    ResultBench b;
    b.result->PayRouteCash();
    b.Run(kPastEarnings);
    EXPECT_TRUE(b.wallet->cash.empty());
    EXPECT_EQ(b.playerCash, 0);
}

TEST(LevelResultAlone, VideosThatEndAfterTheSceneHasGoneGrantOnlyThePremiumReward) {
    ResultBench b;
    b.result->LevelComplete(900);
    b.Run(7);
    ASSERT_EQ(b.wallet->cash, std::vector<int>{900});
    b.result->X2Cash();
    b.result->SkipLevel();
    b.result->InGameReward();
    ASSERT_EQ(b.ads.pending.size(), 3u);
    // The scene goes: its controller, and with it the result, are gone before any video ends.
    engine::GameObject::Destroy(b.hostObject);
    b.runtime.FlushDestroyed();
    b.result.reset();
    for (int i = 0; i < 3; ++i) b.ads.FinishVideo(true);
    EXPECT_EQ(b.wallet->cash, std::vector<int>{900});  // no second pay of a scene that is gone
    EXPECT_EQ(b.wentHome, 0);
    EXPECT_EQ(b.wallet->premium, std::vector<int>{game::LevelResult::kInGameReward});
}

// A timer on the bench; every check that gets past the readiness test is noted.
struct TimerBench : Bench {
    TimerBench() {
        ui->CommercialBreak = panel = engine::GameObject::Create("CommercialBreak");
        panel->SetActive(false);
        timer.emplace(game::CommercialBreakTimer::Parts{.panel = panel,
                                                        .services = services,
                                                        .adsAllowed =
                                                            [this] {
                                                                checks.push_back(Now());
                                                                return allowed;
                                                            }},
                      levelOver);
        host->StartSequence(timer->Run());
    }
    engine::GameObject* panel = nullptr;
    bool allowed = true, levelOver = false;
    std::vector<double> checks;  // unscaled time of each
    std::optional<game::CommercialBreakTimer> timer;
};

TEST(CommercialBreakTimerAlone, ChecksEveryFiveMinutesOfGameTimeSlowMotionStretchingTheWait) {
    for (float scale : {1.f, 0.5f}) {
        SCOPED_TRACE(testing::Message() << "time scale " << scale);
        TimerBench b;
        engine::Time::SetTimeScale(scale);
        b.Run(3.0 * 300 / scale + 10, 0.25f);
        ASSERT_EQ(b.checks.size(), 3u);
        for (size_t k = 0; k < 3; ++k) {
            const double due = 300.0 * static_cast<double>(k + 1) / scale;
            EXPECT_GE(b.checks[k], due - 1e-6);
            EXPECT_LT(b.checks[k], due + 0.3);
        }
    }
}

TEST(CommercialBreakTimerAlone, ABreakRefusedOrAfterTheLevelEndedKeepsTheRhythm) {
    TimerBench b;
    b.allowed = false;  // the player has advertisements off for the first check
    b.Run(301, 0.25f);
    ASSERT_EQ(b.checks.size(), 1u);
    EXPECT_FALSE(b.panel->activeSelf());
    b.allowed = true;
    b.Run(300, 0.25f);
    ASSERT_EQ(b.checks.size(), 2u);
    EXPECT_NEAR(b.checks[1], 600, 0.3);
    EXPECT_TRUE(b.panel->activeSelf());
    b.panel->SetActive(false);  // the break has run
    b.ads.ready = false;        // nothing to show: the check ends before asking the player
    b.Run(300, 0.25f);
    EXPECT_EQ(b.checks.size(), 2u);
    EXPECT_FALSE(b.panel->activeSelf());
    b.ads.ready = true;
    b.levelOver = true;
    b.Run(300, 0.25f);
    ASSERT_EQ(b.checks.size(), 3u);
    EXPECT_NEAR(b.checks[2], 1200, 0.3);
    EXPECT_FALSE(b.panel->activeSelf());  // an ended level shows none
}

}  // namespace
