#include "engine/prefs/PrefFile.h"

#include <sqlite3.h>

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <optional>
#include <vector>

#include "engine/core/Log.h"

// Durability: the file runs in WAL mode with synchronous=FULL.
// - WAL: a commit appends the batch's pages to prefs.sqlite3-wal and never rewrites the main
//   file in place, so a kill at any moment leaves either the old or the new state; a torn tail
//   of the WAL fails its checksums and is ignored on the next open. Other tools can read the
//   file while the game writes, and a commit costs one fsync instead of the rollback
//   journal's several.
// - synchronous=FULL: the WAL is synced at every commit, so a committed batch also survives a
//   power cut or an OS crash, not only a killed process (NORMAL would only promise the
//   latter). We commit at most a few batches a second, so the sync costs nothing that shows.

namespace engine {

namespace {
constexpr const char* kSchema =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL CHECK(kind IN "
    "('int','float','string')), value NOT NULL)";
constexpr const char* kSideFiles[] = {"-wal", "-shm", "-journal"};

std::string ErrorText(sqlite3* db, int rc) {
    std::string text = sqlite3_errstr(rc);
    if (db) {
        const char* msg = sqlite3_errmsg(db);
        if (msg && text != msg) text += std::string(" (") + msg + ")";
    }
    return text;
}

std::string ColumnText(sqlite3_stmt* st, int col) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
    return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(st, col))) : std::string();
}

// A row's value in the kind its kind column names, into `out`; false when it does not fit
// that kind. An out parameter, not an optional<variant>: GCC 12 at -O2 with the sanitizers
// takes the optional's string member for uninitialised (-Wmaybe-uninitialized).
bool DecodeValue(std::string_view kind, sqlite3_stmt* st, int col, PrefValue* out) {
    const int type = sqlite3_column_type(st, col);
    if (kind == "int") {
        if (type != SQLITE_INTEGER) return false;
        const sqlite3_int64 v = sqlite3_column_int64(st, col);
        if (v < INT32_MIN || v > INT32_MAX) return false;
        *out = static_cast<int32_t>(v);
        return true;
    }
    if (kind == "float") {
        if (type == SQLITE_FLOAT || type == SQLITE_INTEGER)
            *out = static_cast<float>(sqlite3_column_double(st, col));
        else if (type == SQLITE_TEXT && ColumnText(st, col) == "nan")
            *out = std::nanf("");
        else
            return false;
        return true;
    }
    if (kind == "string") {
        if (type != SQLITE_TEXT) return false;
        *out = ColumnText(st, col);
        return true;
    }
    return false;
}

struct Statement {
    sqlite3_stmt* st = nullptr;
    ~Statement() { sqlite3_finalize(st); }
};

// Why a write or an open was refused, from SQLite's code, the system's errno and a look at
// the path itself (a folder where the file should be gives "cannot open", not a clear errno).
WriteRefusal RefusalOf(int rc, int sysErrno, const std::string& path) {
    namespace fs = std::filesystem;
    const int primary = rc & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return WriteRefusal::Locked;
    std::error_code ec;
    const fs::path file(path);
    auto notAFile = [&](const fs::path& p) {
        const auto st = fs::symlink_status(p, ec);
        return fs::exists(st) && !fs::is_regular_file(fs::status(p, ec));
    };
    if (notAFile(file) || notAFile(path + "-wal") || notAFile(path + "-shm") || sysErrno == EISDIR ||
        sysErrno == ENOTDIR)
        return WriteRefusal::NotAFile;
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    if (fs::exists(folder, ec) && !fs::is_directory(folder, ec)) return WriteRefusal::NotAFile;
    if (primary == SQLITE_FULL || sysErrno == ENOSPC || sysErrno == EDQUOT || sysErrno == EFBIG)
        return WriteRefusal::DiskFull;
    if (primary == SQLITE_READONLY || primary == SQLITE_PERM || primary == SQLITE_AUTH || sysErrno == EROFS ||
        sysErrno == EACCES || sysErrno == EPERM)
        return WriteRefusal::ReadOnly;
    if (primary == SQLITE_CANTOPEN && access(folder.c_str(), W_OK) != 0 && (errno == EROFS || errno == EACCES))
        return WriteRefusal::ReadOnly;
    return WriteRefusal::Other;
}

