/*
 * Turns each frame's touches and navigation input into calls on the PointerHandler components of
 * one object. BeginFrame first lets go of fingers that have vanished, then passes each touch by
 * its phase to Press, Move or Release, and ends with Navigate. Press records a Pointer with the
 * object that took it, and later events of that finger go to that object wherever the finger is.
 * Hit tests in Press and Release, and focus moves, go through CurrentLayout, which lays the UI out
 * at most once a frame. Focus is the separate selected_ reference, changed through SetSelected
 * except on scene unload.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {
// Gathers the handlers before one is called, so the walk over components() is over by the time a
// handler changes that list. A null or inactive object gives an empty result, which lets Send take
// null.
std::vector<PointerHandler*> HandlersOn(GameObject* o) {
    std::vector<PointerHandler*> out;
    if (!o || !o->activeInHierarchy()) return out;
    for (const auto& c : o->components())
        if (auto* h = ComponentCast<PointerHandler>(c.get()); h && c->isActiveAndEnabled()) out.push_back(h);
    return out;
}

template <typename Fn>
void Send(GameObject* o, Fn fn) {
    for (PointerHandler* h : HandlersOn(o)) fn(*h);
}

constexpr float kStickNavigate = 0.5f;
}  // namespace

EventSystem::EventSystem() {
    if (current_) Log::Error("a second event system was created; the newest one dispatches");
    current_ = this;
}

EventSystem::~EventSystem() {
    // A newer event system may have taken over current_, and must keep it.
    if (current_ == this) current_ = nullptr;
}

GameObject* EventSystem::HandlerObject(Graphic* hit) {
    if (!hit) return nullptr;
    // A hit on a label inside a button climbs to the button when the label has no enabled handler
    // of its own.
    for (Transform* t = &hit->transform(); t; t = t->parent())
        if (!HandlersOn(&t->gameObject()).empty()) return &t->gameObject();
    return nullptr;
}

EventSystem::Pointer* EventSystem::Find(int id) {
    for (Pointer& p : pointers_)
        if (p.id == id) return &p;
    return nullptr;
}

GameObject* EventSystem::pressedObject(int fingerId) const {
    for (const Pointer& p : pointers_)
        if (p.id == fingerId) return p.press.Get();
    return nullptr;
}

bool EventSystem::IsPointerOverUi(const Vector2& screen) const {
    UiSystem* ui = UiSystem::Current();
    return ui && ui->Raycast(screen) != nullptr;
}

void EventSystem::SetSelected(GameObject* object) {
    if (selected_.Get() == object) return;
    GameObject* old = selected_.Get();
    // Stored before the events go out, so OnDeselect and OnSelect handlers already read the new
    // focus from selected(), and selecting the same object again from inside them returns at once.
    selected_ = object;
    Send(old, [](PointerHandler& h) { h.OnDeselect(); });
    Send(object, [](PointerHandler& h) { h.OnSelect(); });
}

// Drops presses and focus without sending release or deselect events.
void EventSystem::BeforeSceneUnload() {
    pointers_.clear();
    selected_.Reset();
}

void EventSystem::BeginFrame() {
    UiSystem* ui = UiSystem::Current();
    if (!ui) return;
    // The UI is laid out when it is drawn; it is laid out here again only when a touch or a
    // focus move of this frame needs to know what lies where now.
    laidOut_ = false;
    const std::vector<Touch> touches = Input::touches();
    // A finger the input system no longer reports (focus lost, scene change) lets go without a click.
    for (size_t i = pointers_.size(); i-- > 0;) {
        const bool present = std::any_of(touches.begin(), touches.end(),
                                         [&](const Touch& t) { return t.fingerId == pointers_[i].id; });
        if (present) continue;
        PointerEventData e;
        e.pointerId = pointers_[i].id;
        e.position = pointers_[i].lastPosition;
        e.pressObject = pointers_[i].press;
        GameObject* o = pointers_[i].press.Get();
        // Erased before the event, so the handler no longer finds this finger through
        // pressedObject.
        pointers_.erase(pointers_.begin() + static_cast<std::ptrdiff_t>(i));
        Send(o, [&](PointerHandler& h) { h.OnPointerUp(e); });
    }
    for (const Touch& t : touches) {
        switch (t.phase) {
            case TouchPhase::Began:
                Press(t);
                break;
            case TouchPhase::Moved:
                Move(t);
                break;
            case TouchPhase::Stationary:
                break;
            case TouchPhase::Ended:
                // The last stretch of movement goes through Move first, so it can still start or
                // continue a drag before the release is handled.
                if (t.deltaPosition != Vector2(0, 0)) Move(t);
                Release(t);
                break;
        }
    }
    Navigate();
}

// Returns null without a UiSystem. Press, Release and MoveFocus use the result unchecked, relying
// on BeginFrame having returned early in that case.
UiSystem* EventSystem::CurrentLayout() {
    UiSystem* ui = UiSystem::Current();
    if (ui && !laidOut_) {
        ui->Layout();
        laidOut_ = true;
    }
    return ui;
}

void EventSystem::Press(const Touch& t) {
    UiSystem* ui = CurrentLayout();
    if (Find(t.fingerId)) return;
    GameObject* target = HandlerObject(ui->Raycast(t.position));
    // Recorded even when nothing was hit, so the finger stays known but inert until it lifts. It
    // is stored before OnPointerDown goes out, so pressedObject already answers for it there.
    pointers_.push_back({t.fingerId, Ref<GameObject>(target), t.position, t.position, false});
    // Pressing anything but the focused object, empty space included, drops the focus.
    if (selected_ && selected_.Get() != target) SetSelected(nullptr);
    if (!target) return;
    PointerEventData e;
    e.pointerId = t.fingerId;
    e.position = e.pressPosition = t.position;
    e.pressObject = target;
    bool dragsAtOnce = false;
    Send(target, [&](PointerHandler& h) {
        h.OnPointerDown(e);
        // One handler asking for it is enough; the drag then starts for all handlers on the
        // object, without waiting for dragThreshold.
        dragsAtOnce = dragsAtOnce || h.DragsAtOnce();
    });
    if (dragsAtOnce) {
        // Looked up again because handlers have run since the entry was added and pointers_ may
        // have changed.
        if (Pointer* p = Find(t.fingerId)) p->dragging = true;
        e.dragging = true;
        Send(target, [&](PointerHandler& h) { h.OnBeginDrag(e); });
    }
}

void EventSystem::Move(const Touch& t) {
    Pointer* p = Find(t.fingerId);
    if (!p) return;
    GameObject* target = p->press.Get();
    PointerEventData e;
    e.pointerId = t.fingerId;
    e.position = t.position;
    e.delta = t.position - p->lastPosition;
    e.pressPosition = p->pressPosition;
    e.pressObject = p->press;
    // Updated even when the pressed object is gone, after delta was taken from the old value.
    p->lastPosition = t.position;
    if (!target) return;
    // Measured from the press, not from the last position, so slow movement adds up. With the
    // default threshold of 10, steps of 4 pixels along a line reach 4, 8 and 12, and the third
    // starts the drag. That same move then sends OnDrag as well, and dragging stays set if the
    // finger returns.
    if (!p->dragging && glm::length(t.position - p->pressPosition) >= dragThreshold) {
        p->dragging = true;
        e.dragging = true;
        Send(target, [&](PointerHandler& h) { h.OnBeginDrag(e); });
    }
    if (p->dragging) {
        e.dragging = true;
        Send(target, [&](PointerHandler& h) { h.OnDrag(e); });
    }
}

void EventSystem::Release(const Touch& t) {
    Pointer* p = Find(t.fingerId);
    if (!p) return;
    // Copied out because the entry is erased before the handlers run.
    const Pointer done = *p;
    pointers_.erase(pointers_.begin() + (p - pointers_.data()));
    GameObject* target = done.press.Get();
    if (!target) return;
    PointerEventData e;
    e.pointerId = t.fingerId;
    e.position = t.position;
    e.pressPosition = done.pressPosition;
    e.pressObject = done.press;
    e.dragging = done.dragging;
    // The order is up, click, end of drag. A drag released over its own object still sends a
    // click, with e.dragging set so that handlers can tell the two apart.
    Send(target, [&](PointerHandler& h) { h.OnPointerUp(e); });
    // A click needs the release on the object that took the press.
    UiSystem* ui = CurrentLayout();
    const bool click = HandlerObject(ui->Raycast(t.position)) == target;
    if (click) Send(target, [&](PointerHandler& h) { h.OnPointerClick(e); });
    if (done.dragging) Send(target, [&](PointerHandler& h) { h.OnEndDrag(e); });
}

void EventSystem::Navigate() {
    std::vector<MoveDirection> moves;
    if (Input::GetGamepadButtonDown(GamepadButton::DPadLeft)) moves.push_back(MoveDirection::Left);
    if (Input::GetGamepadButtonDown(GamepadButton::DPadRight)) moves.push_back(MoveDirection::Right);
    if (Input::GetGamepadButtonDown(GamepadButton::DPadUp)) moves.push_back(MoveDirection::Up);
    if (Input::GetGamepadButtonDown(GamepadButton::DPadDown)) moves.push_back(MoveDirection::Down);
    const Vector2 stick{Input::GetGamepadAxis(GamepadAxis::LeftX), Input::GetGamepadAxis(GamepadAxis::LeftY)};
    // The stick navigates on crossing the threshold, once per push.
    if (stick.x <= -kStickNavigate && lastStick_.x > -kStickNavigate) moves.push_back(MoveDirection::Left);
    if (stick.x >= kStickNavigate && lastStick_.x < kStickNavigate) moves.push_back(MoveDirection::Right);
    if (stick.y <= -kStickNavigate && lastStick_.y > -kStickNavigate) moves.push_back(MoveDirection::Up);
    if (stick.y >= kStickNavigate && lastStick_.y < kStickNavigate) moves.push_back(MoveDirection::Down);
    lastStick_ = stick;
    if (Input::GetKeyDown(KeyCode::Tab)) moves.push_back(MoveDirection::Down);

    for (MoveDirection d : moves) {
        bool used = false;
        // OnMove stands before the || so that every handler is called, even after one has used the
        // move.
        Send(selected_.Get(), [&](PointerHandler& h) { used = h.OnMove(d) || used; });
        if (!used) MoveFocus(d);
    }
    const bool submit =
        Input::GetGamepadButtonDown(GamepadButton::South) || Input::GetKeyDown(KeyCode::Return);
    // Comes after the moves, so a move and a submit in one frame act on the newly focused widget.
    if (submit) Send(selected_.Get(), [](PointerHandler& h) { h.OnSubmit(); });
    if (Input::GetGamepadButtonDown(GamepadButton::East) && selected_) SetSelected(nullptr);
}

void EventSystem::MoveFocus(MoveDirection d) {
    UiSystem* ui = CurrentLayout();
    std::vector<Selectable*> candidates;
    for (const auto& n : ui->nodes()) {
        Graphic* g = n.ref.Get();
        // Only a Selectable on the same object as a touchable graphic can take focus.
        if (!g || !n.blocksRaycasts) continue;
        Selectable* s = g->GetComponent<Selectable>();
        if (!s || !s->isActiveAndEnabled() || !s->IsInteractable()) continue;
        if (std::find(candidates.begin(), candidates.end(), s) == candidates.end()) candidates.push_back(s);
    }
    if (candidates.empty()) return;
    auto centre = [](Selectable* s) {
        const RectTransform* rt = s->GetComponent<RectTransform>();
        return rt ? rt->screenRect().center() : Vector2(0, 0);
    };
    GameObject* current = selected_.Get();
    Selectable* from = current ? current->GetComponent<Selectable>() : nullptr;
    // With no Selectable focused, the first candidate in node order is taken, whatever the
    // direction.
    if (!from) {
        SetSelected(&candidates.front()->gameObject());
        return;
    }
    Vector2 dir{0, 0};
    switch (d) {
        case MoveDirection::Left:
            dir = {-1, 0};
            break;
        case MoveDirection::Right:
            dir = {1, 0};
            break;
        case MoveDirection::Up:
            dir = {0, -1};
            break;
        case MoveDirection::Down:
            dir = {0, 1};
            break;
    }
    const Vector2 c0 = centre(from);
    Selectable* best = nullptr;
    float bestScore = 0;
    for (Selectable* s : candidates) {
        if (s == from) continue;
        const Vector2 v = centre(s) - c0;
        const float dot = glm::dot(v, dir);
        // Drops widgets behind or exactly level, and also a centre equal to c0, which would make
        // the division below 0/0.
        if (dot <= 0) continue;
        // Prefer near widgets straight ahead.
        const float score = dot / glm::dot(v, v);
        if (score > bestScore) {
            bestScore = score;
            best = s;
        }
    }
    // Focus stays where it is when nothing lies that way; it does not wrap round.
    if (best) SetSelected(&best->gameObject());
}

}  // namespace engine
