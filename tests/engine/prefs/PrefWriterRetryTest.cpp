// The background writer keeps retrying a batch that a flush on the main thread had taken out
// and handed back refused, even when no further change arrives to wake it.
#include <gtest/gtest.h>

#include <thread>

#include "PrefsTestFile.h"
#include "engine/prefs/PrefStore.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using engine::PrefStore;
using prefs_test::Db;
using testing_support::LogCapture;
using testing_support::TempDir;

TEST(PrefWriterRetry, ABatchAFlushHandsBackRefusedIsRetriedWithoutAnotherChange) {
    TempDir dir;
    const std::string path = (dir.path() / "prefs.sqlite3").string();
    LogCapture log;
    PrefStore::Options o;
    o.batchDelay = std::chrono::milliseconds(20);
    o.retryInterval = std::chrono::milliseconds(20);
    o.busyTimeout = std::chrono::milliseconds(300);
    PrefStore store(path, o);
    ASSERT_TRUE(store.Flush());  // the file exists and is open

    // Another connection holds the write lock, so the flush below waits its busy timeout and
    // is refused; meanwhile the writer's batch delay passes and it finds nothing queued.
    Db other(path);
    ASSERT_TRUE(other.Exec("BEGIN IMMEDIATE"));
    store.Set("PlayerLocalMoney", int32_t{4321});
    EXPECT_FALSE(store.Flush());
    ASSERT_TRUE(other.Exec("ROLLBACK"));

    // No further change: the writer's own retry must still commit the value.
    std::optional<std::string> seen;
    for (int i = 0; i < 300 && seen != "4321"; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        seen = Db(path, SQLITE_OPEN_READONLY).Value("PlayerLocalMoney");
    }
    EXPECT_EQ(seen, "4321");
    EXPECT_EQ(log.errors.size(), 1u);
}
