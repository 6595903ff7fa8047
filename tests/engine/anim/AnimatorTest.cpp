// Animator states: timed events, bool rules, looping, tweens, and the three example uses
// (a countdown panel, a drawer that closes itself, a door that opens on a bool).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Runtime.h"
#include "support/LogCapture.h"

using engine::Animator;
using engine::GameObject;
using engine::Vector3;

namespace {
// Moves an Animator's clock by hand and checks what its states do to objects and captured
// variables. A test adds states, starts one with Play or through a rule on a bool, and then
// advances time in one of two ways: Run sends whole 0.1 s frames through the runtime, where the
// time scale counts, while Step hands one animator an exact amount. The first state added is the
// one an animator rests in until told otherwise, and several tests rely on that without calling
// Play.
constexpr float kFrame = 0.1f;

// The commercial-break panel: its animation counts down by calling ChnageTime once a second.
class CountdownPanel : public engine::Component {
public:
    int time = 3;
    int shown = 0;
    // Runs again whenever the object is shown, so a second showing counts from 3 and not from
    // where the last one ended.
    void OnEnable() override { time = 3; }
    void ChnageTime() { --time; }
    void ShowAd() { ++shown; }
};

struct AnimatorTest : ::testing::Test {
    engine::Runtime rt;
    void Run(float seconds) {
        // Adding a half before the cast rounds to the nearest frame count, so a quotient that
        // lands just under a whole number does not lose a frame. Run(1.5f) gives 15 frames.
        for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5f); i < n; ++i) rt.Frame(kFrame);
    }
};
}  // namespace

TEST_F(AnimatorTest, CountdownCallsTheOperationOnceASecondThenEnds) {
    GameObject* o = GameObject::Create("CommercialBreak");
    auto* panel = o->AddComponent<CountdownPanel>();
    auto* anim = o->AddComponent<Animator>();
    engine::AnimationState& s = anim->AddState("Count");
    for (int i = 1; i <= 3; ++i) s.Event(static_cast<float>(i), [panel] { panel->ChnageTime(); });
    // Shares the 3 s mark with the last count, and both have to fire.
    s.Event(3.f, [panel] { panel->ShowAd(); });
    anim->Play("Count");

    std::vector<int> seen;
    // 40 frames are 4 s, past the last event. Only changes are recorded, so two counts in one
    // frame would show as a gap in the list.
    for (int f = 0; f < 40; ++f) {
        rt.Frame(kFrame);
        if (seen.empty() || seen.back() != panel->time) seen.push_back(panel->time);
    }
    EXPECT_EQ(seen, (std::vector<int>{3, 2, 1, 0}));
    EXPECT_EQ(panel->shown, 1);
    EXPECT_TRUE(anim->finished());

    // Shown again: the panel and its animation start over at 3.
    o->SetActive(false);
    // No Play call follows: showing the object has to restart the state by itself. OnEnable alone
    // explains the 3; the drop to 2 a second later shows that the animation's clock went back to 0
    // too.
    o->SetActive(true);
    EXPECT_EQ(panel->time, 3);
    Run(1.05f);
    EXPECT_EQ(panel->time, 2);
}

