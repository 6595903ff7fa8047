// Animation controller on a scene object: named states (AnimationState), bool parameters and
// rules that switch state when a parameter takes a value ("OpenDoors" true -> "Open").
// The clock runs in Update with scaled time, so a slowed time scale slows animations too.
// Enabling the object enters the default state again, as a panel shown anew starts over.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/anim/AnimationState.h"
#include "engine/core/Component.h"

namespace engine {

class Animator : public Component {
public:
    // Adds (or returns the existing) state of this name.
    AnimationState& AddState(const std::string& name);
    bool HasState(const std::string& name) const { return states_.count(name) > 0; }
    // The state entered on enable; the first state added unless set.
    void SetDefaultState(const std::string& name) { defaultState_ = name; }
    const std::string& defaultState() const { return defaultState_; }

    // Switches to the state from its start (normalizedTime in [0, 1] of its length). An unknown
    // name logs an error and changes nothing.
    void Play(const std::string& state, float normalizedTime = 0);
    void SetBool(const std::string& name, bool value) { bools_[name] = value; }
    // False for a parameter never set.
    bool GetBool(const std::string& name) const;
    // When `parameter` reads `value` and the current state is `from` (empty: any state other
    // than `to`), the animator enters `to` at its next update. Rules are tried in order.
    void AddRule(const std::string& parameter, bool value, const std::string& to,
                 const std::string& from = "");

    const std::string& currentState() const { return current_; }
    bool IsInState(const std::string& name) const { return current_ == name; }
    // Seconds into the current state (within the loop for a looping one).
    float stateTime() const { return time_; }
    // A non-looping state that reached its end and holds its last pose.
    bool finished() const { return finished_; }
    float speed = 1;
    bool useUnscaledTime = false;

    void OnEnable() override;
    void Update() override;
    // Advances the clock by `seconds` (Update does this with the frame's delta).
    void Step(float seconds);

private:
    struct Rule {
        std::string parameter;
        bool value;
        std::string to, from;
    };
    void Enter(const std::string& name, float normalizedTime);
    void ApplyRules();
    // Fires the events of the current state in (from, to], or [from, to] when includeFrom; false
    // when an event switched state or stopped this animator.
    bool FireEvents(float from, float to, bool includeFrom);

    std::map<std::string, AnimationState> states_;
    std::map<std::string, bool> bools_;
    std::vector<Rule> rules_;
    std::string defaultState_;
    std::string current_;
    float time_ = 0;
    bool fresh_ = false;  // nothing of the current state has played yet: events at its start time are due
    bool finished_ = false;
    unsigned serial_ = 0;  // changes on every state entry, so an event that plays another state is seen
    std::vector<std::string> reportedUnknown_;
};

}  // namespace engine
