// A headless UI: runtime with the input, UI and event systems, a 1280x720 screen, and
// helpers that build widgets and inject touches.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

// Builds a small runtime for each test and hides the routine of making widgets and feeding
// touches. The helpers stack: MakeButton builds on MakeBox, and Click is a Press followed by a
// Release. Injected input takes effect when Frame runs, which is why each touch helper ends with
// one.
struct UiFixture : ::testing::Test {
    // Declared first because members are initialised in order and the system pointers below call
    // it.
    engine::Runtime rt;
    engine::InputSystem* input = rt.AddSystem<engine::InputSystem>();
    engine::UiSystem* ui = rt.AddSystem<engine::UiSystem>();
    engine::EventSystem* events = rt.AddSystem<engine::EventSystem>();

    // The size equals the reference resolution given in MakeCanvas, so one canvas unit is one
    // screen pixel and tests can use widget positions as touch points.
    UiFixture() { ui->SetScreenSize(1280, 720); }

    void Frame() { rt.Frame(1.f / 60.f); }

    engine::GameObject* MakeCanvas(const std::string& name = "Canvas", int order = 0) {
        engine::GameObject* o = engine::GameObject::Create(name);
        auto* c = o->AddComponent<engine::Canvas>();
        c->referenceResolution = {1280, 720};
        c->sortingOrder = order;
        o->AddComponent<engine::RectTransform>()->Stretch();
        return o;
    }
    // A widget at `pos` (top-left corner, canvas units from the canvas's top-left) of `size`.
    engine::GameObject* MakeBox(engine::GameObject* parent, const std::string& name, engine::Vector2 pos,
                                engine::Vector2 size) {
        engine::GameObject* o = engine::GameObject::Create(name, &parent->transform());
        // This local hides the fixture's runtime of the same name inside the helper.
        auto* rt = o->AddComponent<engine::RectTransform>();
        // A top-left pivot makes `pos` the corner of the widget and not its middle.
        rt->pivot = {0, 0};
        rt->Place({0, 0}, pos, size);
        o->AddComponent<engine::Image>();
        return o;
    }
    engine::Button* MakeButton(engine::GameObject* parent, const std::string& name, engine::Vector2 pos,
                               engine::Vector2 size, int* clicks = nullptr) {
        engine::GameObject* o = MakeBox(parent, name, pos, size);
        auto* b = o->AddComponent<engine::Button>();
        // The pointer is captured as it is, so the counter must outlive the button's last click.
        // Null adds no listener.
        if (clicks) b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
    void Press(engine::Vector2 p, int64_t finger = 1) {
        input->InjectTouchDown(finger, p);
        Frame();
    }
    void DragTo(engine::Vector2 p, int64_t finger = 1) {
        input->InjectTouchMove(finger, p);
        Frame();
    }
    void Release(engine::Vector2 p, int64_t finger = 1) {
        input->InjectTouchUp(finger, p);
        Frame();
    }
    void Click(engine::Vector2 p) {
        // Takes two frames, one for the press and one for the release.
        Press(p);
        Release(p);
    }
    static engine::Vector2 Centre(engine::Component* c) {
        // The component's object needs a RectTransform; the result is in screen coordinates, ready
        // for Press.
        return c->GetComponent<engine::RectTransform>()->screenRect().center();
    }
};
