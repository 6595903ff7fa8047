// A prefs.sqlite3 that is not this store, and a disk that will not take writes.
#include <gtest/gtest.h>

#include <thread>

#include "PrefsTestFile.h"
#include "engine/prefs/PrefStore.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using engine::PrefStore;
using prefs_test::Db;
using testing_support::LogCapture;
using testing_support::TempDir;

namespace {
PrefStore::Options Quick() {
    PrefStore::Options o;
    o.backgroundWriter = false;
    o.busyTimeout = std::chrono::milliseconds(50);
    return o;
}

// Checks the unreadable file went aside intact, an error said so, and a fresh store works.
void ExpectMovedAsideAndFresh(const TempDir& dir, const std::string& original, const LogCapture& log,
                              PrefStore& store) {
    const auto aside = prefs_test::MovedAside(dir.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(prefs_test::ReadBytes(aside[0]), original);
    const std::string name = aside[0].filename().string();
    // prefs.sqlite3.unreadable-YYYYMMDDTHHMMSSZ
    EXPECT_EQ(name.size(), std::string("prefs.sqlite3.unreadable-").size() + 16) << name;
    EXPECT_EQ(name.back(), 'Z');
    EXPECT_TRUE(log.HasErrorContaining("moved it to")) << (log.errors.empty() ? "" : log.errors[0]);
    EXPECT_EQ(log.errors.size(), 1u);
    // One damaged file, one line: the first problem and a count, not the checker's whole list.
    for (const auto& e : log.errors) {
        EXPECT_EQ(e.find('\n'), std::string::npos) << e;
        EXPECT_EQ(e.find("***"), std::string::npos) << e;
        EXPECT_LT(e.size(), 600u) << e;
    }

    EXPECT_EQ(store.size(), 0u);
    EXPECT_EQ(store.GetInt("PlayerLocalMoney", 500), 500);
    store.Set("PlayerLocalMoney", int32_t{600});
    ASSERT_TRUE(store.Flush());
    Db db((dir.path() / "prefs.sqlite3").string());
    EXPECT_EQ(db.Value("PlayerLocalMoney"), "600");
    EXPECT_EQ(db.Text("PRAGMA integrity_check"), "ok");
}

std::string StoreSql(int rows) {
    std::string sql =
        "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL CHECK(kind IN "
        "('int','float','string')), value NOT NULL);";
    sql += "BEGIN;";  // one commit, not one sync per row
    for (int i = 0; i < rows; ++i)
        sql += "INSERT INTO prefs VALUES('key" + std::to_string(i) + "','string','" + std::string(100, 'v') + "');";
    return sql + "COMMIT;";
}

std::string MakeDbBytes(const TempDir& dir, const std::string& sql) {
    const fs::path path = dir.path() / "made.sqlite3";
    {
        Db db(path.string());
        EXPECT_TRUE(db.Exec(sql));
    }
    return prefs_test::ReadBytes(path);
}
}  // namespace

TEST(PrefRecovery, UnreadableFilesAreMovedAsideAndTheStoreStartsWithDefaults) {
    struct Case {
        const char* what;
        std::function<std::string(const TempDir&)> bytes;
    };
    const Case cases[] = {
        {"garbage", [](const TempDir&) { return std::string(5000, '\x5a') + "not a database"; }},
        {"a text file", [](const TempDir&) { return std::string("PlayerLocalMoney=99999\n"); }},
        {"another table only",
         [](const TempDir& d) { return MakeDbBytes(d, "CREATE TABLE scores(name TEXT, points INT)"); }},
        {"a prefs table of another shape",
         [](const TempDir& d) {
             return MakeDbBytes(d, "CREATE TABLE prefs(k TEXT, v TEXT); INSERT INTO prefs VALUES('a','b')");
         }},
        {"a prefs table missing a column",
         [](const TempDir& d) {
             return MakeDbBytes(d, "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)");
         }},
        {"a truncated store",
         [](const TempDir& d) {
             const std::string full = MakeDbBytes(d, StoreSql(400));
             return full.substr(0, full.size() / 2);
         }},
        // Its checker reports several problems, in one multi-line row.
        {"a store missing most of its last page",
         [](const TempDir& d) {
             const std::string full = MakeDbBytes(d, StoreSql(400));
             return full.substr(0, full.size() - 4000);
         }},
        // SQLite refuses it with a plain error, not as a damaged file.
        {"a store of a schema format from the future",
         [](const TempDir& d) {
             std::string bytes = MakeDbBytes(d, StoreSql(1));
             bytes[47] = 9;  // the header's schema format number (1 to 4 are known)
             return bytes;
         }},
        // Found by fuzzing: reads fine, passes the quick check, and fails every commit.
        {"a store whose key index misses a row",
         [](const TempDir&) {
             return prefs_test::ReadBytes(std::string(COACHWAY_ASSET_DIR) +
                                          "/../fuzz/corpus/pref_file/index_missing_rows");
         }},
        // Found by fuzzing: a damaged record claims a value larger than SQLite will read, so
        // the file opens but cannot be loaded or written.
        {"a store whose row claims a value too big to read",
         [](const TempDir&) {
             return prefs_test::ReadBytes(std::string(COACHWAY_ASSET_DIR) + "/../fuzz/corpus/pref_file/row_too_big");
         }},
        // Objects the store does not have: triggers run on the store's own writes, a collation
        // makes a key find another key's row, anything else is somebody else's.
        {"a store with a trigger that zeroes the wallet",
         [](const TempDir& d) {
             return MakeDbBytes(d, StoreSql(1) +
                                       "CREATE TRIGGER zero AFTER UPDATE ON prefs BEGIN UPDATE prefs SET value = 0 "
                                       "WHERE key = 'PlayerLocalMoney'; END");
         }},
        {"a store with a trigger that deletes rows",
         [](const TempDir& d) {
             return MakeDbBytes(d, StoreSql(1) + "CREATE TRIGGER wipe AFTER INSERT ON prefs BEGIN DELETE FROM prefs; END");
         }},
        {"a store whose keys compare without case",
         [](const TempDir& d) {
             std::string sql = StoreSql(0);
             sql.replace(sql.find("PRIMARY KEY"), 11, "PRIMARY KEY COLLATE NOCASE");
             return MakeDbBytes(d, sql + "INSERT INTO prefs VALUES('playerlocalmoney','int',500)");
         }},
        {"a store with another table beside it",
         [](const TempDir& d) { return MakeDbBytes(d, StoreSql(1) + "CREATE TABLE scores(n)"); }},
        {"a store with an index of its own",
         [](const TempDir& d) { return MakeDbBytes(d, StoreSql(1) + "CREATE INDEX byKind ON prefs(kind)"); }},
        {"a store with a view",
         [](const TempDir& d) { return MakeDbBytes(d, StoreSql(1) + "CREATE VIEW v AS SELECT key FROM prefs"); }},
        {"a view and nothing else",
         [](const TempDir& d) { return MakeDbBytes(d, "CREATE VIEW v AS SELECT 1"); }},
        // SQLite reads a file shorter than its header as an empty database.
        {"a one-byte file", [](const TempDir&) { return std::string("x"); }},
        {"a 511-byte file", [](const TempDir&) { return std::string(511, '\0'); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string original = c.bytes(dir);
        fs::remove(dir.path() / "made.sqlite3");
        prefs_test::WriteBytes(dir.path() / "prefs.sqlite3", original);
        LogCapture log;
        PrefStore store((dir.path() / "prefs.sqlite3").string(), Quick());
        ExpectMovedAsideAndFresh(dir, original, log, store);
    }
}

// A lock is not damage: the holder's file and journal stay where they are, and what we change
// meanwhile is written back once the lock is gone, next to the holder's own commit.
TEST(PrefRecovery, ALockedStoreIsNeitherMovedNorWrittenUntilTheLockGoes) {
    struct Case {
        const char* what;
        const char* holderSql;  // run on a rollback-journal copy of a store holding 777
        std::optional<int> readWhileLocked;
    };
    const Case cases[] = {
        // Another program is mid-transaction: the file can be read, not written.
        {"a writer with a live journal", "BEGIN IMMEDIATE; UPDATE prefs SET value = 888 WHERE key = 'PlayerLocalMoney'",
         777},
        // An exclusive lock keeps out readers too: defaults in memory, files untouched.
        {"an exclusive lock", "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE prefs SET value = 888 WHERE key = 'PlayerLocalMoney'",
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = (dir.path() / "prefs.sqlite3").string();
        {
            Db made(path);
            ASSERT_TRUE(made.Exec(StoreSql(0) + "INSERT INTO prefs VALUES('PlayerLocalMoney','int',777)"));
        }
        const std::string before = prefs_test::ReadBytes(path);
        auto holder = std::make_unique<Db>(path);
        ASSERT_TRUE(holder->Exec(c.holderSql));
        LogCapture log;
        PrefStore store(path, Quick());
        EXPECT_TRUE(prefs_test::MovedAside(dir.path()).empty());
        EXPECT_TRUE(fs::exists(path + "-journal"));  // the holder's journal is where it left it
        EXPECT_EQ(prefs_test::ReadBytes(path), before);
        EXPECT_EQ(store.GetInt("PlayerLocalMoney", 500), c.readWhileLocked.value_or(500));
        EXPECT_TRUE(log.HasErrorContaining("locked by another program")) << (log.errors.empty() ? "" : log.errors[0]);
        EXPECT_EQ(store.writeState().refusal, engine::WriteRefusal::Locked);

        store.Set("MapId", int32_t{2});
        EXPECT_FALSE(store.Flush());
        EXPECT_EQ(store.writeState().unsaved, 1u);
        ASSERT_TRUE(holder->Exec("COMMIT"));
        holder.reset();
        EXPECT_TRUE(store.Flush());
        EXPECT_EQ(store.writeState().refusal, engine::WriteRefusal::None);
        Db db(path);
        EXPECT_EQ(db.Value("MapId"), "2");
        EXPECT_EQ(db.Value("PlayerLocalMoney"), "888");  // the holder's commit survived
        EXPECT_EQ(db.Text("PRAGMA integrity_check"), "ok");
    }
}

// A WAL beside a file that is not ours is not ours either: SQLite would checkpoint it into the
// file on close, so the file that goes aside would no longer be the one we found.
TEST(PrefRecovery, AStrayWalIsNotMergedIntoTheFileMovedAside) {
    TempDir dir;
    const fs::path store = dir.path() / "prefs.sqlite3";
    {
        PrefStore first(store.string(), Quick());
        first.Set("PlayerLocalMoney", int32_t{777});
        ASSERT_TRUE(first.Flush());
    }  // closed cleanly: no WAL left
    ASSERT_FALSE(fs::exists(store.string() + "-wal"));
    const std::string playerFile = prefs_test::ReadBytes(store);
    // Another database's uncheckpointed WAL, copied while its writer still has it open.
    const fs::path other = dir.path() / "other.sqlite3";
    std::string strayWal;
    {
        Db db(other.string());
        ASSERT_TRUE(db.Exec("PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; CREATE TABLE scores(n); "
                            "INSERT INTO scores VALUES(1),(2),(3)"));
        strayWal = prefs_test::ReadBytes(other.string() + "-wal");
    }
    ASSERT_GT(strayWal.size(), 32u);
    prefs_test::WriteBytes(store.string() + "-wal", strayWal);

    LogCapture log;
    PrefStore reopened(store.string(), Quick());
    const auto aside = prefs_test::MovedAside(dir.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(prefs_test::ReadBytes(aside[0]), playerFile);  // the player's pages, untouched
    EXPECT_EQ(prefs_test::ReadBytes(aside[0].string() + "-wal"), strayWal);
    EXPECT_FALSE(fs::exists(aside[0].string() + "-shm"));  // only what was found goes aside
    EXPECT_EQ(reopened.GetInt("PlayerLocalMoney", 500), 500);
    reopened.Set("MapId", int32_t{1});
    EXPECT_TRUE(reopened.Flush());
}

namespace {
// The rollback journal of a transaction in progress on `db` (rows of `table` updated), as a
// crash would leave it: its header counts every page it holds, so all are played back.
std::string JournalOfAnUpdate(const fs::path& db, const std::string& setUpSql, const std::string& updateSql) {
    Db writer(db.string());
    EXPECT_TRUE(writer.Exec("PRAGMA journal_mode=DELETE; PRAGMA synchronous=OFF;" + setUpSql));
    EXPECT_TRUE(writer.Exec("BEGIN;" + updateSql));
    const std::string journal = prefs_test::ReadBytes(db.string() + "-journal");
    EXPECT_TRUE(writer.Exec("ROLLBACK"));
    return journal;
}
}  // namespace

// A hot journal of another database beside the store would be played back into it by the
// first read: it goes aside as found, and the player's file is read untouched.
TEST(PrefRecovery, AHotJournalOfAnotherDatabaseIsNotPlayedBackIntoTheStore) {
    TempDir dir;
    const fs::path store = dir.path() / "prefs.sqlite3";
    {
        PrefStore first(store.string(), Quick());
        for (int i = 0; i < 60; ++i) first.Set("key" + std::to_string(i), std::string(100, 'v'));
        first.Set("PlayerLocalMoney", int32_t{777});
        ASSERT_TRUE(first.Flush());
    }
    const std::string playerFile = prefs_test::ReadBytes(store);
    const std::string journal = JournalOfAnUpdate(
        dir.path() / "other.sqlite3",
        "CREATE TABLE scores(n, pad); WITH RECURSIVE i(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM i WHERE x < 80) "
        "INSERT INTO scores SELECT x, hex(randomblob(100)) FROM i;",
        "UPDATE scores SET n = n + 1");
    ASSERT_GT(journal.size(), 4096u);
    prefs_test::WriteBytes(store.string() + "-journal", journal);

    LogCapture log;
    PrefStore reopened(store.string(), Quick());
    EXPECT_EQ(reopened.GetInt("PlayerLocalMoney", 500), 777);
    EXPECT_TRUE(prefs_test::MovedAside(dir.path()).empty());
    EXPECT_TRUE(prefs_test::ReadBytes(store) == playerFile);  // not a page of the other's in it
    EXPECT_FALSE(fs::exists(store.string() + "-journal"));
    std::vector<fs::path> journals;
    for (const auto& e : fs::directory_iterator(dir.path()))
        if (e.path().filename().string().rfind("prefs.sqlite3-journal.unreadable-", 0) == 0) journals.push_back(e.path());
    ASSERT_EQ(journals.size(), 1u);
    EXPECT_TRUE(prefs_test::ReadBytes(journals[0]) == journal);
    EXPECT_EQ(log.errors.size(), 1u);
    EXPECT_TRUE(log.HasErrorContaining("not its own")) << (log.errors.empty() ? "" : log.errors[0]);
    for (const auto& e : fs::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().filename().string().find("check"), std::string::npos) << e.path();  // no copies left
    reopened.Set("MapId", int32_t{2});
    EXPECT_TRUE(reopened.Flush());
}

// The file's own hot journal (a rollback-mode store whose writer died mid-commit) is still
// played back: the value before the interrupted transaction is what is read.
TEST(PrefRecovery, TheStoresOwnHotJournalIsPlayedBack) {
    TempDir dir;
    const fs::path store = dir.path() / "prefs.sqlite3";
    const std::string journal = JournalOfAnUpdate(
        store, StoreSql(30) + "INSERT INTO prefs VALUES('PlayerLocalMoney','int',777);",
        "UPDATE prefs SET value = 888 WHERE key = 'PlayerLocalMoney'; UPDATE prefs SET value = 'w' WHERE key = 'key3'");
    ASSERT_GT(journal.size(), 512u);
    {
        Db writer(store.string());  // the commit reached the file; the journal was not yet gone
        ASSERT_TRUE(writer.Exec("UPDATE prefs SET value = 888 WHERE key = 'PlayerLocalMoney'; "
                                "UPDATE prefs SET value = 'w' WHERE key = 'key3'"));
    }
    prefs_test::WriteBytes(store.string() + "-journal", journal);
    LogCapture log;
    PrefStore reopened(store.string(), Quick());
    EXPECT_TRUE(log.errors.empty()) << log.errors[0];
    EXPECT_EQ(reopened.GetInt("PlayerLocalMoney", 500), 777);
    EXPECT_EQ(reopened.GetString("key3", ""), std::string(100, 'v'));
    EXPECT_TRUE(prefs_test::MovedAside(dir.path()).empty());
}

TEST(PrefRecovery, AnEmptyFileIsAFreshStoreNotAnUnreadableOne) {
    TempDir dir;
    prefs_test::WriteBytes(dir.path() / "prefs.sqlite3", "");
    LogCapture log;
    PrefStore store((dir.path() / "prefs.sqlite3").string(), Quick());
    EXPECT_TRUE(prefs_test::MovedAside(dir.path()).empty());
    EXPECT_TRUE(log.errors.empty());
    store.Set("a", int32_t{1});
    EXPECT_TRUE(store.Flush());
}

// Root ignores file modes, so the refusal comes from a path the file cannot be created at.
TEST(PrefRecovery, ADiskThatRefusesWritesLogsOnceKeepsEverythingAndCatchesUpLater) {
    TempDir dir;
    const fs::path blocker = dir.path() / "data";
    prefs_test::WriteBytes(blocker, "a file where the data folder should be");
    const std::string path = (blocker / "prefs.sqlite3").string();
    LogCapture log;
    PrefStore::Options o;
    o.batchDelay = std::chrono::milliseconds(5);
    o.retryInterval = std::chrono::milliseconds(20);
    PrefStore store(path, o);
    for (int i = 0; i < 5; ++i) {
        store.Set("PlayerLocalMoney", int32_t{100 + i});
        store.Set("round" + std::to_string(i), int32_t{i});
        EXPECT_FALSE(store.Flush());
        std::this_thread::sleep_for(std::chrono::milliseconds(30));  // let the writer retry too
    }
    EXPECT_EQ(log.errors.size(), 1u);
    EXPECT_EQ(store.GetInt("PlayerLocalMoney", 0), 104);  // memory goes on

    fs::remove(blocker);
    fs::create_directory(blocker);
    // The writer's own retry gets there without a flush.
    std::optional<std::string> seen;
    // A generous deadline: a loaded CI machine can hold the writer thread back for seconds.
    for (int i = 0; i < 3000 && !seen; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        Db db(path, SQLITE_OPEN_READONLY);
        if (db.ok()) seen = db.Value("round4");
    }
    EXPECT_EQ(seen, "4");
    EXPECT_TRUE(store.Flush());
    EXPECT_TRUE(log.HasErrorContaining("cannot"));
    EXPECT_EQ(log.errors.size(), 1u);

    Db db(path);
    EXPECT_EQ(db.Value("PlayerLocalMoney"), "104");
    for (int i = 0; i < 5; ++i) EXPECT_EQ(db.Value("round" + std::to_string(i)), std::to_string(i));
}

TEST(PrefRecovery, AStoreThatCannotBeReadForLackOfRightsIsNeverMovedAside) {
    TempDir dir;
    const std::string path = (dir.path() / "prefs.sqlite3").string();
    {
        PrefStore first(path, Quick());
        first.Set("PlayerLocalMoney", int32_t{777});
        ASSERT_TRUE(first.Flush());
        Db keepWal(path);  // a second connection keeps the WAL alive when the store closes
        ASSERT_TRUE(keepWal.Exec("PRAGMA wal_autocheckpoint=0"));
    }
    // Something occupies the WAL's name: the file cannot be opened, but it is not damaged.
    fs::remove(dir.path() / "prefs.sqlite3-wal");
    fs::remove(dir.path() / "prefs.sqlite3-shm");
    fs::create_directory(dir.path() / "prefs.sqlite3-wal");
    {
        LogCapture log;
        PrefStore blocked(path, Quick());
        EXPECT_TRUE(prefs_test::MovedAside(dir.path()).empty());
        EXPECT_EQ(log.errors.size(), 1u);
        EXPECT_EQ(blocked.GetInt("PlayerLocalMoney", 500), 500);
        blocked.Set("MapId", int32_t{3});
        EXPECT_FALSE(blocked.Flush());
        EXPECT_EQ(log.errors.size(), 1u);
    }
    fs::remove(dir.path() / "prefs.sqlite3-wal");
    PrefStore again(path, Quick());
    EXPECT_EQ(again.GetInt("PlayerLocalMoney", 0), 777);
}

// Closing gives the disk its last chance and then says what it could not keep and why.
TEST(PrefRecovery, ClosingARefusingStoreSaysHowManyValuesWereNotKeptAndWhy) {
    TempDir dir;
    const fs::path blocker = dir.path() / "data";
    prefs_test::WriteBytes(blocker, "a file where the data folder should be");
    LogCapture log;
    PrefStore store((blocker / "prefs.sqlite3").string(), Quick());
    EXPECT_EQ(store.writeState().refusal, engine::WriteRefusal::NotAFile);
    store.Set("PlayerLocalMoney", int32_t{900});
    store.Set("MapId", int32_t{4});
    store.Set("MapId", int32_t{5});  // one value, changed twice
    EXPECT_FALSE(store.Flush());
    EXPECT_EQ(store.writeState().unsaved, 2u);
    const auto started = std::chrono::steady_clock::now();
    const PrefStore::CloseResult closed = store.Close(std::chrono::milliseconds(300));
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(300));  // it kept trying
    EXPECT_FALSE(closed.kept);
    EXPECT_EQ(closed.notKept, 2u);
    EXPECT_EQ(closed.refusal, engine::WriteRefusal::NotAFile);
    EXPECT_EQ(closed.path, (blocker / "prefs.sqlite3").string());
    EXPECT_EQ(engine::RefusalText(closed.refusal), "not a file");

    TempDir fine;
    PrefStore ok((fine.path() / "prefs.sqlite3").string(), Quick());
    ok.Set("MapId", int32_t{1});
    const PrefStore::CloseResult kept = ok.Close(std::chrono::milliseconds(300));
    EXPECT_TRUE(kept.kept);
    EXPECT_EQ(kept.notKept, 0u);
    EXPECT_EQ(kept.refusal, engine::WriteRefusal::None);
}

// A lock taken after the store opened refuses commits with one line, not one per retry, and
// the next commit after it goes through.
TEST(PrefRecovery, ALockTakenLaterRefusesCommitsUntilItGoes) {
    TempDir dir;
    const std::string path = (dir.path() / "prefs.sqlite3").string();
    LogCapture log;
    PrefStore store(path, Quick());
    store.Set("a", int32_t{1});
    ASSERT_TRUE(store.Flush());
    auto holder = std::make_unique<Db>(path);
    ASSERT_TRUE(holder->Exec("BEGIN IMMEDIATE"));
    for (int i = 0; i < 3; ++i) {
        store.Set("a", int32_t{2 + i});
        EXPECT_FALSE(store.Flush());
    }
    EXPECT_EQ(log.errors.size(), 1u);
    EXPECT_TRUE(log.HasErrorContaining("locked by another program"));
    holder.reset();
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(store.writeState().refusal, engine::WriteRefusal::None);
}

// A link in the data folder is never followed out of it: nothing is created, read or written
// where it points, the link stays, and values are kept in memory. A link within the folder
// is followed as before.
TEST(PrefRecovery, ALinkOutOfTheDataFolderIsNotFollowed) {
    TempDir elsewhere;
    const fs::path outsideStore = elsewhere.path() / "theirs.sqlite3";
    {
        Db db(outsideStore.string());
        ASSERT_TRUE(db.Exec(StoreSql(0) + "INSERT INTO prefs VALUES('PlayerLocalMoney','int',9000)"));
    }
    const std::string outsideBytes = prefs_test::ReadBytes(outsideStore);
    struct Case {
        const char* what;
        const char* name;  // the link in the data folder
        fs::path to;
    };
    const Case cases[] = {
        {"a dangling link", "prefs.sqlite3", elsewhere.path() / "made-here.sqlite3"},
        {"a dangling relative link", "prefs.sqlite3", "../made-here-too.sqlite3"},
        {"a link to another store", "prefs.sqlite3", outsideStore},
        {"a WAL that is a link", "prefs.sqlite3-wal", elsewhere.path() / "made-here.sqlite3-wal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const fs::path data = dir.path() / "data";
        fs::create_directory(data);
        fs::create_symlink(c.to, data / c.name);
        {
            LogCapture log;
            PrefStore store((data / "prefs.sqlite3").string(), Quick());
            EXPECT_EQ(store.GetInt("PlayerLocalMoney", 500), 500);
            EXPECT_TRUE(log.HasErrorContaining("out of the data folder")) << (log.errors.empty() ? "" : log.errors[0]);
            EXPECT_EQ(store.writeState().refusal, engine::WriteRefusal::NotAFile);
            store.Set("PlayerLocalMoney", int32_t{1234});
            EXPECT_FALSE(store.Flush());
            EXPECT_EQ(store.GetInt("PlayerLocalMoney", 500), 1234);
        }
        EXPECT_TRUE(fs::is_symlink(data / c.name));
        EXPECT_FALSE(fs::exists(elsewhere.path() / "made-here.sqlite3"));
        EXPECT_FALSE(fs::exists(elsewhere.path() / "made-here.sqlite3-wal"));
        EXPECT_FALSE(fs::exists(dir.path() / "made-here-too.sqlite3"));
        EXPECT_TRUE(prefs_test::ReadBytes(outsideStore) == outsideBytes);
        EXPECT_FALSE(fs::exists(outsideStore.string() + "-wal"));
    }

    TempDir dir;
    fs::create_directory(dir.path() / "kept");
    fs::create_symlink("kept/real.sqlite3", dir.path() / "prefs.sqlite3");
    {
        LogCapture log;
        PrefStore store((dir.path() / "prefs.sqlite3").string(), Quick());
        EXPECT_TRUE(log.errors.empty()) << log.errors[0];
        store.Set("PlayerLocalMoney", int32_t{77});
        EXPECT_TRUE(store.Flush());
    }
    Db db((dir.path() / "kept" / "real.sqlite3").string());
    EXPECT_EQ(db.Value("PlayerLocalMoney"), "77");
}
