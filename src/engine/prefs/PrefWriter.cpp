#include "engine/prefs/PrefWriter.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

using Clock = std::chrono::steady_clock;

PrefWriter::PrefWriter(std::unique_ptr<PrefFile> file, PrefStore::Options options, WriteRefusal refused)
    : file_(std::move(file)), options_(options), failing_(refused != WriteRefusal::None), refusal_(refused) {
    retryAt_ = Clock::now() + options_.retryInterval;
    if (options_.backgroundWriter) thread_ = std::thread([this] { Run(); });
}

PrefWriter::~PrefWriter() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
    if (!closed_) Flush();
}

void PrefWriter::Queued(bool wasEmpty) {
    // Only the first change of a batch starts its clock and wakes the writer.
    if (!wasEmpty) return;
    firstChange_ = Clock::now();
    wake_.notify_one();
}

void PrefWriter::Put(std::string_view key, const PrefValue& value) {
    std::lock_guard lock(mutex_);
    const bool wasEmpty = pending_.empty();
    if (auto it = pending_.changes.find(key); it != pending_.changes.end())
        it->second = value;
    else
        pending_.changes.emplace(std::string(key), value);
    Queued(wasEmpty);
}

void PrefWriter::Erase(std::string_view key) {
    std::lock_guard lock(mutex_);
    const bool wasEmpty = pending_.empty();
    if (auto it = pending_.changes.find(key); it != pending_.changes.end())
        it->second.reset();
    else
        pending_.changes.emplace(std::string(key), std::nullopt);
    Queued(wasEmpty);
}

void PrefWriter::EraseAll() {
    std::lock_guard lock(mutex_);
    const bool wasEmpty = pending_.empty();
    pending_.changes.clear();
    pending_.clearAll = true;
    Queued(wasEmpty);
}

void PrefWriter::PutAll(PrefBatch batch) {
    std::lock_guard lock(mutex_);
    const bool wasEmpty = pending_.empty();
    if (batch.clearAll) {
        pending_.changes.clear();
        pending_.clearAll = true;
    }
    for (auto& [key, value] : batch.changes) pending_.changes.insert_or_assign(key, std::move(value));
    Queued(wasEmpty);
}

bool PrefWriter::Flush() {
    std::lock_guard fileLock(fileMutex_);
    return WriteNow();
}

void PrefWriter::Pump() {
    if (thread_.joinable()) return;  // the writer's own thread keeps the schedule
    {
        std::lock_guard lock(mutex_);
        if (pending_.empty()) return;
        const auto due = failing_ ? retryAt_ : firstChange_ + options_.batchDelay;
        if (Clock::now() < due) return;
    }
    Flush();
}

bool PrefWriter::FlushWithin(std::chrono::milliseconds budget) {
    const auto deadline = Clock::now() + budget;
    closed_ = true;
    for (;;) {
        if (Flush()) return true;
        const auto left = deadline - Clock::now();
        if (left <= Clock::duration::zero()) return false;
        // A lock may go within moments; a full disk rarely does, but the wait is short.
        std::this_thread::sleep_for(std::min<Clock::duration>(left, std::chrono::milliseconds(200)));
    }
}

PrefStore::WriteState PrefWriter::State() {
    std::lock_guard lock(mutex_);
    PrefStore::WriteState state;
    state.refusal = failing_ ? refusal_ : WriteRefusal::None;
    state.unsaved = pending_.changes.size() + (pending_.clearAll && pending_.changes.empty() ? 1 : 0);
    return state;
}

bool PrefWriter::WriteNow() {
    PrefBatch batch;
    {
        std::lock_guard lock(mutex_);
        if (pending_.empty()) return true;  // failed batches are queued again, so all is committed
        std::swap(batch, pending_);
    }
    std::string error;
    if (file_->Write(batch, &error)) {
        {
            std::lock_guard lock(mutex_);
            if (failing_) Log::Info("prefs: writing to " + file_->path() + " again");
            failing_ = false;
            refusal_ = WriteRefusal::None;
        }
        if (options_.onCommit) options_.onCommit();
        return true;
    }
    std::lock_guard lock(mutex_);
    // Queue the refused batch again under whatever changed since; a later DeleteAll wins.
    if (!pending_.clearAll) {
        pending_.clearAll = batch.clearAll;
        pending_.changes.merge(batch.changes);  // keeps the newer entries already in pending_
    }
    WriteRefusal refusal = file_->lastRefusal();
    if (refusal == WriteRefusal::None) refusal = WriteRefusal::Other;
    // One line per outage, and one more when its reason changes (the lock went, the disk filled).
    if (!failing_ || refusal != refusal_)
        Log::Error("prefs: cannot write " + file_->path() + ": " + std::string(RefusalText(refusal)) + " (" +
                   error + "); keeping every value in memory and trying again");
    failing_ = true;
    refusal_ = refusal;
    retryAt_ = Clock::now() + options_.retryInterval;
    firstChange_ = Clock::now();
    // A flush on another thread may have held this batch while the writer looked, found
    // nothing queued and went to sleep until the next change: wake it to schedule the retry.
    wake_.notify_one();
    return false;
}

void PrefWriter::Run() {
    std::unique_lock lock(mutex_);
    while (!stop_) {
        if (pending_.empty()) {
            wake_.wait(lock, [&] { return stop_ || !pending_.empty(); });
            continue;
        }
        const auto due = failing_ ? retryAt_ : firstChange_ + options_.batchDelay;
        if (wake_.wait_until(lock, due, [&] { return stop_; })) break;
        if (Clock::now() < due || pending_.empty()) continue;
        lock.unlock();
        {
            std::lock_guard fileLock(fileMutex_);
            WriteNow();
        }
        lock.lock();
    }
}

}  // namespace engine
