// Press, release, click and drag routing: clicks, missed clicks, the topmost widget, input
// groups, forced presses, raw pointer listeners and gamepad focus.
#include <vector>

#include "UiFixture.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/InputGroup.h"

using engine::Vector2;

// Sends touches, mouse buttons and gamepad buttons through the input system and checks which
// widget reacts. Each test builds its canvas and widgets and runs a Frame before the first pointer
// event. Press, DragTo and Release each inject one event and run a frame, so the state after every
// step can be checked by itself. Counters captured by the listeners show both that the right
// widget was called and that no other was.
TEST_F(UiFixture, ClickAtTheButtonRunsEveryListenerOnce) {
    auto* canvas = MakeCanvas();
    int first = 0, second = 0;
    auto* b = MakeButton(canvas, "Start", {100, 100}, {200, 80}, &first);
    // MakeButton has already attached the listener for `first`, so this one must run beside it,
    // not replace it.
    b->onClick.AddListener([&] { ++second; });
    Frame();
    Click(Centre(b));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    // A frame without new input must not repeat the click.
    Frame();
    EXPECT_EQ(first, 1);

    // The shared back button: all actions replaced by one.
    b->onClick.RemoveAllListeners();
    int replaced = 0;
    b->onClick.AddListener([&] { ++replaced; });
    // `first` stays at 1 because its listener was removed, while the new listener hears this
    // click.
    Click(Centre(b));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(replaced, 1);
}

TEST_F(UiFixture, ClickWorksWithTheMouseStandingInForAFinger) {
    auto* canvas = MakeCanvas();
    int clicks = 0;
    auto* b = MakeButton(canvas, "B", {10, 10}, {100, 40}, &clicks);
    Frame();
    // The pointer is moved before the button goes down, so the press lands on the widget.
    input->InjectMouseMove(Centre(b));
    input->InjectMouseButton(engine::MouseButton::Left, true);
    // Press and release go into separate frames so that the held state can be seen between them.
    Frame();
    EXPECT_TRUE(b->isPressed());
    input->InjectMouseButton(engine::MouseButton::Left, false);
    Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(b->isPressed());
}

TEST_F(UiFixture, PressOnOneButtonAndReleaseElsewhereDoesNotClick) {
    auto* canvas = MakeCanvas();
    int a = 0, c = 0;
    auto* ba = MakeButton(canvas, "A", {100, 100}, {100, 50}, &a);
    auto* bc = MakeButton(canvas, "C", {400, 100}, {100, 50}, &c);
    Frame();
    Press(Centre(ba));
    EXPECT_TRUE(ba->isPressed());
    // The pointer is over C when it is released, but C never had the press and A does not get the
    // release, so neither counts a click.
    DragTo(Centre(bc));
    Release(Centre(bc));
    EXPECT_EQ(a, 0);
    EXPECT_EQ(c, 0);
    EXPECT_FALSE(ba->isPressed());
    // Released on empty space: nothing either.
    Press(Centre(ba));
    Release({1000, 600});
    EXPECT_EQ(a, 0);
}

TEST_F(UiFixture, TopmostWidgetTakesTheClick) {
    auto* canvas = MakeCanvas();
    int below = 0, above = 0, overlay = 0;
    // Below spans x 100 to 300 and y 100 to 200, Above x 150 to 350 and y 120 to 220. The point
    // (170, 150) is therefore inside both, and (110, 110) is inside Below alone.
    MakeButton(canvas, "Below", {100, 100}, {200, 100}, &below);
    auto* top = MakeButton(canvas, "Above", {150, 120}, {200, 100}, &above);  // later sibling draws over
    Frame();
    Click({170, 150});  // where both overlap
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 0);
    Click({110, 110});  // only the lower one
    EXPECT_EQ(below, 1);

    // A canvas with a higher order is above everything of a lower one, whatever the creation order.
    auto* front = MakeCanvas("Front", 5);
    // It spans x 160 to 210 and y 130 to 180, so the same point (170, 150) now lies in all three
    // buttons.
    MakeButton(front, "Overlay", {160, 130}, {50, 50}, &overlay);
    Frame();
    Click({170, 150});
    EXPECT_EQ(overlay, 1);
    EXPECT_EQ(above, 1);
    (void)top;
}