// A path as the file name of an SQLite URI (file:...?mode=ro).
std::string UriPath(const std::string& path) {
    std::string out;
    for (char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            static const char hex[] = "0123456789abcdef";
            out += '%';
            out += hex[(static_cast<unsigned char>(c) >> 4) & 0xf];
            out += hex[static_cast<unsigned char>(c) & 0xf];
        } else {
            out += c;
        }
    }
    return out;
}

// A name read from the file, fit for one log line: printable ASCII only, and short.
std::string Printable(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (out.size() >= 40) return out + "...";
        out += c >= 0x20 && c < 0x7f ? c : '?';
    }
    return out;
}

// Where a link at `path` leads in the end (links followed one by one, a dangling one too);
// nullopt when `path` is no link, or for a chain that never ends.
std::optional<std::filesystem::path> LinkTarget(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path at = path;
    for (int hop = 0; fs::is_symlink(fs::symlink_status(at, ec)); ++hop) {
        if (hop == 40) return fs::path();  // a loop: leads nowhere we could tell
        const fs::path to = fs::read_symlink(at, ec);
        if (ec) return fs::path();
        at = to.is_absolute() ? to : at.parent_path() / to;
    }
    if (at == path) return std::nullopt;
    return fs::weakly_canonical(fs::absolute(at, ec), ec);
}

// No SQLite database is shorter than one 512-byte page; 0 bytes is a store never written.
constexpr uintmax_t kSmallestDatabase = 512;
}  // namespace

std::string_view RefusalText(WriteRefusal refusal) {
    switch (refusal) {
        case WriteRefusal::Locked:
            return "locked by another program";
        case WriteRefusal::ReadOnly:
            return "read-only";
        case WriteRefusal::DiskFull:
            return "disk full";
        case WriteRefusal::NotAFile:
            return "not a file";
        case WriteRefusal::None:
        case WriteRefusal::Other:
            break;
    }
    return "cannot be written";
}

PrefFile::PrefFile(std::string path, std::chrono::milliseconds busyTimeout)
    : path_(std::move(path)), busyTimeout_(busyTimeout) {}

PrefFile::~PrefFile() {
    Close();
}

void PrefFile::Close(bool checkpoint) {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(erase_);
    upsert_ = erase_ = nullptr;
    // A file that is not ours may come with a WAL that is not ours either: checkpointing it on
    // close would write that WAL's pages into the file before it is moved aside.
    if (db_ && !checkpoint) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

unsigned PrefFile::SideFilesPresent() const {
    unsigned bits = 0;
    std::error_code ec;
    for (size_t i = 0; i < std::size(kSideFiles); ++i)
        if (std::filesystem::exists(std::filesystem::symlink_status(path_ + kSideFiles[i], ec))) bits |= 1u << i;
    return bits;
}

std::string PrefFile::UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &utc);
    return buf;
}

PrefFile::Attempt PrefFile::Fail(int rc, std::string* why) {
    *why = ErrorText(db_, rc);
    lastRefusal_ = RefusalOf(rc, db_ ? sqlite3_system_errno(db_) : 0, path_);
    return Classify(rc);
}

PrefFile::Attempt PrefFile::Classify(int rc) {
    switch (rc & 0xff) {
        case SQLITE_BUSY:  // held by someone else for longer than we wait: not damage
        case SQLITE_LOCKED:
            return Attempt::Locked;
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
        case SQLITE_SCHEMA:
        case SQLITE_RANGE:
            return Attempt::Unreadable;
        default:
            break;
    }
    if (rc == SQLITE_IOERR_SHORT_READ) return Attempt::Unreadable;
    return Attempt::Refused;  // CANTOPEN, PERM, READONLY, FULL, IOERR, NOMEM...
}

bool PrefFile::Exec(const char* sql, std::string* error) {
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return true;
    std::string why;
    Fail(rc, &why);
    if (error) *error = why;
    return false;
}

