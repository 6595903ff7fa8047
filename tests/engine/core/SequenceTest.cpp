// Timed sequences and delayed calls: scaled and unscaled waits, stopping with their object.
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"

using engine::GameObject;
using engine::Runtime;
using engine::Sequence;

namespace {
// RunFor turns seconds into a frame count with a literal 60, so this step and that factor must
// change together.
constexpr float kFrame = 1.f / 60.f;

// An empty component is enough here: StartSequence, StopSequence and Invoke are all reached
// through the component they run on.
class Host : public engine::Component {};

// Records the unscaled time at which each step of a sequence ran.
Sequence Steps(std::vector<float>* at, double wait, bool realtime) {
    // Runs before the first suspension, so one entry in the vector means the sequence is still
    // waiting and two mean it has resumed. The unscaled clock lets scaled and real-time waits be
    // measured in the same seconds.
    at->push_back(engine::Time::unscaledTime());
    if (realtime)
        co_await engine::WaitRealtime(wait);
    else
        co_await engine::Wait(wait);
    at->push_back(engine::Time::unscaledTime());
}

void RunFor(Runtime& rt, double seconds) {
    // Adding 0.5 before the cast rounds to the nearest frame. Without it a product such as 0.95 *
    // 60 that lands just under 57 would be cut to 56 and the run would end a frame short.
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) rt.Frame(kFrame);
}
}  // namespace

TEST(Sequence, RunsAtOnceUpToItsFirstWait) {
    Runtime rt;
    std::vector<float> at;
    GameObject::Create("h")->AddComponent<Host>()->StartSequence(Steps(&at, 1.0, false));
    EXPECT_EQ(at.size(), 1u);
}

struct WaitCase {
    float timeScale;
    bool realtime;
    double wait;
    // Measured on the unscaled clock: wait / timeScale for a scaled wait, and simply wait for a
    // real-time one.
    double expectedRealSeconds;
};

class SequenceWaits : public ::testing::TestWithParam<WaitCase> {};

// Brackets the moment of resumption. For an expected 1.0 s the first run is 57 frames, three short
// of the 60 due, and the second adds 6 to reach 63, so the sequence has to resume inside that
// window.
TEST_P(SequenceWaits, ResumeAfterTheirTime) {
    const WaitCase c = GetParam();
    Runtime rt;
    engine::Time::SetTimeScale(c.timeScale);
    std::vector<float> at;
    GameObject::Create("h")->AddComponent<Host>()->StartSequence(Steps(&at, c.wait, c.realtime));
    RunFor(rt, c.expectedRealSeconds - 0.05);
    EXPECT_EQ(at.size(), 1u) << "resumed too early";
    RunFor(rt, 0.1);
    ASSERT_EQ(at.size(), 2u) << "did not resume in time";
    // A sequence can resume only when a frame runs, so the measured wait may miss the exact time
    // by about a frame. The tolerance of 1.5 frames is 0.025 s.
    EXPECT_NEAR(at[1] - at[0], c.expectedRealSeconds, 1.5 * kFrame);
}

INSTANTIATE_TEST_SUITE_P(Table, SequenceWaits,
                         ::testing::Values(WaitCase{1.f, false, 1.0, 1.0},
                                           WaitCase{0.5f, false, 1.0, 2.0},  // slow motion doubles the wait
                                           WaitCase{0.5f, true, 1.0, 1.0},   // real time ignores the scale
                                           WaitCase{2.f, false, 1.0, 0.5}));

// The count is 1 as soon as the sequence starts, then grows by one in each of the five frames,
// which gives 6.
TEST(Sequence, NextFrameResumesOncePerFrame) {
    Runtime rt;
    int count = 0;
    // The counter comes in as a parameter, not a capture: a coroutine copies its parameters into
    // its own frame, while captures stay in the lambda object and would dangle if that went first.
    auto loop = [](int* n) -> Sequence {
        for (;;) {
            ++*n;
            co_await engine::NextFrame();
        }
    };
    GameObject::Create("h")->AddComponent<Host>()->StartSequence(loop(&count));
    EXPECT_EQ(count, 1);
    for (int i = 0; i < 5; ++i) rt.Frame(kFrame);
    EXPECT_EQ(count, 6);
}

