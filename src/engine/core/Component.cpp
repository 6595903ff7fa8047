/*
 * Passes a component's questions to its owning object and its timed work to the runtime's
 * scheduler. The owner is used without a check, so these methods must not be called from a
 * constructor, when it is still null.
 */
#include "engine/core/Component.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const {
    return owner_->transform();
}
const std::string& Component::tag() const {
    return owner_->tag();
}
bool Component::CompareTag(const std::string& t) const {
    return owner_->CompareTag(t);
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    // Set before the runtime is told, so a nested call with the same value returns at once.
    enabled_ = value;
    Runtime& rt = owner_->runtime_;
    if (value)
        rt.Activate(this);
    else
        rt.Deactivate(this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_->activeInHierarchy();
}

SequenceHandle Component::StartSequence(Sequence sequence) {
    if (!owner_->activeInHierarchy() || destroyPending_) {
        Log::Error("a timed sequence cannot start on inactive object \"" + owner_->name() + "\"");
        return {};
    }
    Runtime& rt = owner_->runtime_;
    // Forget finished handles now and then so the list stays short.
    if (sequences_.size() >= 8) {
        // Running handles stay, so the list can still grow past eight.
        std::erase_if(sequences_, [&rt](SequenceHandle h) { return !rt.scheduler().IsRunning(h); });
    }
    const TimeState& t = rt.time();
    SequenceHandle h = rt.scheduler().Start(std::move(sequence), Id(), t.time, t.unscaledTime, t.frameCount);
    // The sequence may already have finished inside Start, and then its handle is not kept.
    if (rt.scheduler().IsRunning(h)) sequences_.push_back(h);
    return h;
}

void Component::StopSequence(SequenceHandle handle) {
    owner_->runtime_.scheduler().Stop(handle);
}

void Component::StopAllSequences() {
    std::vector<SequenceHandle> all;
    // Emptied before stopping, so the loop walks a list that nothing else can change.
    all.swap(sequences_);
    for (SequenceHandle h : all) owner_->runtime_.scheduler().Stop(h);
}

namespace {
// Taking fn by value keeps it alive in the coroutine until the wait ends.
Sequence DelayedCall(std::function<void()> fn, float seconds) {
    co_await Wait(seconds);
    fn();
}
}  // namespace

SequenceHandle Component::Invoke(std::function<void()> fn, float seconds) {
    return StartSequence(DelayedCall(std::move(fn), seconds));
}

}  // namespace engine