bool PrefFile::LinkLeavesFolder(std::string* why) const {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path file = fs::absolute(path_, ec);
    const fs::path folder = fs::weakly_canonical(file.parent_path(), ec);
    std::vector<std::string> names = {path_};
    for (const char* side : kSideFiles) names.push_back(path_ + side);
    for (const std::string& name : names) {
        const auto target = LinkTarget(name);
        if (!target) continue;
        const fs::path inside = target->lexically_relative(folder);
        if (!target->empty() && !inside.empty() && *inside.begin() != "..") continue;
        *why = name + " is a link that leads out of the data folder" +
               (target->empty() ? std::string() : " (to " + target->string() + ")");
        return true;
    }
    return false;
}

PrefFile::Status PrefFile::Open(const RowSink& sink) {
    namespace fs = std::filesystem;
    Close();
    lastRefusal_ = WriteRefusal::None;
    // SQLite would follow it and keep the store (or its journal) wherever it points, creating
    // the file there when it is missing.
    if (std::string why; LinkLeavesFolder(&why)) {
        lastError_ = why + "; not following it";
        lastRefusal_ = WriteRefusal::NotAFile;
        return Status::Refused;
    }
    const unsigned found = SideFilesPresent();
    std::string why;
    Attempt a = Attempt::Unreadable;
    std::error_code ec;
    const auto size = fs::is_regular_file(path_, ec) ? fs::file_size(path_, ec) : uintmax_t{0};
    if (!ec && size > 0 && size < kSmallestDatabase)
        why = "it is " + std::to_string(size) + " byte(s) long, too short for a database";
    else if ((a = SetAsideForeignJournal(&why)) == Attempt::Ok)
        a = TryOpen(sink, &why);
    if (a == Attempt::Unreadable) {
        Close(false);
        if (everOpened_) {
            // Values of this file may already be in memory: keep it and write nothing over it.
            lastError_ = path_ + " is no longer readable as the preference store: " + why;
            lastRefusal_ = WriteRefusal::Other;
            return Status::Refused;
        }
        // Side files that only our attempt made hold nothing of anybody's: they stay out of
        // the way instead of going aside with the file.
        const unsigned made = SideFilesPresent() & ~found;
        for (size_t i = 0; i < std::size(kSideFiles); ++i)
            if (made & (1u << i)) fs::remove(path_ + kSideFiles[i], ec);
        std::string movedTo, moveWhy;
        if (!MoveAside(&movedTo, &moveWhy)) {
            lastError_ = path_ + " cannot be read as the preference store (" + why +
                         ") and could not be moved aside: " + moveWhy;
            lastRefusal_ = WriteRefusal::Other;
            return Status::Refused;
        }
        Log::Error("prefs: " + path_ + " cannot be read as the preference store (" + why + "); moved it to " +
                   movedTo + " and starting with defaults");
        a = TryOpen(nullptr, &why);
    }
    if (a == Attempt::Ok) {
        everOpened_ = true;
        lastError_.clear();
        lastRefusal_ = WriteRefusal::None;
        return Status::Ready;
    }
    Close();
    const WriteRefusal refusal = a == Attempt::Locked ? WriteRefusal::Locked : lastRefusal_;
    if (a != Attempt::Locked) {
        // A full disk lets us create an empty WAL and an index, then refuses their contents:
        // they hold nothing, and a WAL beside the file would stop it being read as immutable.
        const unsigned made = SideFilesPresent() & ~found;
        for (size_t i = 0; i < std::size(kSideFiles); ++i) {
            const std::string side = path_ + kSideFiles[i];
            if ((made & (1u << i)) && (std::string_view(kSideFiles[i]) == "-shm" || fs::file_size(side, ec) == 0))
                fs::remove(side, ec);
        }
    }
    lastError_ = "cannot open " + path_ + ": " + std::string(RefusalText(refusal)) + " (" + why + ")";
    // The player's progress is still worth showing when the file can be read: a lock, a
    // read-only folder or a full disk stop writes, not reads.
    if (sink && !everOpened_ && fs::is_regular_file(path_, ec)) {
        std::string readWhy;
        const Attempt read = TryOpenReadOnly(sink, a == Attempt::Locked, &readWhy);
        Close();
        lastRefusal_ = refusal;
        if (read == Attempt::Ok) {
            everOpened_ = true;
            return Status::ReadOnly;
        }
    }
    lastRefusal_ = refusal == WriteRefusal::None ? WriteRefusal::Other : refusal;
    return Status::Refused;
}

