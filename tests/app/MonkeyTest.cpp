// The random player on a small screen: one seed always plays the same actions, another seed
// others; it presses only what would take the press and never what closes the game, confirms
// the dialog it opens, and stops at the first error line logged.
#include <gtest/gtest.h>

#include "app/Monkey.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiSystem.h"

namespace {
// A menu with a few buttons and a slider; "Buy" opens a dialog over everything whose
// "Confirm" counts a purchase. "Broken" logs an error line when pressed, when asked to.
struct MonkeyRig {
    engine::Runtime rt;
    engine::InputSystem* input = rt.AddSystem<engine::InputSystem>();
    engine::UiSystem* ui = rt.AddSystem<engine::UiSystem>();
    engine::EventSystem* events = rt.AddSystem<engine::EventSystem>();
    engine::UiHandlers handlers;
    engine::UiScreen screen;
    int confirmed = 0, hidden = 0, quits = 0;

    explicit MonkeyRig(bool brokenButton = false) {
        ui->SetScreenSize(1280, 720);
        handlers.Add("t.Buy", [this] { screen.Find("Dialog")->SetActive(true); });
        handlers.Add("t.Confirm", [this] {
            ++confirmed;
            screen.Find("Dialog")->SetActive(false);
        });
        handlers.Add("t.Cancel", [this] { screen.Find("Dialog")->SetActive(false); });
        handlers.Add("t.Nothing", [] {});
        handlers.Add("t.Broken", [brokenButton] {
            if (brokenButton) engine::Log::Error("the broken button broke");
        });
        handlers.Add("t.Hidden", [this] { ++hidden; });
        handlers.Add("t.Quit", [this] { ++quits; });
        engine::UiLayout::Options o;
        o.handlers = &handlers;
        screen = engine::UiLayout::BuildDocument(nlohmann::json::parse(R"({"name": "C", "kind": "canvas",
          "referenceResolution": [1280, 720], "children": [
          {"name": "Panel", "kind": "row", "anchor": [0, 0], "pivot": [0, 0], "position": [40, 40], "spacing": 20,
           "children": [
            {"name": "Buy", "kind": "button", "size": [160, 80], "onClick": "t.Buy"},
            {"name": "Other", "kind": "button", "size": [160, 80], "onClick": "t.Nothing"},
            {"name": "More", "kind": "button", "size": [160, 80], "onClick": "t.Nothing"},
            {"name": "Broken", "kind": "button", "size": [160, 80], "onClick": "t.Broken"},
            {"name": "Volume", "kind": "slider", "size": [300, 40], "min": 0, "max": 1}]},
          {"name": "QuitBtn", "kind": "button", "anchor": [0, 1], "pivot": [0, 1], "size": [640, 300], "onClick": "t.Quit"},
          {"name": "Covered", "kind": "button", "anchor": [0.5, 0.5], "size": [100, 100], "onClick": "t.Hidden"},
          {"name": "Cover", "kind": "panel", "anchor": [0.5, 0.5], "size": [300, 300], "color": "#000000"},
          {"name": "Dialog", "kind": "panel", "stretch": 0, "color": "#00000080", "active": false, "children": [
            {"name": "Confirm", "kind": "button", "anchor": [0.3, 0.7], "size": [200, 80], "onClick": "t.Confirm"},
            {"name": "Cancel", "kind": "button", "anchor": [0.7, 0.7], "size": [200, 80], "onClick": "t.Cancel"}]}]})"),
                                                 "rig", o);
    }

    // Plays `frames` frames; the monkey's state at the end.
    app::Monkey::State Play(app::Monkey& monkey, int frames) {
        app::Monkey::Hooks hooks;
        hooks.input = input;
        hooks.activeScene = [] { return std::string("Test"); };
        hooks.checkWallet = false;  // no store here
        auto state = app::Monkey::State::Running;
        for (int i = 0; i < frames && state == app::Monkey::State::Running; ++i) {
            rt.Frame(1.f / 60.f);
            state = monkey.Update(1.0 / 60.0, hooks);
        }
        return state;
    }
};

std::vector<std::string> Actions(uint64_t seed, int frames, int* confirmed = nullptr, int* hidden = nullptr,
                                 int* quits = nullptr) {
    MonkeyRig rig;
    app::Monkey monkey(seed, {});
    EXPECT_EQ(rig.Play(monkey, frames), app::Monkey::State::Running) << monkey.failure();
    if (confirmed) *confirmed = rig.confirmed;
    if (hidden) *hidden = rig.hidden;
    if (quits) *quits = rig.quits;
    return monkey.log();
}
}  // namespace

TEST(Monkey, OneSeedPlaysTheSameActionsAndAnotherOthers) {
    const auto first = Actions(7, 1200);
    const auto again = Actions(7, 1200);
    const auto other = Actions(8, 1200);
    ASSERT_GT(first.size(), 100u);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
    // Every kind of action comes up within twenty seconds.
    for (const char* verb : {"click ", "drag ", "tap ", "swipe ", "key ", "wait "}) {
        SCOPED_TRACE(verb);
        EXPECT_TRUE(std::any_of(first.begin(), first.end(),
                                [&](const std::string& a) { return a.rfind(verb, 0) == 0; }));
    }
    EXPECT_TRUE(std::count(first.begin(), first.end(), "key Escape 0.05") > 0);
}

TEST(Monkey, PressesOnlyWhatWouldTakeThePressAndConfirmsTheDialogItOpens) {
    for (uint64_t seed : {1, 2, 3}) {
        SCOPED_TRACE(seed);
        int confirmed = 0, hidden = 0, quits = 0;
        const auto actions = Actions(seed, 1200, &confirmed, &hidden, &quits);
        EXPECT_GT(confirmed, 0);
        // The control that closes the game is never pressed, by name, by a tap or a swipe
        // anywhere that lands on it (a sixth of the screen here), or by Return on its focus.
        EXPECT_EQ(quits, 0);
        // The covered button is never chosen by name (a random tap may still land on the cover).
        EXPECT_EQ(std::count(actions.begin(), actions.end(), "click C/Covered"), 0);
        EXPECT_EQ(hidden, 0);
        // While the dialog is open, what lies under it is not chosen: every press by name right
        // after "Buy" is the dialog's.
        for (std::size_t i = 0; i + 1 < actions.size(); ++i) {
            if (actions[i] == "click C/Panel/Buy" && actions[i + 1].rfind("click ", 0) == 0) {
                EXPECT_NE(actions[i + 1].find("C/Dialog/"), std::string::npos) << actions[i + 1];
            }
        }
    }
}

TEST(Monkey, StopsAtTheFirstErrorLineNamingItTheSeedAndTheLastActions) {
    MonkeyRig rig(/*brokenButton=*/true);
    app::Monkey monkey(5, {});
    ASSERT_EQ(rig.Play(monkey, 6000), app::Monkey::State::Failed);
    const std::string& f = monkey.failure();
    EXPECT_NE(f.find("monkey: an error line was logged: the broken button broke (seed 5, after action "),
              std::string::npos)
        << f;
    EXPECT_NE(f.find("in Test); the last actions:\n  "), std::string::npos) << f;
    EXPECT_NE(f.find("click C/Panel/Broken"), std::string::npos) << f;
    EXPECT_EQ(monkey.Report()["failure"], f);
}