// The loop has no exit, so a zero wait that resumed within the same frame would hang the test. One
// pass at the start and one for each of the two frames make 3.
TEST(Sequence, ZeroWaitDoesNotSpinWithinAFrame) {
    Runtime rt;
    int count = 0;
    auto loop = [](int* n) -> Sequence {
        for (;;) {
            ++*n;
            co_await engine::Wait(0);
        }
    };
    GameObject::Create("h")->AddComponent<Host>()->StartSequence(loop(&count));
    rt.Frame(kFrame);
    rt.Frame(kFrame);
    EXPECT_EQ(count, 3);
}

TEST(Sequence, StopsWhenItsObjectIsDeactivatedOrDestroyed) {
    Runtime rt;
    std::vector<float> a, b;
    GameObject* first = GameObject::Create("first");
    GameObject* second = GameObject::Create("second");
    first->AddComponent<Host>()->StartSequence(Steps(&a, 0.5, false));
    second->AddComponent<Host>()->StartSequence(Steps(&b, 0.5, false));
    // Both sequences have run up to their wait and are now held by the scheduler. The zero at the
    // end of the test shows that both entries were dropped as well as never resumed.
    EXPECT_EQ(rt.scheduler().PendingCount(), 2u);
    first->SetActive(false);
    GameObject::Destroy(second);
    // One second is twice the 0.5 s wait, so a sequence that had survived would have added its
    // second entry by now.
    RunFor(rt, 1.0);
    first->SetActive(true);  // reactivation does not bring it back
    RunFor(rt, 1.0);
    EXPECT_EQ(a.size(), 1u);
    EXPECT_EQ(b.size(), 1u);
    EXPECT_EQ(rt.scheduler().PendingCount(), 0u);
}

TEST(Sequence, SeveralRunAtOnceAndCanBeStoppedOneByOne) {
    Runtime rt;
    std::vector<float> a, b;
    auto* host = GameObject::Create("h")->AddComponent<Host>();
    auto ha = host->StartSequence(Steps(&a, 0.5, false));
    host->StartSequence(Steps(&b, 0.5, false));
    // Only the sequence behind this handle ends. The other one on the same component still
    // completes its wait and records twice.
    host->StopSequence(ha);
    RunFor(rt, 1.0);
    EXPECT_EQ(a.size(), 1u);
    EXPECT_EQ(b.size(), 2u);
}

// The object is switched off from inside the running coroutine, which cannot be torn down in the
// middle of a statement. It carries on to its next co_await and is dropped there: the counter
// stops at 1 and nothing is left pending.
TEST(Sequence, ASequenceMayDeactivateItsOwnObject) {
    Runtime rt;
    int after = 0;
    GameObject* o = GameObject::Create("self");
    auto selfStop = [](GameObject* go, int* n) -> Sequence {
        co_await engine::Wait(0.1);
        go->SetActive(false);  // stops this very sequence
        ++*n;                  // still runs to the next suspension point... which never comes
        co_await engine::Wait(0.1);
        ++*n;
    };
    o->AddComponent<Host>()->StartSequence(selfStop(o, &after));
    RunFor(rt, 1.0);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(rt.scheduler().PendingCount(), 0u);
}

TEST(Sequence, InvokeCallsOnceAfterItsDelay) {
    Runtime rt;
    int calls = 0;
    GameObject::Create("h")->AddComponent<Host>()->Invoke([&calls] { ++calls; }, 0.5f);
    // 0.45 s is 27 frames, short of the 30 that make up the delay. The later run adds 60 more,
    // long enough to expose a call that repeated.
    RunFor(rt, 0.45);
    EXPECT_EQ(calls, 0);
    RunFor(rt, 1.0);
    EXPECT_EQ(calls, 1);
}

TEST(Sequence, CannotStartOnAnInactiveObject) {
    Runtime rt;
    std::vector<float> at;
    GameObject* o = GameObject::Create("off");
    auto* host = o->AddComponent<Host>();
    o->SetActive(false);
    // The refusal shows in the empty handle. The vector stays empty too, although Steps has been
    // called: creating the coroutine runs none of its body, and it is StartSequence that takes it
    // to the first wait.
    EXPECT_TRUE(host->StartSequence(Steps(&at, 0.1, false)).IsNone());
    EXPECT_TRUE(at.empty());
}