PrefFile::Attempt PrefFile::SetAsideForeignJournal(std::string* why) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const std::string journal = path_ + "-journal", trial = path_ + ".journal-check";
    auto removeTrial = [&] {
        for (const char* side : {"", "-journal", "-wal", "-shm"}) fs::remove(trial + side, ec);
    };
    removeTrial();  // left by a run killed while checking
    if (!fs::is_regular_file(journal, ec) || fs::file_size(journal, ec) == 0 || !fs::is_regular_file(path_, ec))
        return Attempt::Ok;
    // Whether SQLite takes it for hot, by its own rules (locks held in this process included):
    // a read-only connection refuses to read past a hot journal instead of playing it back.
    sqlite3* probe = nullptr;
    int rc = sqlite3_open_v2(("file:" + UriPath(path_) + "?mode=ro").c_str(), &probe,
                             SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(probe, 1);
        sqlite3_busy_timeout(probe, static_cast<int>(busyTimeout_.count()));
        rc = sqlite3_exec(probe, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    }
    sqlite3_close_v2(probe);
    if (rc != SQLITE_READONLY_ROLLBACK) return Attempt::Ok;  // not hot: a live one, or nothing to play

    // Played back on a copy of the pair: the file's own journal gives back a sound store.
    fs::copy_file(path_, trial, fs::copy_options::overwrite_existing, ec);
    if (!ec) fs::copy_file(journal, trial + "-journal", fs::copy_options::overwrite_existing, ec);
    if (!ec && fs::exists(path_ + "-wal"))
        fs::copy_file(path_ + "-wal", trial + "-wal", fs::copy_options::overwrite_existing, ec);
    if (ec) {
        *why = "cannot check the rollback journal beside it: " + ec.message();
        lastRefusal_ = RefusalOf(SQLITE_CANTOPEN, ec.value(), path_);
        removeTrial();
        return Attempt::Refused;
    }
    Attempt verdict;
    std::string after;
    {
        PrefFile copy(trial, busyTimeout_);
        verdict = copy.TryOpen(nullptr, &after);
        lastRefusal_ = copy.lastRefusal_;
    }
    removeTrial();
    if (verdict == Attempt::Ok) return Attempt::Ok;  // SQLite plays it back on the file next
    if (verdict != Attempt::Unreadable) {
        *why = "cannot check the rollback journal beside it: " + after;
        return verdict;
    }
    // Another database's journal, or one that only damages: it goes aside as found, and the
    // file is read as it is.
    const std::string base = journal + ".unreadable-" + UtcStamp();
    std::string target = base;
    for (int n = 1; fs::exists(fs::symlink_status(target, ec)); ++n) target = base + "-" + std::to_string(n);
    fs::rename(journal, target, ec);
    if (ec) {
        *why = "the rollback journal beside it is not its own and could not be moved aside: " + ec.message();
        lastRefusal_ = RefusalOf(SQLITE_CANTOPEN, ec.value(), path_);
        return Attempt::Refused;
    }
    lastRefusal_ = WriteRefusal::None;
    Log::Error("prefs: the rollback journal beside " + path_ + " is not its own (played back, " + after +
               "); moved it to " + target + " and reading the file as it is");
    return Attempt::Ok;
}

PrefFile::Attempt PrefFile::TryOpenReadOnly(const RowSink& sink, bool locked, std::string* why) {
    // A file nobody holds and with no WAL beside it is read as immutable: no -shm is made (a
    // read-only folder cannot hold one) and no lock is taken. A held file, or one with a WAL,
    // is read with the usual locks, so the holder's half-written state is never seen.
    std::error_code ec;
    const bool immutable = !locked && !std::filesystem::exists(path_ + "-wal", ec);
    const std::string uri = "file:" + UriPath(path_) + (immutable ? "?mode=ro&immutable=1" : "?mode=ro");
    int rc = sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_FULLMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) {
        *why = ErrorText(db_, rc);
        return Classify(rc);
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, static_cast<int>(busyTimeout_.count()));
    bool empty = false;
    if (Attempt a = CheckSchema(&empty, why); a != Attempt::Ok) return a;
    if (empty) return Attempt::Ok;
    return Load(sink, why);
}

