// Weak handles and the seeded generator.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Runtime.h"

using engine::GameObject;
using engine::Ref;

namespace {
class Marker : public engine::Component {};
}  // namespace

TEST(Ref, ReadsAbsentOnceDestroyedEvenWhenTheSlotIsReused) {
    engine::Runtime rt;
    Ref<GameObject> empty;
    EXPECT_FALSE(empty);
    GameObject* o = GameObject::Create("a");
    Ref<Marker> m(o->AddComponent<Marker>());
    Ref<GameObject> ref(o);
    GameObject::Destroy(o);
    // Destroy only marks the object; it is freed when a frame ends, so the handles are checked
    // after one.
    rt.Frame(0.02f);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(m);
    EXPECT_EQ(ref.Get(), nullptr);
    // New objects may take the freed slots; the old handles still read absent.
    for (int i = 0; i < 10; ++i) GameObject::Create("new");
    EXPECT_FALSE(ref);
    EXPECT_FALSE(m);
}

TEST(Ref, OutlivesItsRuntime) {
    // Declared outside the block, so the handle is still there to be asked once the runtime has
    // been destroyed.
    Ref<GameObject> ref;
    {
        engine::Runtime rt;
        ref = GameObject::Create("a");
        EXPECT_TRUE(ref);
    }
    EXPECT_FALSE(ref);
}

TEST(Random, IntRangeExcludesTheUpperBound) {
    engine::Runtime rt(engine::Runtime::Settings{42});
    std::set<int> seen;
    // With three possible values, 500 draws leave practically no chance of missing one, so
    // comparing the whole set proves both ends: 2 and 4 turn up, 5 does not.
    for (int i = 0; i < 500; ++i) seen.insert(engine::Random::Range(2, 5));
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4}));
    EXPECT_EQ(engine::Random::Range(7, 7), 7);
    EXPECT_EQ(engine::Random::Range(7, 8), 7);
    // A reversed range, like an empty one, gives back the lower bound.
    EXPECT_EQ(engine::Random::Range(7, 3), 7);
}

TEST(Random, FloatRangeStaysInsideAndIsRepeatableForASeed) {
    std::vector<float> first;
    for (int run = 0; run < 2; ++run) {
        // Each pass builds a new runtime with the same seed, which restarts the sequence of draws.
        engine::Runtime rt(engine::Runtime::Settings{7});
        std::vector<float> draws;
        for (int i = 0; i < 200; ++i) {
            const float v = engine::Random::Range(0.9f, 1.1f);
            EXPECT_GE(v, 0.9f);
            EXPECT_LE(v, 1.1f);
            draws.push_back(v);
        }
        if (run == 0)
            first = draws;
        else
            EXPECT_EQ(first, draws);
    }
    engine::Runtime rt(engine::Runtime::Settings{7});
    EXPECT_EQ(engine::Random::Range(3.f, 3.f), 3.f);
}

TEST(Time, FixedStepsFollowScaledTimeAndCatchUpIsCapped) {
    engine::Runtime rt;
    struct Counter : engine::Component {
        int fixed = 0;
        void FixedUpdate() override { ++fixed; }
    };
    auto* c = GameObject::Create("c")->AddComponent<Counter>();
    for (int i = 0; i < 60; ++i) rt.Frame(1.f / 60.f);
    EXPECT_NEAR(c->fixed, 50, 1);  // one second of 0.02 s steps
    engine::Time::SetTimeScale(0.5f);
    c->fixed = 0;
    for (int i = 0; i < 60; ++i) rt.Frame(1.f / 60.f);
    // Sixty frames at half speed are 0.5 s of game time, and 0.5 / 0.02 = 25 steps.
    EXPECT_NEAR(c->fixed, 25, 1);
    engine::Time::SetTimeScale(1.f);
    c->fixed = 0;
    rt.Frame(5.f);  // a stall: the game advances at most a third of a second
    // A third of a second would hold 16 steps of 0.02 s, so this bound shows that fixed steps are
    // capped more tightly than deltaTime.
    EXPECT_LE(c->fixed, 8);
    EXPECT_NEAR(engine::Time::deltaTime(), 1.f / 3.f, 1e-5f);
}
