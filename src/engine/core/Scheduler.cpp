/*
 * Runs coroutines from wait to wait. Start gives a sequence a slot and Resume runs it to its next
 * suspension, after which Park files an entry by kind of wait; ResumeDue later takes due entries
 * back to Resume. Entries and handles name a slot by index and generation, so freeing a slot makes
 * them stale without searching the queues.
 */
#include "engine/core/Scheduler.h"

#include "engine/core/Log.h"

namespace engine {

Scheduler::~Scheduler() {
    StopAll();
}

SequenceHandle Scheduler::Start(Sequence sequence, ObjectId owner, double scaledNow, double realNow,
                                uint64_t frame) {
    // Release empties `sequence`, so its destructor leaves the frame alone. An empty one yields a
    // handle whose IsNone is true.
    Sequence::Handle h = sequence.Release();
    if (!h) return {};
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(tasks_.size());
        tasks_.push_back({});
    }
    Task& t = tasks_[index];
    t.handle = h;
    t.owner = owner;
    // Generation 0 means no handle, so wrapping skips it. A new slot starts at 1, Free makes it 2
    // and reuse 3, leaving the first handle stale.
    t.generation = t.generation + 1 == 0 ? 1 : t.generation + 1;
    ++live_;
    // Copied before Resume: the sequence may start others, and growing tasks_ would leave `t`
    // dangling.
    const SequenceHandle handle{index, t.generation};
    Resume(index, scaledNow, realNow, frame);
    return handle;
}

void Scheduler::Resume(uint32_t index, double scaledNow, double realNow, uint64_t frame) {
    Sequence::Handle h = tasks_[index].handle;
    const uint32_t generation = tasks_[index].generation;
    h.promise().wait = {};
    // Resume nests when a running sequence starts another, so the outer one's state is saved and
    // restored.
    const Sequence::Handle outer = running_;
    const bool outerStopped = runningStopped_;
    running_ = h;
    runningStopped_ = false;
    h.resume();
    const bool stopped = runningStopped_;
    running_ = outer;
    runningStopped_ = outerStopped;
    // The sequence may have stopped itself (or been stopped) while it ran: its frame could not
    // be destroyed from inside, so it is destroyed now.
    if (stopped) {
        // Free has already recycled the slot, perhaps to a new sequence, so only the local `h` is
        // used.
        h.destroy();
        return;
    }
    if (!Valid(index, generation)) return;
    if (h.done()) {
        if (h.promise().error) {
            try {
                std::rethrow_exception(h.promise().error);
            } catch (const std::exception& e) {
                Log::Error(std::string("timed sequence ended by an exception: ") + e.what());
            } catch (...) {
                Log::Error("timed sequence ended by an unknown exception");
            }
        }
        Free(index);
        return;
    }
    Park(index, scaledNow, realNow, frame);
}

void Scheduler::Park(uint32_t index, double scaledNow, double realNow, uint64_t frame) {
    Task& t = tasks_[index];
    t.waitingSince = frame;
    const WaitRequest& w = t.handle.promise().wait;
    const Timed entry{0, frame, index, t.generation};
    switch (w.kind) {
        case WaitRequest::Kind::Scaled:
            // Wait(0.5) parked at 10.0 wakes in the first pass where the time is at least 10.5.
            scaled_.push({scaledNow + w.seconds, frame, index, t.generation});
            break;
        case WaitRequest::Kind::Realtime:
            realtime_.push({realNow + w.seconds, frame, index, t.generation});
            break;
        case WaitRequest::Kind::Until:
            until_.push_back(entry);
            break;
        case WaitRequest::Kind::NextFrame:
        case WaitRequest::Kind::None:  // a bare co_await of something else: treat as one frame
            nextFrame_.push_back(entry);
            break;
    }
}

void Scheduler::ResumeDue(double scaledNow, double realNow, uint64_t frame) {
    auto drain = [&](Heap& heap, double now) {
        // Entries pushed during this pass carry this frame and wait for the next one.
        std::vector<Timed> deferred;
        while (!heap.empty() && heap.top().wakeAt <= now) {
            Timed e = heap.top();
            heap.pop();
            if (!Valid(e.index, e.generation)) continue;
            // A sequence resumed in frame 7 that calls Wait(0) is due again at once; setting it
            // aside until frame 8 keeps this loop finite.
            if (e.frame >= frame) {
                deferred.push_back(e);
                continue;
            }
            Resume(e.index, scaledNow, realNow, frame);
        }
        for (const Timed& e : deferred) heap.push(e);
    };
    drain(scaled_, scaledNow);
    drain(realtime_, realNow);

    std::vector<Timed> due;
    // Resumed sequences may park in nextFrame_ again, so the loop walks a detached list.
    due.swap(nextFrame_);
    for (const Timed& e : due) {
        if (!Valid(e.index, e.generation)) continue;
        if (e.frame >= frame) {
            nextFrame_.push_back(e);
            continue;
        }
        Resume(e.index, scaledNow, realNow, frame);
    }

    std::vector<Timed> waiting;
    waiting.swap(until_);
    for (const Timed& e : waiting) {
        if (!Valid(e.index, e.generation)) continue;
        const auto& cond = tasks_[e.index].handle.promise().wait.condition;
        // The frame test comes first, so a condition is not called in the frame its wait began. An
        // empty condition counts as met.
        if (e.frame >= frame || (cond && !cond())) {
            if (Valid(e.index, e.generation)) until_.push_back(e);
            continue;
        }
        Resume(e.index, scaledNow, realNow, frame);
    }
}

void Scheduler::Stop(SequenceHandle handle) {
    if (!Valid(handle.index, handle.generation)) return;
    Free(handle.index);
}

bool Scheduler::IsRunning(SequenceHandle handle) const {
    return Valid(handle.index, handle.generation);
}

void Scheduler::Free(uint32_t index) {
    Task& t = tasks_[index];
    Sequence::Handle h = t.handle;
    t.handle = {};
    t.owner = {};
    // The slot is retired before the frame is destroyed, because destructors of its locals may
    // call back into the scheduler.
    t.generation = t.generation + 1 == 0 ? 1 : t.generation + 1;
    free_.push_back(index);
    --live_;
    if (h && h == running_) {
        runningStopped_ = true;  // destroyed by Resume once it is back
        return;
    }
    // Destroying the frame runs the destructors of its locals, which may stop other sequences.
    if (h) h.destroy();
}

void Scheduler::StopAll() {
    // The size is reread each turn since destructors may add tasks. Slots stay in tasks_, so their
    // generations keep old handles stale.
    for (uint32_t i = 0; i < tasks_.size(); ++i)
        if (tasks_[i].handle) Free(i);
    scaled_ = {};
    realtime_ = {};
    nextFrame_.clear();
    until_.clear();
}

}  // namespace engine