PrefFile::Attempt PrefFile::TryOpen(const RowSink& sink, std::string* why) {
    int rc = sqlite3_open_v2(path_.c_str(), &db_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK) return Fail(rc, why);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, static_cast<int>(busyTimeout_.count()));

    bool empty = false;
    if (Attempt a = CheckSchema(&empty, why); a != Attempt::Ok) return a;

    // See the note at the top of this file for why WAL and FULL.
    {
        Statement mode;
        rc = sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &mode.st, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(mode.st);
        if (rc != SQLITE_ROW) return Fail(rc, why);
    }
    rc = sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return Fail(rc, why);
    if (empty) {
        rc = sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return Fail(rc, why);
    }
    if (sink) {
        if (Attempt a = Load(sink, why); a != Attempt::Ok) return a;
    }
    rc = sqlite3_prepare_v2(db_,
                            "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                            "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                            -1, &upsert_, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &erase_, nullptr);
    if (rc != SQLITE_OK) return Fail(rc, why);
    return Attempt::Ok;
}

PrefFile::Attempt PrefFile::CheckSchema(bool* empty, std::string* why) {
    // The first read of the file: garbage, a truncated header or another process's lock show
    // here. Our own SQL is fixed, so a plain error here ("unsupported file format") is the file's,
    // and so is a value too big to read (the store writes none: a damaged record claims one).
    auto Fail = [this, why](int rc) {
        const Attempt a = PrefFile::Fail(rc, why);
        return (rc & 0xff) == SQLITE_ERROR || (rc & 0xff) == SQLITE_TOOBIG ? Attempt::Unreadable : a;
    };
    // Exactly the store's objects and nothing else. Triggers run on our own writes, a
    // collation or another key changes which row a key finds, and any other object is
    // somebody else's: such a file is not ours to write into.
    Statement list;
    int rc = sqlite3_prepare_v2(db_, "SELECT type, name, tbl_name, sql FROM sqlite_master", -1, &list.st, nullptr);
    bool hasPrefs = false, hasKeyIndex = false;
    std::string foreign;
    if (rc == SQLITE_OK)
        while ((rc = sqlite3_step(list.st)) == SQLITE_ROW) {
            const std::string type = ColumnText(list.st, 0), name = ColumnText(list.st, 1);
            const std::string table = ColumnText(list.st, 2);
            const bool noSql = sqlite3_column_type(list.st, 3) == SQLITE_NULL;
            if (type == "table" && name == "prefs" && !noSql && ColumnText(list.st, 3) == kSchema)
                hasPrefs = true;
            else if (type == "index" && name == "sqlite_autoindex_prefs_1" && table == "prefs" && noSql)
                hasKeyIndex = true;
            else if (foreign.empty())
                foreign = type == "table" && name == "prefs"
                              ? "its prefs table has another schema"
                              : "it holds " + Printable(type) + " \"" + Printable(name) + "\", which is not the store's";
        }
    if (rc != SQLITE_DONE) return Fail(rc);
    *empty = !hasPrefs && !hasKeyIndex && foreign.empty();
    if (*empty) return Attempt::Ok;
    if (foreign.empty() && !(hasPrefs && hasKeyIndex)) foreign = "its prefs table has another schema";
    if (!foreign.empty()) {
        *why = foreign;
        return Attempt::Unreadable;
    }

    // A truncated or damaged file can still have a sound first page. The full check, not the
    // quick one: a key index that misses rows reads fine and fails only the first commit (the
    // store holds a few hundred rows, so it costs nothing). It lists every problem it finds
    // (dozens for one lost page): the first one and a count say enough.
    Statement check;
    rc = sqlite3_prepare_v2(db_, "PRAGMA integrity_check", -1, &check.st, nullptr);
    std::string first;
    size_t problems = 0;
    if (rc == SQLITE_OK)
        while ((rc = sqlite3_step(check.st)) == SQLITE_ROW) {
            // A row may hold several lines, headed by "*** in database main ***".
            const std::string text = ColumnText(check.st, 0);
            for (size_t at = 0; at <= text.size();) {
                size_t end = text.find('\n', at);
                if (end == std::string::npos) end = text.size();
                const std::string line = text.substr(at, end - at);
                at = end + 1;
                if (line.empty() || line == "ok" || line.rfind("***", 0) == 0) continue;
                if (problems++ == 0) first = line;
            }
        }
    if (rc != SQLITE_DONE) return Fail(rc);
    if (problems > 0) {
        *why = "it is damaged: " + first;
        if (problems > 1) *why += " (and " + std::to_string(problems - 1) + " more problem(s))";
        return Attempt::Unreadable;
    }
    return Attempt::Ok;
}

