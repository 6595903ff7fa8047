// The scripted player's actions on a small screen, frame by frame: a click, a hold that lasts
// its seconds, a drag that moves a slider, typing into a field, a key held down, and waiting
// for a widget that appears late.
#include <gtest/gtest.h>

#include "app/ScriptPlayer.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiSystem.h"

namespace {
// A runtime with input, layout and events around one small canvas whose buttons count what reaches
// them. The runtime is declared first because the system pointers are initialised from it. The
// handlers capture this and the layout is given their address, so a rig must stay where it was
// built.
struct ScriptRig {
    engine::Runtime rt;
    engine::InputSystem* input = rt.AddSystem<engine::InputSystem>();
    engine::UiSystem* ui = rt.AddSystem<engine::UiSystem>();
    engine::EventSystem* events = rt.AddSystem<engine::EventSystem>();
    engine::UiHandlers handlers;
    engine::UiScreen screen;
    int clicks = 0, downs = 0, ups = 0;
    double heldFor = 0, now = 0;

    ScriptRig() {
        // The same size as the canvas's referenceResolution, so no scaling comes between the
        // script's distances and the screen.
        ui->SetScreenSize(1280, 720);
        handlers.Add("t.Click", [this] { ++clicks; });
        // Press stores minus the time and release adds the time, which leaves the length of the
        // hold: down at 1.0 and up at 1.5 gives -1.0 + 1.5 = 0.5. A new press starts over because
        // it assigns.
        handlers.Add("t.Down", [this] { ++downs, heldFor = -now; });
        handlers.Add("t.Up", [this] { ++ups, heldFor += now; });
        engine::UiLayout::Options o;
        o.handlers = &handlers;
        screen = engine::UiLayout::BuildDocument(nlohmann::json::parse(R"({"name": "C", "kind": "canvas",
          "referenceResolution": [1280, 720], "children": [
          {"name": "Panel", "kind": "column", "anchor": [0, 0], "pivot": [0, 0], "position": [100, 100], "spacing": 20,
           "children": [
            {"name": "Go", "kind": "button", "size": [200, 80], "onClick": "t.Click"},
            {"name": "Horn", "kind": "button", "size": [200, 80], "onPointerDown": "t.Down", "onPointerUp": "t.Up"},
            {"name": "Volume", "kind": "slider", "size": [400, 40], "min": 0, "max": 1},
            {"name": "Nick", "kind": "inputField", "size": [400, 60]}]},
          {"name": "Late", "kind": "button", "anchor": [1, 1], "pivot": [1, 1], "size": [100, 100], "active": false}]})"),
                                                 "rig", o);
    }
    // Runs frames until the script ends; the result and the frames it took.
    app::ScriptPlayer::State Play(const std::string& text, int maxFrames = 2000) {
        std::string error;
        // The second argument is the script's name, which comes back at the front of failures as
        // "s:1:".
        auto script = app::ScriptPlayer::Parse(text, "s", &error);
        EXPECT_TRUE(script) << error;
        // An ASSERT cannot be used in a function that returns a value, so a script that did not
        // parse is turned into a failed state by hand.
        if (!script) return app::ScriptPlayer::State::Failed;
        app::ScriptPlayer::Hooks hooks;
        hooks.input = input;
        hooks.activeScene = [] { return std::string("Test"); };
        auto state = app::ScriptPlayer::State::Running;
        // The limit stops a script that never ends: 2000 frames are about 33 seconds of game time.
        // Running out of frames returns Running, which matches neither Done nor Failed.
        for (int i = 0; i < maxFrames && state == app::ScriptPlayer::State::Running; ++i) {
            // The frame runs before the script's update, so handlers called in it see the time
            // before this step, and input from the update is there for the next frame.
            rt.Frame(1.f / 60.f);
            now += 1.0 / 60.0;
            state = script->Update(1.0 / 60.0, hooks);
            // Copied out because the script is gone when Play returns, while the tests read the
            // reason afterwards.
            failure = script->failure();
        }
        return state;
    }
    std::string failure;
};
}  // namespace