TEST_F(UiFixture, NonInteractableGroupBlocksAndANonBlockingOneLetsTouchesThrough) {
    auto* canvas = MakeCanvas();
    int beneath = 0, bar = 0;
    MakeButton(canvas, "Beneath", {0, 0}, {400, 100}, &beneath);
    engine::GameObject* topBar = MakeBox(canvas, "_TopBar", {0, 0}, {400, 100});
    auto* group = topBar->AddComponent<engine::InputGroup>();
    // The button is a child of the bar, so the group on the bar governs it. The bar is also a
    // later sibling of Beneath and covers the same area, which puts it in front.
    auto* inBar = MakeButton(topBar, "Back", {0, 0}, {100, 100}, &bar);
    Frame();

    group->interactable = false;
    Click({50, 50});
    EXPECT_EQ(bar, 0);      // not interactable
    EXPECT_EQ(beneath, 0);  // and still in the way
    // The button's own flag was not touched; IsInteractable also takes the group above it into
    // account.
    EXPECT_FALSE(inBar->IsInteractable());

    // The group is still not interactable here, so Back stays silent while the touch passes it.
    group->blocksRaycasts = false;
    Click({50, 50});
    EXPECT_EQ(bar, 0);
    EXPECT_EQ(beneath, 1);  // goes through to what lies beneath

    group->interactable = true;
    group->blocksRaycasts = true;
    // With both flags back on, the same touch stops at Back again.
    Click({50, 50});
    EXPECT_EQ(bar, 1);
}

TEST_F(UiFixture, NonInteractableButtonIgnoresClicksAndDisabledCanvasHidesEverything) {
    auto* canvas = MakeCanvas();
    int clicks = 0;
    auto* b = MakeButton(canvas, "B", {100, 100}, {100, 100}, &clicks);
    Frame();
    b->interactable = false;
    Click(Centre(b));
    EXPECT_EQ(clicks, 0);
    b->interactable = true;

    canvas->GetComponent<engine::Canvas>()->SetEnabled(false);
    Frame();
    // (150, 150) is the centre of the button, 100 + 100 / 2. The same spot is used before and
    // after the canvas is enabled again, so the canvas state alone decides the outcome.
    Click({150, 150});
    EXPECT_EQ(clicks, 0);
    // The frame after disabling must also leave nothing to draw, not just nothing to touch.
    EXPECT_TRUE(ui->drawList().indices.empty());
    canvas->GetComponent<engine::Canvas>()->SetEnabled(true);
    Frame();
    Click({150, 150});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiFixture, ForcedPressHoldsTheButtonDownUntilReleased) {
    auto* canvas = MakeCanvas();
    auto* brake = MakeButton(canvas, "breakBtn", {0, 0}, {100, 100});
    // This sets the pressed state from code, with no pointer involved.
    brake->SetPressed(true);
    Frame();
    EXPECT_TRUE(brake->isPressed());
    // isPointerDown reports a real pointer, so a forced press must not show up in it. The tint
    // follows isPressed and therefore changes either way.
    EXPECT_FALSE(brake->isPointerDown());
    EXPECT_EQ(brake->targetGraphic->tint, brake->pressedColor);
    brake->SetPressed(false);
    Frame();
    EXPECT_FALSE(brake->isPressed());
    EXPECT_EQ(brake->targetGraphic->tint, brake->normalColor);
}

TEST_F(UiFixture, SpriteSwapShowsThePressedSpriteAndKeepsTheOwnSprite) {
    auto* canvas = MakeCanvas();
    engine::Texture normal(4, 4), pressed(4, 4), other(4, 4);
    auto* b = MakeButton(canvas, "B", {0, 0}, {100, 100});
    b->transition = engine::Selectable::Transition::SpriteSwap;
    b->pressedSprite = &pressed;
    b->targetGraphic->sprite = &normal;
    Frame();
    Press({50, 50});
    // activeSprite is the sprite on show, while `sprite` is the widget's own one. Keeping the two
    // apart lets the swap end without writing anything back.
    EXPECT_EQ(b->targetGraphic->activeSprite(), &pressed);
    b->targetGraphic->sprite = &other;  // a handler changes the icon while it is held
    Release({50, 50});
    // Had the press saved and restored the old sprite, `normal` would show here and the handler's
    // change would be lost.
    EXPECT_EQ(b->targetGraphic->activeSprite(), &other);
}