PrefFile::Attempt PrefFile::Load(const RowSink& sink, std::string* why) {
    Statement rows;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs", -1, &rows.st, nullptr);
    size_t skipped = 0;
    if (rc == SQLITE_OK)
        while ((rc = sqlite3_step(rows.st)) == SQLITE_ROW) {
            if (sqlite3_column_type(rows.st, 0) != SQLITE_TEXT) {
                ++skipped;
                continue;
            }
            PrefValue value;
            if (!DecodeValue(ColumnText(rows.st, 1), rows.st, 2, &value)) {
                ++skipped;  // unknown kind or a value of another type: reads as the default
                continue;
            }
            sink(ColumnText(rows.st, 0), std::move(value));
        }
    if (rc != SQLITE_DONE) {
        // A row too big to read is a damaged record, as in the schema check.
        const Attempt a = Fail(rc, why);
        return (rc & 0xff) == SQLITE_TOOBIG ? Attempt::Unreadable : a;
    }
    if (skipped)
        Log::Info("prefs: ignored " + std::to_string(skipped) + " row(s) of " + path_ +
                  " that are not a valid value");
    return Attempt::Ok;
}

bool PrefFile::MoveAside(std::string* movedTo, std::string* why) {
    namespace fs = std::filesystem;
    const std::string base = path_ + ".unreadable-" + UtcStamp();
    std::string target = base;
    std::error_code ec;
    for (int n = 1; fs::exists(target, ec) || fs::exists(target + "-wal", ec); ++n)
        target = base + "-" + std::to_string(n);
    fs::rename(path_, target, ec);
    if (ec) {
        *why = ec.message();
        return false;
    }
    // Side files go with it: a stale WAL next to a fresh file would be replayed into it.
    for (const char* side : kSideFiles) {
        if (!fs::exists(path_ + side, ec)) continue;
        fs::rename(path_ + side, target + side, ec);
        if (ec) Log::Error("prefs: could not move " + path_ + side + " aside: " + ec.message());
    }
    *movedTo = target;
    return true;
}

bool PrefFile::Write(const PrefBatch& batch, std::string* error) {
    if (!db_ && Open(nullptr) != Status::Ready) {
        *error = lastError_;
        return false;
    }
    lastRefusal_ = WriteRefusal::None;
    std::string err;
    if (!Exec("BEGIN IMMEDIATE", &err)) {
        *error = err;
        return false;
    }
    auto fail = [&](int rc) {
        Fail(rc, error);
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    };
    if (batch.clearAll) {
        const int rc = sqlite3_exec(db_, "DELETE FROM prefs", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
    }
    for (const auto& [key, value] : batch.changes) {
        sqlite3_stmt* st = value ? upsert_ : erase_;
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (value) {
            const std::string_view kind = KindName(KindOf(*value));
            sqlite3_bind_text(st, 2, kind.data(), static_cast<int>(kind.size()), SQLITE_STATIC);
            if (const auto* i = std::get_if<int32_t>(&*value)) {
                sqlite3_bind_int(st, 3, *i);
            } else if (const auto* f = std::get_if<float>(&*value)) {
                // SQLite turns a NaN real into NULL, which the schema refuses.
                if (std::isnan(*f))
                    sqlite3_bind_text(st, 3, "nan", 3, SQLITE_STATIC);
                else
                    sqlite3_bind_double(st, 3, static_cast<double>(*f));
            } else {
                const auto& s = std::get<std::string>(*value);
                sqlite3_bind_text(st, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
            }
        }
        const int rc = sqlite3_step(st);
        sqlite3_reset(st);
        if (rc != SQLITE_DONE) return fail(rc);
    }
    const int rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    return true;
}

}  // namespace engine