TEST_F(AnimatorTest, EventsFireOnceAtTheirTimeEvenInOneLongStep) {
    GameObject* o = GameObject::Create("a");
    auto* anim = o->AddComponent<Animator>();
    std::vector<std::string> log;
    auto& s = anim->AddState("S");
    s.Event(0, [&] { log.push_back("start"); });
    s.Event(0.5f, [&] { log.push_back("half"); });
    s.Event(1, [&] { log.push_back("end"); });
    anim->Play("S");
    // A step of zero still fires an event placed at time 0.
    anim->Step(0.f);
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
    anim->Step(0.49f);
    EXPECT_EQ(log.size(), 1u);
    anim->Step(5.f);  // passes both remaining events at once
    EXPECT_EQ(log, (std::vector<std::string>{"start", "half", "end"}));
    // The state is over by now, so more time must not fire its events again.
    anim->Step(1.f);
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(AnimatorTest, LoopingStateFiresItsEventEveryCycle) {
    GameObject* o = GameObject::Create("wiper");
    auto* anim = o->AddComponent<Animator>();
    int sweeps = 0;
    anim->AddState("Idle");
    auto& wipe = anim->AddState("Wipe");
    wipe.length = 1;
    wipe.loop = true;
    // Mid-cycle on purpose: 3 s hold the marks 0.5, 1.5 and 2.5, all far enough from the end of
    // the run that rounding cannot add or lose a sweep.
    wipe.Event(0.5f, [&] { ++sweeps; });
    anim->AddRule("wipe", true, "Wipe");
    anim->AddRule("wipe", false, "Idle");
    Run(1);
    EXPECT_EQ(sweeps, 0);
    anim->SetBool("wipe", true);
    Run(3);
    EXPECT_EQ(sweeps, 3);
    EXPECT_TRUE(anim->IsInState("Wipe"));
    anim->SetBool("wipe", false);
    Run(2);
    EXPECT_EQ(sweeps, 3);
    EXPECT_TRUE(anim->IsInState("Idle"));
}

TEST_F(AnimatorTest, DoorOpensOnTheBoolAndClosesWhenItClears) {
    GameObject* bus = GameObject::Create("Bus");
    GameObject* door = GameObject::Create("Door", &bus->transform());
    auto* anim = bus->AddComponent<Animator>();
    anim->AddState("Closed");
    anim->AddState("Open").Rotation(door, {{0, {0, 0, 0}}, {1, {0, 90, 0}}});
    anim->AddState("Close").Rotation(door, {{0, {0, 90, 0}}, {1, {0, 0, 0}}});
    anim->AddRule("OpenDoors", true, "Open");
    // The fourth argument limits this rule to the Open state. The bool is false from the start, so
    // an unlimited rule would take the door out of Closed and play the closing swing before it was
    // ever opened.
    anim->AddRule("OpenDoors", false, "Close", "Open");

    Run(1);
    EXPECT_TRUE(anim->IsInState("Closed"));
    EXPECT_FALSE(anim->GetBool("OpenDoors"));
    anim->SetBool("OpenDoors", true);
    Run(0.5f);
    EXPECT_TRUE(anim->IsInState("Open"));
    // Five frames of a linear swing give 45 degrees, four give 36. The range of 34 to 46 takes
    // both, so the state may begin one frame after the bool is set.
    EXPECT_NEAR(door->transform().localEulerAngles().y, 40, 6);
    Run(1);
    EXPECT_NEAR(door->transform().localEulerAngles().y, 90, 0.01);
    anim->SetBool("OpenDoors", false);
    Run(1.5f);
    EXPECT_TRUE(anim->IsInState("Close"));
    EXPECT_NEAR(door->transform().localEulerAngles().y, 0, 0.01);
}

TEST_F(AnimatorTest, DrawerSlidesOutAndDeactivatesItselfAtItsEnd) {
    GameObject* drawer = GameObject::Create("_MoreOptionPanel");
    auto* anim = drawer->AddComponent<Animator>();
    anim->AddState("Idle");
    anim->AddState("MoreOptionIn").Position(drawer, {{0, {-300, 0, 0}}, {0.5f, {0, 0, 0}}});
    // Hiding the drawer shares the 0.5 s key with the end of the slide, so the final position has
    // to be written even though the object goes inactive on that same step.
    anim->AddState("MoreOptionOut")
        .Position(drawer, {{0, {0, 0, 0}}, {0.5f, {-300, 0, 0}}}, engine::Ease::EaseInOut)
        .Active(drawer, {{0, true}, {0.5f, false}});

    anim->Play("MoreOptionIn");
    Run(1);
    EXPECT_EQ(drawer->transform().localPosition(), Vector3(0, 0, 0));
    anim->Play("MoreOptionOut");
    Run(0.3f);
    EXPECT_TRUE(drawer->activeSelf());
    // At 0.3 of 0.5 s a linear slide would be at -180; the loose limit leaves room for the easing.
    EXPECT_LT(drawer->transform().localPosition().x, -100);
    Run(0.3f);
    EXPECT_FALSE(drawer->activeSelf());
    EXPECT_EQ(drawer->transform().localPosition(), Vector3(-300, 0, 0));

    // Reopened: shown first, then the opening state plays from its start.
    drawer->SetActive(true);
    anim->Play("MoreOptionIn");
    Run(0.6f);
    EXPECT_TRUE(drawer->activeSelf());
    EXPECT_EQ(drawer->transform().localPosition(), Vector3(0, 0, 0));
}

TEST_F(AnimatorTest, TweensColourScaleAndAnyFloat) {
    GameObject* o = GameObject::Create("fx");
    auto* anim = o->AddComponent<Animator>();
    engine::Color colour;
    float value = -1;
    // Scale works on an object, while Colour and Float hand each value to a callback and so can
    // drive anything.
    anim->AddState("Pulse")
        .Scale(o, {{0, {1, 1, 1}}, {1, {2, 2, 2}}})
        .Colour([&](const engine::Color& c) { colour = c; }, {{0, {1, 0, 0, 1}}, {1, {0, 0, 1, 0}}})
        .Float([&](float v) { value = v; }, {{0, 10}, {1, 20}});
    anim->Play("Pulse");
    // Halfway through the 1 s keys: scale 1.5, red and alpha 0.5, and 10 + (20 - 10) * 0.5 = 15.
    anim->Step(0.5f);
    EXPECT_NEAR(o->transform().localScale().x, 1.5f, 1e-5);
    EXPECT_NEAR(colour.r, 0.5f, 1e-5);
    EXPECT_NEAR(colour.a, 0.5f, 1e-5);
    EXPECT_NEAR(value, 15.f, 1e-5);
    anim->Step(0.5f);
    EXPECT_NEAR(value, 20.f, 1e-5);
}

TEST_F(AnimatorTest, NextStateFollowsAndTimeScaleSlowsTheClock) {
    GameObject* o = GameObject::Create("banner");
    auto* anim = o->AddComponent<Animator>();
    int ticks = 0;
    auto& a = anim->AddState("Show");
    // Show has no keys or events to give it a duration, so its length is set by hand.
    a.length = 1;
    a.next = "Hold";
    anim->AddState("Hold").Event(0, [&] { ++ticks; });
    anim->Play("Show");
    engine::Time::SetTimeScale(0.5f);
    Run(1.5f);  // 0.75 s of scaled time
    EXPECT_TRUE(anim->IsInState("Show"));
    // Adds 0.3 s of scaled time, 1.05 s in all, which passes the length of 1 and moves on to Hold.
    Run(0.6f);
    EXPECT_TRUE(anim->IsInState("Hold"));
    Run(0.2f);
    EXPECT_EQ(ticks, 1);
    // The scale is static, so it is put back for later tests. The checks above are EXPECTs, which
    // do not end the test, so this line is reached even when one fails.
    engine::Time::SetTimeScale(1);
}

TEST_F(AnimatorTest, UnknownStateIsReportedOnceAndChangesNothing) {
    testing_support::LogCapture log;
    GameObject* o = GameObject::Create("a");
    auto* anim = o->AddComponent<Animator>();
    anim->AddState("Idle");
    anim->Play("Nope");
    // Asked twice so that the error count below can show the repeat stays quiet.
    anim->Play("Nope");
    EXPECT_TRUE(anim->IsInState("Idle"));
    EXPECT_EQ(log.errors.size(), 1u);
    EXPECT_TRUE(log.HasErrorContaining("Nope"));
}

TEST_F(AnimatorTest, AnEventThatPlaysAnotherStateStopsTheOldOnesEvents) {
    GameObject* o = GameObject::Create("a");
    auto* anim = o->AddComponent<Animator>();
    int late = 0;
    anim->AddState("B");
    auto& a = anim->AddState("A");
    a.Event(0.1f, [anim] { anim->Play("B"); });
    a.Event(0.2f, [&] { ++late; });
    anim->Play("A");
    // One step covers both marks, so the switch at 0.1 s has to drop the event at 0.2 s while that
    // step is still being worked through.
    anim->Step(1);
    EXPECT_TRUE(anim->IsInState("B"));
    EXPECT_EQ(late, 0);
}