TEST(ScriptPlayer, ActionsWorkTheWidgetsAsTouchesAndKeysWould) {
    ScriptRig rig;
    using State = app::ScriptPlayer::State;
    EXPECT_EQ(rig.Play("click Go\nclick Panel/Go\n"), State::Done) << rig.failure;
    EXPECT_EQ(rig.clicks, 2);

    EXPECT_EQ(rig.Play("hold Horn 0.5\n"), State::Done) << rig.failure;
    EXPECT_EQ(rig.downs, 1);
    EXPECT_EQ(rig.ups, 1);
    // Press and release fall on whole frames, so the hold may be off by up to two and a half of
    // them, about 0.04 s.
    EXPECT_NEAR(rig.heldFor, 0.5, 2.5 / 60);

    auto* volume = rig.screen.Find("Volume")->GetComponent<engine::Slider>();
    // From the middle, 100 canvas units right on a 400-unit slider: a quarter more.
    EXPECT_EQ(rig.Play("drag Volume 100 0 0.25\n"), State::Done) << rig.failure;
    EXPECT_NEAR(volume->value(), 0.75f, 0.01f);

    EXPECT_EQ(rig.Play("type Nick Ana Maria\n"), State::Done) << rig.failure;
    EXPECT_EQ(rig.screen.Find("Nick")->GetComponent<engine::InputField>()->text(), "Ana Maria");

    bool heldMidway = false;
    std::string error;
    auto script = app::ScriptPlayer::Parse("key W 0.5\n", "s", &error);
    ASSERT_TRUE(script);
    app::ScriptPlayer::Hooks hooks;
    hooks.input = rig.input;
    // Stepped by hand because the key must be looked at during the action. Sixty frames are one
    // second, past the key's 0.5 s, so its release is covered; frame 15 is at about 0.25 s,
    // halfway through.
    for (int i = 0; i < 60; ++i) {
        rig.rt.Frame(1.f / 60.f);
        if (i == 15) heldMidway = engine::Input::GetKey(engine::KeyCode::W);
        script->Update(1.0 / 60.0, hooks);
    }
    EXPECT_TRUE(heldMidway);
    EXPECT_FALSE(engine::Input::GetKey(engine::KeyCode::W));
}

TEST(ScriptPlayer, WaitsForAWidgetThatAppearsAndFailsOnOneThatNeverDoes) {
    ScriptRig rig;
    using State = app::ScriptPlayer::State;
    // Shown after a second of frames: the click waits for it.
    int frames = 0;
    std::string error;
    auto script = app::ScriptPlayer::Parse("click Late\n", "s", &error);
    ASSERT_TRUE(script);
    app::ScriptPlayer::Hooks hooks;
    hooks.input = rig.input;
    auto state = State::Running;
    while (state == State::Running && frames < 300) {
        // The button is shown at frame 60. The limit of 300 frames is 5 seconds, less than the 10
        // a script waits for a widget, so the click has to succeed and not merely be still
        // waiting.
        if (++frames == 60) rig.screen.Find("Late")->SetActive(true);
        rig.rt.Frame(1.f / 60.f);
        state = script->Update(1.0 / 60.0, hooks);
    }
    EXPECT_EQ(state, State::Done);
    EXPECT_GT(frames, 60);

    // A widget that never appears fails the line once its wait is over.
    EXPECT_EQ(rig.Play("expect Go/Text nothing\n", 1000), State::Failed);
    // The rig's Go button has no child called Text, so the path finds nothing. 1000 frames are
    // over 16 seconds, enough for the 10 s wait to run out.
    EXPECT_EQ(rig.failure, "s:1: expect Go/Text: no active widget named Go/Text after 10 s");
    EXPECT_EQ(rig.Play("click Nowhere\n", 1000), State::Failed);
    EXPECT_EQ(rig.failure, "s:1: click Nowhere: no active widget named Nowhere after 10 s");
}
