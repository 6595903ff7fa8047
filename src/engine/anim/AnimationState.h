// One named state of an animator: property tweens along keyframes (position, rotation,
// scale, colour, active flag, any float) and timed events that call a component's operation.
// States are made in code by the object's builder; the animator plays them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

enum class Ease { Linear, EaseInOut };

template <typename T>
struct Keyframe {
    float time = 0;
    T value{};
};

class AnimationState {
public:
    std::string name;
    // Seconds; 0 means "as long as the last key or event".
    float length = 0;
    bool loop = false;
    float speed = 1;
    // Entered when a non-looping state reaches its end; empty: hold the last pose.
    std::string next;

    // Local position, Euler rotation in degrees, local scale of `target`.
    AnimationState& Position(GameObject* target, std::vector<Keyframe<Vector3>> keys,
                             Ease ease = Ease::Linear);
    AnimationState& Rotation(GameObject* target, std::vector<Keyframe<Vector3>> keys,
                             Ease ease = Ease::Linear);
    AnimationState& Scale(GameObject* target, std::vector<Keyframe<Vector3>> keys, Ease ease = Ease::Linear);
    // The active flag of `target` holds each key's value from its time on.
    AnimationState& Active(GameObject* target, std::vector<Keyframe<bool>> keys);
    AnimationState& Colour(std::function<void(const Color&)> setter, std::vector<Keyframe<Color>> keys,
                           Ease ease = Ease::Linear);
    AnimationState& Float(std::function<void(float)> setter, std::vector<Keyframe<float>> keys,
                          Ease ease = Ease::Linear);
    // Calls `fn` once each time the state's clock passes `time`.
    AnimationState& Event(float time, std::function<void()> fn);

    // The length the animator plays: `length`, or the last key or event time.
    float Duration() const;
    // Sets every track to its value at `time` (0 .. Duration()).
    void Apply(float time) const;

    struct TimedEvent {
        float time;
        std::function<void()> fn;
    };
    const std::vector<TimedEvent>& events() const { return events_; }

private:
    struct Track {
        float end = 0;
        std::function<void(float)> apply;
    };
    std::vector<Track> tracks_;
    std::vector<TimedEvent> events_;
};

}  // namespace engine
