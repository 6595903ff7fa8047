// The background writer of a store with a file: collects changed keys and commits them as one
// transaction per batch, soon after they change, or at once on Flush. When the disk refuses a
// batch the changes stay queued (newer ones win), an error is logged when the reason first
// shows or changes, and it tries again while the game runs.
#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>

#include "engine/prefs/PrefFile.h"
#include "engine/prefs/PrefStore.h"

namespace engine {

class PrefWriter {
public:
    // `refused`: opening the file was already refused for that reason (and reported).
    PrefWriter(std::unique_ptr<PrefFile> file, PrefStore::Options options, WriteRefusal refused);
    // Commits what is queued (once more) and stops the thread.
    ~PrefWriter();
    PrefWriter(const PrefWriter&) = delete;
    PrefWriter& operator=(const PrefWriter&) = delete;

    // Queue one change; cheap, never touches the disk.
    void Put(std::string_view key, const PrefValue& value);
    void Erase(std::string_view key);
    void EraseAll();
    // Queue a group of changes as one: a commit takes all of them or none.
    void PutAll(PrefBatch batch);
    // Commits everything queued so far on the calling thread. False when refused.
    bool Flush();
    // Commits the queued batch if it is due; for a writer without its thread.
    void Pump();
    // Flushes, trying again for up to `budget` while the disk refuses (the exit's last chance).
    bool FlushWithin(std::chrono::milliseconds budget);
    // What stops writes right now (None while they succeed) and how many values wait.
    PrefStore::WriteState State();

private:
    void Queued(bool wasEmpty);  // call with mutex_ held after adding to pending_
    bool WriteNow();             // with fileMutex_ held
    void Run();

    std::unique_ptr<PrefFile> file_;
    PrefStore::Options options_;

    std::mutex fileMutex_;  // one batch at a time, in the order they were taken; before mutex_
    std::mutex mutex_;      // guards everything below
    std::condition_variable wake_;
    PrefBatch pending_;
    std::chrono::steady_clock::time_point firstChange_;
    std::chrono::steady_clock::time_point retryAt_;
    bool failing_ = false;
    bool closed_ = false;  // FlushWithin had the last word; the destructor tries no more
    WriteRefusal refusal_ = WriteRefusal::None;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace engine
