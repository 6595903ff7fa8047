// One preference store: the values in memory (the only thing reads and writes touch) and,
// when it has a file, the background writer that commits changes to it in batches.
// Reads and writes belong to one thread (the main thread); the writer has its own.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/prefs/PrefBatch.h"
#include "engine/core/Background.h"
#include "engine/prefs/PrefValue.h"
#include "engine/prefs/WriteRefusal.h"

namespace engine {

class PrefWriter;

class PrefStore {
public:
    struct Options {
        // How long the writer gathers changes before committing them as one batch.
        std::chrono::milliseconds batchDelay{250};
        // How long the writer waits before trying again after the disk refused a batch.
        std::chrono::milliseconds retryInterval{5000};
        // How long opening waits for another process's lock before calling the file unreadable.
        std::chrono::milliseconds busyTimeout{1000};
        // False: changes reach the file on Flush, and on Pump once a batch is due (a build
        // without threads pumps every frame; tests that need exact batches do not).
        bool backgroundWriter = kHasThreads;
        // Called after every batch the file took, on the thread that wrote it (the browser
        // build copies its data folder to lasting storage then).
        std::function<void()> onCommit;
    };

    // Whether writes reach the file now.
    struct WriteState {
        WriteRefusal refusal = WriteRefusal::None;  // while writes succeed
        size_t unsaved = 0;      // values changed in memory and not in the file
    };
    // What closing a store kept.
    struct CloseResult {
        bool kept = true;        // everything changed is in the file
        size_t notKept = 0;      // values that are not
        WriteRefusal refusal = WriteRefusal::None;  // why not
        std::string path;
    };

    // A store that keeps everything in memory only.
    PrefStore();
    // The store of `filePath`: loads what the file holds, then writes changes back to it.
    PrefStore(const std::string& filePath, Options options);
    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    // Typed reads: the default when the key is absent or holds another kind.
    int32_t GetInt(std::string_view key, int32_t defaultValue) const;
    float GetFloat(std::string_view key, float defaultValue) const;
    std::string GetString(std::string_view key, std::string_view defaultValue) const;
    // The value under the key, whatever its kind; null when absent.
    const PrefValue* Find(std::string_view key) const;
    bool HasKey(std::string_view key) const { return Find(key) != nullptr; }
    size_t size() const { return values_.size(); }

    void Set(std::string_view key, PrefValue value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // While a Batch lives, the changes made reach the file together when it ends, in one
    // commit, and none of them before: an operation that changes several values (a purchase
    // charges the wallet and marks the bus owned) is kept whole or not at all, whenever the
    // writer commits or the process dies. Reads see every change at once, as always. Batches
    // nest; the outermost one hands the changes on. A batch must not outlive its store.
    class Batch {
    public:
        explicit Batch(PrefStore& store);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        PrefStore& store_;
    };

    // Called on every write call, changed or not (debug tools, tests that check write order).
    using WriteObserver = std::function<void(std::string_view key, const PrefValue& value)>;
    void SetWriteObserver(WriteObserver observer) { observer_ = std::move(observer); }

    // Commits every change made so far, now, on the calling thread. False when the disk
    // refused; the changes stay queued and the writer tries again later.
    bool Flush();
    // Without a background writer: commits the queued batch once it is due (its gathering
    // delay, or the retry interval after a refusal). Cheap when nothing is due.
    void Pump();
    // Why writes fail right now, if they do; cheap enough to ask every frame.
    WriteState writeState() const;
    // Flushes, retrying for up to `budget` while the disk refuses, then stops writing: later
    // changes stay in memory only. Says what could not be kept.
    CloseResult Close(std::chrono::milliseconds budget);
    // The file behind the store; empty for a memory-only store.
    const std::string& filePath() const { return filePath_; }

private:
    void EndBatch();
    void HandOver();  // the open batch's changes to the writer, in one piece

    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, PrefValue, KeyHash, std::equal_to<>> values_;
    std::string filePath_;
    std::unique_ptr<PrefWriter> writer_;
    WriteObserver observer_;
    int batchDepth_ = 0;
    PrefBatch held_;  // changes of the open batch, not yet the writer's
};

}  // namespace engine
