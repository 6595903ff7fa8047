/*
 * Turns keyframe lists into tracks, each a closure that samples its sorted keys at a given time
 * and writes the result to an object or a setter. The builder calls return the state itself so
 * they can be chained. Apply only runs the tracks; the events are kept in time order here, and the
 * animator reads and fires them. Duration joins the two, taking the latest end among them when no
 * length is set.
 */
#include "engine/anim/AnimationState.h"

#include <algorithm>

namespace engine {

namespace {
Vector3 Mix(const Vector3& a, const Vector3& b, float t) {
    return a + (b - a) * t;
}
float Mix(float a, float b, float t) {
    return a + (b - a) * t;
}
Color Mix(const Color& a, const Color& b, float t) {
    return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t), Mix(a.a, b.a, t)};
}

// The value of a keyframe curve at `time`: held before the first and after the last key.
template <typename T>
T Sample(const std::vector<Keyframe<T>>& keys, float time, Ease ease) {
    if (keys.empty()) return T{};
    if (time <= keys.front().time) return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        // The first key at or after `time` closes the segment, so the keys must be sorted. Where
        // two keys share time 1, time 1 itself gives the earlier one's value and any later time
        // starts from the second, which makes a jump.
        if (time > keys[i].time) continue;
        const Keyframe<T>& a = keys[i - 1];
        const Keyframe<T>& b = keys[i];
        const float span = b.time - a.time;
        float t = span > 0 ? (time - a.time) / span : 1.f;
        // Smoothstep: slow at both ends and unchanged in the middle, so 0.25 becomes 0.156 and 0.5
        // stays 0.5.
        if (ease == Ease::EaseInOut) t = t * t * (3 - 2 * t);
        return Mix(a.value, b.value, t);
    }
    return keys.back().value;
}

template <typename T>
void SortKeys(std::vector<Keyframe<T>>& keys) {
    // Stable, so keys with equal times keep the order they were given in, which decides the
    // direction of a jump.
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
}
template <typename T>
float LastTime(const std::vector<Keyframe<T>>& keys) {
    return keys.empty() ? 0.f : keys.back().time;
}
}  // namespace

AnimationState& AnimationState::Position(GameObject* target, std::vector<Keyframe<Vector3>> keys, Ease ease) {
    SortKeys(keys);
    Ref<GameObject> ref(target);
    // The closure owns its keys and asks the reference for the object on each call, skipping the
    // write when there is none. An empty key list still writes a default Vector3.
    tracks_.push_back({LastTime(keys), [ref, keys, ease](float t) {
                           if (GameObject* o = ref.Get())
                               o->transform().SetLocalPosition(Sample(keys, t, ease));
                       }});
    return *this;
}

AnimationState& AnimationState::Rotation(GameObject* target, std::vector<Keyframe<Vector3>> keys, Ease ease) {
    SortKeys(keys);
    Ref<GameObject> ref(target);
    tracks_.push_back({LastTime(keys), [ref, keys, ease](float t) {
                           if (GameObject* o = ref.Get())
                               o->transform().SetLocalEulerAngles(Sample(keys, t, ease));
                       }});
    return *this;
}

AnimationState& AnimationState::Scale(GameObject* target, std::vector<Keyframe<Vector3>> keys, Ease ease) {
    SortKeys(keys);
    Ref<GameObject> ref(target);
    tracks_.push_back({LastTime(keys), [ref, keys, ease](float t) {
                           if (GameObject* o = ref.Get()) o->transform().SetLocalScale(Sample(keys, t, ease));
                       }});
    return *this;
}

AnimationState& AnimationState::Active(GameObject* target, std::vector<Keyframe<bool>> keys) {
    SortKeys(keys);
    Ref<GameObject> ref(target);
    tracks_.push_back({LastTime(keys), [ref, keys](float t) {
                           GameObject* o = ref.Get();
                           if (!o || keys.empty()) return;
                           // Flags are not blended: the last key at or before `t` wins, and the
                           // first key's value holds before it. With true at 0 and false at 2,
                           // time 1.9 gives true and 2 gives false.
                           bool value = keys.front().value;
                           for (const auto& k : keys)
                               if (k.time <= t) value = k.value;
                           // Tracks run on every step, so the flag is set only when it differs.
                           if (o->activeSelf() != value) o->SetActive(value);
                       }});
    return *this;
}

AnimationState& AnimationState::Colour(std::function<void(const Color&)> setter,
                                       std::vector<Keyframe<Color>> keys, Ease ease) {
    SortKeys(keys);
    tracks_.push_back({LastTime(keys), [setter = std::move(setter), keys, ease](float t) {
                           if (setter) setter(Sample(keys, t, ease));
                       }});
    return *this;
}

AnimationState& AnimationState::Float(std::function<void(float)> setter, std::vector<Keyframe<float>> keys,
                                      Ease ease) {
    SortKeys(keys);
    tracks_.push_back({LastTime(keys), [setter = std::move(setter), keys, ease](float t) {
                           if (setter) setter(Sample(keys, t, ease));
                       }});
    return *this;
}

AnimationState& AnimationState::Event(float time, std::function<void()> fn) {
    TimedEvent e{std::max(0.f, time), std::move(fn)};
    // Inserting after equal times keeps events of one moment in the order they were added. The
    // animator stops at the first event past its range, so this list must stay sorted.
    auto at = std::upper_bound(events_.begin(), events_.end(), e.time,
                               [](float t, const TimedEvent& x) { return t < x.time; });
    events_.insert(at, std::move(e));
    return *this;
}

float AnimationState::Duration() const {
    // A set length wins even when it is shorter than the keys: with length 2 and a last key at 3,
    // play ends or loops at 2.
    if (length > 0) return length;
    float d = 0;
    for (const auto& t : tracks_) d = std::max(d, t.end);
    for (const auto& e : events_) d = std::max(d, e.time);
    return d;
}

void AnimationState::Apply(float time) const {
    // Tracks run in the order added, so of two that write the same property the later one shows.
    for (const auto& t : tracks_) t.apply(time);
}

}  // namespace engine
