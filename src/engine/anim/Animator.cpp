/*
 * Runs one state at a time: each step tries the rules, moves the clock, applies the pose, fires
 * the events passed and, at the end of a non-looping state, enters the next one. Setters and
 * events can call back into the animator or switch its object off. Every entry therefore changes a
 * serial number, and a step that finds it changed, or finds the animator disabled, stops at once
 * and leaves the new state's clock alone.
 */
#include "engine/anim/Animator.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// A frame long enough to pass many loops would otherwise fire events without end.
constexpr int kMaxLoopsPerStep = 64;
}  // namespace

AnimationState& Animator::AddState(const std::string& name) {
    // Map nodes do not move, so a returned state reference stays valid while more states are
    // added.
    auto [it, added] = states_.try_emplace(name);
    if (added) {
        it->second.name = name;
        if (defaultState_.empty()) defaultState_ = name;
        // States are usually added after the component; the first one is where it starts.
        if (current_.empty() && defaultState_ == name) Enter(name, 0);
    }
    return it->second;
}

bool Animator::GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

void Animator::AddRule(const std::string& parameter, bool value, const std::string& to,
                       const std::string& from) {
    rules_.push_back({parameter, value, to, from});
}

void Animator::Play(const std::string& state, float normalizedTime) {
    if (!states_.count(state)) {
        // Each unknown name is logged once per animator, so a call repeated every frame does not
        // flood the log.
        if (std::find(reportedUnknown_.begin(), reportedUnknown_.end(), state) == reportedUnknown_.end()) {
            reportedUnknown_.push_back(state);
            Log::Error("animator on \"" + gameObject().name() + "\" has no state \"" + state + "\"");
        }
        return;
    }
    Enter(state, normalizedTime);
}

void Animator::Enter(const std::string& name, float normalizedTime) {
    current_ = name;
    const AnimationState& s = states_.at(name);
    // Starting at 0.5 of a 4-second state sets the clock to 2: earlier events are skipped, but one
    // exactly at 2 still fires because the entry is fresh.
    time_ = std::clamp(normalizedTime, 0.f, 1.f) * s.Duration();
    fresh_ = true;
    finished_ = false;
    ++serial_;
}

void Animator::OnEnable() {
    if (!defaultState_.empty() && states_.count(defaultState_)) Enter(defaultState_, 0);
}

void Animator::Update() {
    Step((useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()) * speed);
}

void Animator::ApplyRules() {
    for (const Rule& r : rules_) {
        // Skipping a rule whose target is already current keeps a parameter left on from
        // restarting that state every step.
        if (GetBool(r.parameter) != r.value || current_ == r.to) continue;
        if (!r.from.empty() && r.from != current_) continue;
        if (!states_.count(r.to)) continue;
        Enter(r.to, 0);
        return;
    }
}

bool Animator::FireEvents(float from, float to, bool includeFrom) {
    const unsigned serial = serial_;
    const AnimationState& s = states_.at(current_);
    // Events are looked up by index each time: an event may add states but never this state's events.
    for (size_t i = 0; i < s.events().size(); ++i) {
        const float t = s.events()[i].time;
        if (t > to) break;
        if (t < from || (t == from && !includeFrom)) continue;
        auto fn = s.events()[i].fn;
        if (fn) fn();
        // The serial also changes when the same state is entered again, which comparing names
        // would miss.
        if (serial_ != serial || !isActiveAndEnabled()) return false;
    }
    return true;
}

void Animator::Step(float seconds) {
    ApplyRules();
    if (current_.empty() || finished_) return;
    const unsigned serial = serial_;
    const AnimationState& s = states_.at(current_);
    const float length = s.Duration();
    float from = time_;
    // A negative speed holds the clock still; it does not play backwards.
    float to = time_ + std::max(0.f, seconds * s.speed);
    bool includeFrom = fresh_;
    fresh_ = false;

    if (s.loop && length > 0) {
        // With length 2, going from 1.5 to 4.5 fires (1.5, 2], then [0, 2], then [0, 0.5] after
        // the loop.
        for (int loops = 0; to >= length && loops < kMaxLoopsPerStep; ++loops) {
            s.Apply(length);
            if (serial_ != serial || !isActiveAndEnabled()) return;
            if (!FireEvents(from, length, includeFrom)) return;
            to -= length;
            from = 0;
            includeFrom = true;
        }
        // Time still left over after the loop limit is dropped.
        to = std::min(to, length);
        time_ = to;
        s.Apply(to);
        if (serial_ != serial || !isActiveAndEnabled()) return;
        FireEvents(from, to, includeFrom);
        return;
    }

    const bool ends = to >= length;
    if (ends) to = length;
    // The clock and pose are set before the events, so a handler sees both at this step's time.
    time_ = to;
    s.Apply(to);
    if (serial_ != serial || !isActiveAndEnabled()) return;
    if (!FireEvents(from, to, includeFrom)) return;
    if (ends) {
        finished_ = true;
        // Entering clears the finished flag, so it must come after the flag is set. The next state
        // starts at 0 on the following step, without the time left over.
        if (!s.next.empty() && states_.count(s.next)) Enter(s.next, 0);
    }
}

}  // namespace engine
