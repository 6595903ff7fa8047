// Keeps the suspended timed sequences and resumes those whose wait has passed, once per
// frame. Scaled and unscaled waits sit in two min-heaps, so a frame costs only the
// sequences that actually wake, not every pending one.
#pragma once

#include <cstdint>
#include <queue>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace engine {

class Scheduler {
public:
    ~Scheduler();

    // Takes the sequence, runs it to its first wait and keeps it if it has not finished.
    SequenceHandle Start(Sequence sequence, ObjectId owner, double scaledNow, double realNow, uint64_t frame);
    void Stop(SequenceHandle handle);
    bool IsRunning(SequenceHandle handle) const;
    // Resumes every sequence whose wait has passed, except those that began waiting this frame.
    void ResumeDue(double scaledNow, double realNow, uint64_t frame);
    void StopAll();
    size_t PendingCount() const { return live_; }

private:
    struct Task {
        Sequence::Handle handle;
        ObjectId owner;
        uint32_t generation = 0;
        uint64_t waitingSince = 0;  // frame of the wait
    };
    struct Timed {
        double wakeAt;
        uint64_t frame;
        uint32_t index, generation;
        bool operator>(const Timed& o) const { return wakeAt > o.wakeAt; }
    };
    using Heap = std::priority_queue<Timed, std::vector<Timed>, std::greater<Timed>>;

    bool Valid(uint32_t index, uint32_t generation) const {
        return index < tasks_.size() && tasks_[index].generation == generation && tasks_[index].handle;
    }
    void Resume(uint32_t index, double scaledNow, double realNow, uint64_t frame);
    void Park(uint32_t index, double scaledNow, double realNow, uint64_t frame);
    void Free(uint32_t index);

    std::vector<Task> tasks_;
    std::vector<uint32_t> free_;
    Heap scaled_, realtime_;
    std::vector<Timed> nextFrame_, until_;
    size_t live_ = 0;
    Sequence::Handle running_;     // the sequence being resumed right now
    bool runningStopped_ = false;  // it was stopped while running
};

}  // namespace engine
