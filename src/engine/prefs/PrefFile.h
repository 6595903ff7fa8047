// The store's file, prefs.sqlite3: opening and checking it, moving an unreadable one aside,
// loading its rows and committing batches of changes. The only code that talks to SQLite.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/prefs/PrefBatch.h"
#include "engine/prefs/PrefValue.h"
#include "engine/prefs/WriteRefusal.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PrefFile {
public:
    enum class Status {
        Ready,     // open and checked (rows loaded when asked)
        ReadOnly,  // rows loaded from a file we may not write now; writes retry later
        Refused,   // the disk or the system would not let us open or create it; try again later
    };
    using RowSink = std::function<void(std::string key, PrefValue value)>;

    PrefFile(std::string path, std::chrono::milliseconds busyTimeout);
    ~PrefFile();
    PrefFile(const PrefFile&) = delete;
    PrefFile& operator=(const PrefFile&) = delete;

    // Opens the file, creating it when missing, and hands every row to `sink` (may be null).
    // A file that is not this store (garbage, another schema, truncated) is renamed, with its
    // side files as found, to <path>.unreadable-<UTC time> and a fresh one is started, unless
    // rows were already loaded from this path: then it is left alone and Refused is returned.
    // A file held by another program is never renamed: after the busy timeout its rows are
    // read without writing when it can be read (ReadOnly), else nothing is touched (Refused).
    // A readable file that cannot be written (read-only folder, full disk) gives ReadOnly too.
    Status Open(const RowSink& sink);
    // Commits the batch in one transaction, opening the file first when needed. False (and
    // the reason in `error`) when it was refused; nothing of the batch is then committed.
    bool Write(const PrefBatch& batch, std::string* error);
    bool isOpen() const { return db_ != nullptr; }
    // Why the last Open was refused or read only, and what the last refused write ran into.
    const std::string& lastError() const { return lastError_; }
    WriteRefusal lastRefusal() const { return lastRefusal_; }
    const std::string& path() const { return path_; }

    // The current UTC time as used in the name of a moved-aside file (20240131T235959Z).
    static std::string UtcStamp();

private:
    enum class Attempt { Ok, Unreadable, Locked, Refused };
    Attempt TryOpen(const RowSink& sink, std::string* why);
    // A hot rollback journal beside the file is played back into it by SQLite's first read.
    // One that does not give back a sound store when played back on a copy is not the file's:
    // it is renamed to <path>-journal.unreadable-<UTC time> before SQLite sees it. Ok when
    // the file may be opened now; Refused when the journal could not be checked or moved.
    Attempt SetAsideForeignJournal(std::string* why);
    Attempt TryOpenReadOnly(const RowSink& sink, bool locked, std::string* why);
    Attempt CheckSchema(bool* empty, std::string* why);
    Attempt Load(const RowSink& sink, std::string* why);
    bool MoveAside(std::string* movedTo, std::string* why);
    // Whether the file or a side file is a link to somewhere outside its folder (said in `why`).
    bool LinkLeavesFolder(std::string* why) const;
    bool Exec(const char* sql, std::string* error);
    // Describes a failed SQLite call in `why`, remembers its reason, and classifies it.
    Attempt Fail(int rc, std::string* why);
    static Attempt Classify(int rc);
    void Close(bool checkpoint = true);
    // Side files (-wal, -shm, -journal) present right now, one bit each.
    unsigned SideFilesPresent() const;

    std::string path_;
    std::chrono::milliseconds busyTimeout_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    bool everOpened_ = false;  // rows of this path may be in memory: never move it aside
    std::string lastError_;
    WriteRefusal lastRefusal_ = WriteRefusal::None;
};

}  // namespace engine
