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

    EXPECT_EQ(store.size(), 0u);
    EXPECT_EQ(store.GetInt("PlayerLocalMoney", 500), 500);
    store.Set("PlayerLocalMoney", int32_t{600});
    ASSERT_TRUE(store.Flush());
    Db db((dir.path() / "prefs.sqlite3").string());
    EXPECT_EQ(db.Value("PlayerLocalMoney"), "600");
    EXPECT_EQ(db.Text("PRAGMA integrity_check"), "ok");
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
             std::string sql =
                 "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL CHECK(kind IN "
                 "('int','float','string')), value NOT NULL);";
             for (int i = 0; i < 400; ++i)
                 sql += "INSERT INTO prefs VALUES('key" + std::to_string(i) + "','string','" +
                        std::string(100, 'v') + "');";
             const std::string full = MakeDbBytes(d, sql);
             return full.substr(0, full.size() / 2);
         }},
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

TEST(PrefRecovery, AFileLockedByAnotherProgramIsMovedAsideToo) {
    TempDir dir;
    const std::string path = (dir.path() / "prefs.sqlite3").string();
    Db holder(path);
    ASSERT_TRUE(
        holder.Exec("PRAGMA locking_mode=EXCLUSIVE; CREATE TABLE other(x); INSERT INTO other VALUES(1);"));
    LogCapture log;
    PrefStore store(path, Quick());
    const auto aside = prefs_test::MovedAside(dir.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(log.HasErrorContaining("moved it to"));
    store.Set("MapId", int32_t{2});
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(store.GetInt("MapId", 0), 2);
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
