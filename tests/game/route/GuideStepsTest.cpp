// GuideSteps: the first drive's cards in order, each waiting for the player, the stand cycle
// never waiting for them, Skip, and the words for each kind of input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/route/GuideSteps.h"

using game::GuideSteps;
using game::InputKind;
using Step = GuideSteps::Step;
using Seen = GuideSteps::Seen;

namespace {
Seen Frame(float speed, float steer = 0, float stand = 300, bool indicating = false, bool door = false) {
    return Seen{.dt = 0.1f,
                .speedKmh = speed,
                .steer = steer,
                .standDistance = stand,
                .indicating = indicating,
                .doorOpen = door};
}
}  // namespace

TEST(GuideSteps, EachStepWaitsForThePlayerInOrder) {
    GuideSteps g(true);
    // Each row: what the player does, and the step the guide shows afterwards.
    struct Row {
        Seen seen;
        Step after;
    };
    const std::vector<Row> drive = {
        {Frame(0), Step::PullAway},       // standing still in D
        {Frame(8), Step::Steer},          // pulled away
        {Frame(20, 0.1f), Step::Steer},   // a touch of the wheel is not steering
        {Frame(20, -0.8f), Step::Steer},  // steering, not yet long enough
        {Frame(20, -0.8f), Step::Steer},
        {Frame(20, -0.8f), Step::Steer},
        {Frame(20, 0.8f), Step::FollowArrow},    // 0.4 s of steering either way
        {Frame(40, 0, 150), Step::FollowArrow},  // still far from the stand
        {Frame(40, 0, -1), Step::FollowArrow},   // no stand known this frame
        {Frame(30, 0, 60), Step::Indicate},      // near the stand
        {Frame(20, 0, 40), Step::Indicate},
        {Frame(10, 0, 20, true), Step::StopInZone},  // indicating
        {Frame(0, 0, 1, true), Step::StopInZone},    // stopped, not yet inside
        {Frame(0, 0, 0, false, true), Step::Boarding},
        {Frame(0, 0, 0, false, true), Step::Boarding},  // passengers still boarding
        {Frame(0, 0, 300), Step::DriveOn},              // door shut, next stand active
        {Frame(1, 0, 300), Step::DriveOn},
        {Frame(12, 0, 300), Step::Done},
    };
    for (size_t i = 0; i < drive.size(); ++i) {
        g.Update(drive[i].seen);
        ASSERT_EQ(g.step(), drive[i].after) << "frame " << i;
    }
    EXPECT_TRUE(g.finished());
    EXPECT_FALSE(g.skipped());
    EXPECT_EQ(g.completed(), GuideSteps::kSteps);
}

TEST(GuideSteps, TheStandCycleDoesNotWaitForTheCards) {
    GuideSteps g(true);
    g.Update(Frame(8));
    EXPECT_EQ(g.step(), Step::Steer);
    // The driver never steered nor indicated, yet the door opened at the stand.
    g.Update(Frame(0, 0, 0, false, true));
    EXPECT_EQ(g.step(), Step::Boarding);
    g.Update(Frame(0, 0, 300));
    g.Update(Frame(10, 0, 300));
    EXPECT_TRUE(g.finished());
    EXPECT_EQ(g.completed(), 4);  // pulled away, stopped in the zone, waited, drove on

    // A straight first leg: the bus nears the stand before the driver has steered, and the
    // cards for stopping there come up in time.
    GuideSteps straight(true);
    straight.Update(Frame(8, 0, 130));
    straight.Update(Frame(30, 0, 65));
    EXPECT_EQ(straight.step(), Step::Indicate);
    EXPECT_EQ(straight.completed(), 2);  // pulled away, found the stand
}

TEST(GuideSteps, SkipEndsItAtOnceAndAHiddenGuideDoesNothing) {
    GuideSteps g(true);
    g.Update(Frame(8));
    g.Skip();
    EXPECT_TRUE(g.finished());
    EXPECT_TRUE(g.skipped());
    EXPECT_EQ(g.completed(), 1);
    g.Update(Frame(8, 1.f));
    EXPECT_EQ(g.completed(), 1);

    GuideSteps hidden(false);
    hidden.Update(Frame(8, 1.f, 10, true, true));
    EXPECT_FALSE(hidden.shown());
    EXPECT_FALSE(hidden.active());
    EXPECT_FALSE(hidden.finished());  // nothing was shown, so nothing to store
    EXPECT_EQ(hidden.completed(), 0);
}

TEST(GuideSteps, CardsNameTheControlsOfTheInputInUse) {
    struct Case {
        Step step;
        InputKind input;
        int steering;
        const char* names;
    };
    const Case cases[] = {
        {Step::PullAway, InputKind::Touch, 1, "GAS"},
        {Step::PullAway, InputKind::Keyboard, 1, "W"},
        {Step::PullAway, InputKind::Gamepad, 1, "RT"},
        {Step::Steer, InputKind::Touch, 1, "arrows"},
        {Step::Steer, InputKind::Touch, 0, "wheel"},
        {Step::Steer, InputKind::Touch, 2, "Tilt"},
        {Step::Steer, InputKind::Touch, 3, "stick"},
        {Step::Steer, InputKind::Keyboard, 2, "A and D"},
        {Step::Steer, InputKind::Gamepad, 1, "left stick"},
        {Step::Indicate, InputKind::Touch, 1, "tap"},
        {Step::Indicate, InputKind::Keyboard, 1, "E"},
        {Step::Indicate, InputKind::Gamepad, 1, "RB"},
        {Step::StopInZone, InputKind::Keyboard, 1, "four wheels"},
        {Step::DriveOn, InputKind::Gamepad, 1, "RT"},
    };
    for (const Case& c : cases) {
        const GuideSteps::Card card = GuideSteps::CardFor(c.step, c.input, c.steering);
        EXPECT_FALSE(card.title.empty());
        EXPECT_NE(card.text.find(c.names), std::string::npos) << card.text;
    }
    // The pull-away card says the bus is already in drive, whatever the input.
    for (InputKind k : {InputKind::Touch, InputKind::Keyboard, InputKind::Gamepad})
        EXPECT_NE(GuideSteps::CardFor(Step::PullAway, k, 1).text.find(" D."), std::string::npos);
}