TEST_F(UiFixture, PressAndReleaseListenersHearTheHornHeldDown) {
    auto* canvas = MakeCanvas();
    engine::GameObject* horn = MakeBox(canvas, "Horn", {0, 0}, {100, 100});
    auto* trigger = horn->AddComponent<engine::EventTrigger>();
    // Holds true for a press and false for a release, so one comparison checks order, kind and
    // number of calls.
    std::vector<bool> calls;
    trigger->onPointerDown.AddListener([&](engine::PointerEventData&) { calls.push_back(true); });
    trigger->onPointerUp.AddListener([&](engine::PointerEventData&) { calls.push_back(false); });
    Frame();
    Press({50, 50});
    EXPECT_EQ(calls, (std::vector<bool>{true}));
    // Holding for two more frames must not add calls.
    Frame();
    Frame();
    Release({300, 300});  // released off the control: still a release
    EXPECT_EQ(calls, (std::vector<bool>{true, false}));
}

TEST_F(UiFixture, TwoFingersPressTwoControlsAtOnce) {
    auto* canvas = MakeCanvas();
    auto* gas = MakeButton(canvas, "Gas", {1000, 500}, {100, 100});
    auto* brake = MakeButton(canvas, "Brake", {100, 500}, {100, 100});
    Frame();
    // Both touches are injected before one Frame, so they arrive in the same update under
    // different finger ids.
    input->InjectTouchDown(1, Centre(gas));
    input->InjectTouchDown(2, Centre(brake));
    Frame();
    EXPECT_TRUE(gas->isPressed());
    EXPECT_TRUE(brake->isPressed());
    // Finger 1 alone is lifted; the press held by finger 2 must not end with it.
    Release(Centre(gas), 1);
    EXPECT_FALSE(gas->isPressed());
    EXPECT_TRUE(brake->isPressed());
}

TEST_F(UiFixture, GamepadMovesFocusAndSubmitClicks) {
    auto* canvas = MakeCanvas();
    int left = 0, right = 0;
    auto* a = MakeButton(canvas, "Left", {100, 100}, {100, 50}, &left);
    auto* b = MakeButton(canvas, "Right", {400, 100}, {100, 50}, &right);
    Frame();
    input->InjectGamepadButton(engine::GamepadButton::DPadRight, true);
    Frame();
    EXPECT_EQ(events->selected(), &a->gameObject());  // nothing focused: the first widget
    // The button has to come up before another down counts as a new press.
    input->InjectGamepadButton(engine::GamepadButton::DPadRight, false);
    Frame();
    input->InjectGamepadButton(engine::GamepadButton::DPadRight, true);
    Frame();
    EXPECT_EQ(events->selected(), &b->gameObject());
    EXPECT_TRUE(b->isSelected());
    // South clicks the focused widget. DPadRight is still held here and must not move the focus
    // on.
    input->InjectGamepadButton(engine::GamepadButton::South, true);
    Frame();
    EXPECT_EQ(right, 1);
    EXPECT_EQ(left, 0);
}

TEST_F(UiFixture, PressedWidgetDestroyedMidPressIsForgotten) {
    auto* canvas = MakeCanvas();
    int clicks = 0;
    auto* b = MakeButton(canvas, "B", {0, 0}, {100, 100}, &clicks);
    Frame();
    Press({50, 50});
    // The event system still remembers this widget from the press. The following Frame lets the
    // destruction take effect before the finger lifts.
    engine::GameObject::Destroy(&b->gameObject());
    Frame();
    // The position is written out because `b` must no longer be used to ask for its centre.
    Release({50, 50});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(events->pressedObject(0), nullptr);
}
