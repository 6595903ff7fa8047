#include "engine/prefs/PrefFile.h"

#include <sqlite3.h>

#include <charconv>
#include <cmath>
#include <ctime>
#include <filesystem>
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

// A row's value in the kind its kind column names; nullopt when it does not fit that kind.
std::optional<PrefValue> DecodeValue(std::string_view kind, sqlite3_stmt* st, int col) {
    const int type = sqlite3_column_type(st, col);
    if (kind == "int") {
        if (type != SQLITE_INTEGER) return std::nullopt;
        const sqlite3_int64 v = sqlite3_column_int64(st, col);
        if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
        return PrefValue(static_cast<int32_t>(v));
    }
    if (kind == "float") {
        if (type == SQLITE_FLOAT || type == SQLITE_INTEGER)
            return PrefValue(static_cast<float>(sqlite3_column_double(st, col)));
        if (type == SQLITE_TEXT && ColumnText(st, col) == "nan") return PrefValue(std::nanf(""));
        return std::nullopt;
    }
    if (kind == "string") {
        if (type != SQLITE_TEXT) return std::nullopt;
        return PrefValue(ColumnText(st, col));
    }
    return std::nullopt;
}

struct Statement {
    sqlite3_stmt* st = nullptr;
    ~Statement() { sqlite3_finalize(st); }
};
}  // namespace

PrefFile::PrefFile(std::string path, std::chrono::milliseconds busyTimeout)
    : path_(std::move(path)), busyTimeout_(busyTimeout) {}

PrefFile::~PrefFile() {
    Close();
}

void PrefFile::Close() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(erase_);
    upsert_ = erase_ = nullptr;
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

std::string PrefFile::UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &utc);
    return buf;
}

PrefFile::Attempt PrefFile::Classify(int rc) const {
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_BUSY:  // held by someone else for longer than we wait: locked
        case SQLITE_LOCKED:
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
    if (error) *error = ErrorText(db_, rc);
    return false;
}

PrefFile::Status PrefFile::Open(const RowSink& sink) {
    Close();
    std::string why;
    Attempt a = TryOpen(sink, &why);
    if (a == Attempt::Unreadable) {
        Close();
        if (everOpened_) {
            // Values of this file may already be in memory: keep it and write nothing over it.
            lastError_ = path_ + " is no longer readable as the preference store: " + why;
            return Status::Refused;
        }
        std::string movedTo, moveWhy;
        if (!MoveAside(&movedTo, &moveWhy)) {
            lastError_ = path_ + " cannot be read as the preference store (" + why +
                         ") and could not be moved aside: " + moveWhy;
            return Status::Refused;
        }
        Log::Error("prefs: " + path_ + " cannot be read as the preference store (" + why + "); moved it to " +
                   movedTo + " and starting with defaults");
        a = TryOpen(nullptr, &why);
    }
    if (a != Attempt::Ok) {
        Close();
        lastError_ = "cannot open " + path_ + ": " + why;
        return Status::Refused;
    }
    everOpened_ = true;
    lastError_.clear();
    return Status::Ready;
}

PrefFile::Attempt PrefFile::TryOpen(const RowSink& sink, std::string* why) {
    int rc = sqlite3_open_v2(path_.c_str(), &db_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        *why = ErrorText(db_, rc);
        return Classify(rc);
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, static_cast<int>(busyTimeout_.count()));

    bool empty = false;
    if (Attempt a = CheckSchema(&empty, why); a != Attempt::Ok) return a;

    // See the note at the top of this file for why WAL and FULL.
    {
        Statement mode;
        rc = sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &mode.st, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(mode.st);
        if (rc != SQLITE_ROW) {
            *why = ErrorText(db_, rc);
            return Classify(rc);
        }
    }
    std::string err;
    if (!Exec("PRAGMA synchronous=FULL", &err)) {
        *why = err;
        return Attempt::Refused;
    }
    if (empty) {
        rc = sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            *why = ErrorText(db_, rc);
            return Classify(rc);
        }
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
    if (rc != SQLITE_OK) {
        *why = ErrorText(db_, rc);
        return Classify(rc);
    }
    return Attempt::Ok;
}

PrefFile::Attempt PrefFile::CheckSchema(bool* empty, std::string* why) {
    // The first read of the file: garbage, a truncated header or another process's lock show here.
    Statement list;
    int rc = sqlite3_prepare_v2(db_, "SELECT type, name FROM sqlite_master", -1, &list.st, nullptr);
    bool hasPrefs = false, hasOther = false;
    if (rc == SQLITE_OK)
        while ((rc = sqlite3_step(list.st)) == SQLITE_ROW) {
            const std::string type = ColumnText(list.st, 0), name = ColumnText(list.st, 1);
            if (type == "table" && name == "prefs")
                hasPrefs = true;
            else if (type == "table")
                hasOther = true;
        }
    if (rc != SQLITE_DONE) {
        *why = ErrorText(db_, rc);
        return Classify(rc);
    }
    *empty = !hasPrefs && !hasOther;
    if (*empty) return Attempt::Ok;
    if (!hasPrefs) {
        *why = "it holds other tables and no prefs table";
        return Attempt::Unreadable;
    }

    struct Column {
        const char* name;
        const char* type;
        int notNull, pk;
    };
    const Column expected[] = {{"key", "TEXT", 1, 1}, {"kind", "TEXT", 1, 0}, {"value", "", 1, 0}};
    Statement info;
    rc = sqlite3_prepare_v2(db_, "SELECT name, type, \"notnull\", pk FROM pragma_table_info('prefs')", -1,
                            &info.st, nullptr);
    size_t n = 0;
    bool same = true;
    if (rc == SQLITE_OK)
        while ((rc = sqlite3_step(info.st)) == SQLITE_ROW) {
            if (n < std::size(expected)) {
                const Column& c = expected[n];
                same = same && ColumnText(info.st, 0) == c.name &&
                       sqlite3_stricmp(ColumnText(info.st, 1).c_str(), c.type) == 0 &&
                       sqlite3_column_int(info.st, 2) == c.notNull &&
                       (sqlite3_column_int(info.st, 3) != 0) == (c.pk != 0);
            }
            ++n;
        }
    if (rc != SQLITE_DONE) {
        *why = ErrorText(db_, rc);
        return Classify(rc);
    }
    if (!same || n != std::size(expected)) {
        *why = "its prefs table has another schema";
        return Attempt::Unreadable;
    }

    // A truncated or damaged file can still have a sound first page.
    Statement check;
    rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check.st, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(check.st);
    if (rc != SQLITE_ROW) {
        *why = ErrorText(db_, rc);
        return Classify(rc);
    }
    if (const std::string result = ColumnText(check.st, 0); result != "ok") {
        *why = "it is damaged: " + result;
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
            auto value = DecodeValue(ColumnText(rows.st, 1), rows.st, 2);
            if (!value) {
                ++skipped;  // unknown kind or a value of another type: reads as the default
                continue;
            }
            sink(ColumnText(rows.st, 0), std::move(*value));
        }
    if (rc != SQLITE_DONE) {
        *why = ErrorText(db_, rc);
        return Classify(rc);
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
    std::string err;
    if (!Exec("BEGIN IMMEDIATE", &err)) {
        *error = err;
        return false;
    }
    auto fail = [&](int rc) {
        *error = ErrorText(db_, rc);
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
