// The preference store in memory and its write-back to prefs.sqlite3.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

#include "PrefsTestFile.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefFile.h"
#include "engine/prefs/PrefStore.h"
#include "engine/prefs/PrefsSystem.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using engine::PrefStore;
using prefs_test::Db;
using testing_support::LogCapture;
using testing_support::TempDir;

namespace {
// With the writer thread off, a change reaches the file through Flush, a Pump that is due, or
// closing the store. Tests that inspect the file between two steps need this, or a background
// commit could land in between.
PrefStore::Options FlushOnly() {
    PrefStore::Options o;
    o.backgroundWriter = false;
    return o;
}
std::string FileIn(const TempDir& dir) {
    return (dir.path() / "prefs.sqlite3").string();
}
}  // namespace

TEST(PrefStore, AbsentKeysReadTheirDefaultAndAreNotCreated) {
    PrefStore store;
    EXPECT_EQ(store.GetInt("PlayerLocalMoney", 500), 500);
    EXPECT_EQ(store.GetFloat("MusicVolume", 1.0f), 1.0f);
    EXPECT_EQ(store.GetString("PlayerName", "Driver"), "Driver");
    // Checked after the reads on purpose: a getter that stored its default on a miss would make
    // the key exist here.
    EXPECT_FALSE(store.HasKey("PlayerLocalMoney"));
    EXPECT_FALSE(store.HasKey("MusicVolume"));
    EXPECT_EQ(store.size(), 0u);
}

TEST(PrefStore, KeysAreExactAndCaseSensitive) {
    PrefStore store;
    store.Set("tcp", int32_t{1});
    EXPECT_EQ(store.GetInt("tcp", 0), 1);
    // Near misses by case, trailing space, leading space, a shorter prefix and a longer name. The
    // fallback 7 differs from the stored 1, so a loose match shows in the value as well as in
    // HasKey.
    for (const char* other : {"TCP", "tcp ", " tcp", "tc", "tcps"}) {
        EXPECT_FALSE(store.HasKey(other)) << other;
        EXPECT_EQ(store.GetInt(other, 7), 7) << other;
    }
}

TEST(PrefStore, AValueOfAnotherKindReadsAsTheAccessorsDefault) {
    PrefStore store;
    store.Set("i", int32_t{3});
    store.Set("f", 2.5f);
    store.Set("s", std::string("3"));
    // One stored key and what each of the three getters must return for it. Where the kind
    // differs, the expected value is the default passed in the loop below.
    struct Case {
        const char* key;
        int32_t asInt;
        float asFloat;
        std::string asString;
    };
    // Nothing is converted between kinds: "s" holds the text "3", yet GetInt gives -1, and "i"
    // holds 3, yet GetFloat gives -1.0.
    const Case cases[] = {{"i", 3, -1.0f, "d"}, {"f", -1, 2.5f, "d"}, {"s", -1, -1.0f, "3"}};
    for (const Case& c : cases) {
        EXPECT_EQ(store.GetInt(c.key, -1), c.asInt) << c.key;
        EXPECT_EQ(store.GetFloat(c.key, -1.0f), c.asFloat) << c.key;
        EXPECT_EQ(store.GetString(c.key, "d"), c.asString) << c.key;
        // HasKey ignores the kind, so a key can exist while two of its three getters return their
        // defaults.
        EXPECT_TRUE(store.HasKey(c.key));
    }
    store.Set("i", std::string("now text"));  // a write replaces the kind too
    EXPECT_EQ(store.GetInt("i", -1), -1);
    EXPECT_EQ(store.GetString("i", ""), "now text");
}

TEST(PrefStore, DeleteKeyAndDeleteAll) {
    PrefStore store;
    store.Set("a", int32_t{1});
    store.Set("b", int32_t{2});
    store.DeleteKey("a");
    // Deleting an absent key is harmless and must leave "b" alone.
    store.DeleteKey("never there");
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetInt("b", 0), 2);
    store.DeleteAll();
    EXPECT_EQ(store.size(), 0u);
}

TEST(PrefStore, FlushWritesTheGivenSchemaAndTypedRows) {
    TempDir dir;
    {
        PrefStore store(FileIn(dir), FlushOnly());
        store.Set("PlayerLocalMoney", int32_t{1234});
        store.Set("MusicVolume", 0.25f);
        store.Set("PlayerName", std::string("Ana"));
        ASSERT_TRUE(store.Flush());
        // A second connection, open beside the store, so it sees only what was committed. It stays
        // open across the later flushes, and its queries must show each new commit.
        Db db(FileIn(dir));
        // SQLite keeps the text of the CREATE statement, so this pins the schema down to its
        // spacing. StoreSql in the recovery tests builds its files from the same declaration.
        EXPECT_EQ(db.Text("SELECT sql FROM sqlite_master WHERE name = 'prefs'"),
                  "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL CHECK(kind IN "
                  "('int','float','string')), value NOT NULL)");
        EXPECT_EQ(db.Text("PRAGMA journal_mode"), "wal");
        EXPECT_EQ(db.Rows(), 3);
        EXPECT_EQ(db.Kind("PlayerLocalMoney"), "int");
        // The value column has no declared type, so SQLite keeps the storage class that was bound.
        // Checking typeof as well as the text catches a number written as a string.
        EXPECT_EQ(db.Text("SELECT typeof(value) FROM prefs WHERE key = 'PlayerLocalMoney'"), "integer");
        EXPECT_EQ(db.Value("PlayerLocalMoney"), "1234");
        EXPECT_EQ(db.Kind("MusicVolume"), "float");
        EXPECT_EQ(db.Text("SELECT typeof(value) FROM prefs WHERE key = 'MusicVolume'"), "real");
        // 0.25 is exact in binary, so widening the float to SQLite's double adds no stray digits
        // to the text; 0.1f would.
        EXPECT_EQ(db.Value("MusicVolume"), "0.25");
        EXPECT_EQ(db.Kind("PlayerName"), "string");
        EXPECT_EQ(db.Value("PlayerName"), "Ana");

        store.DeleteKey("PlayerName");
        store.Set("PlayerLocalMoney", int32_t{5});
        ASSERT_TRUE(store.Flush());
        EXPECT_EQ(db.Rows(), 2);
        EXPECT_EQ(db.Value("PlayerLocalMoney"), "5");
        // The order inside one commit matters: the clear must take the two old rows but not
        // "after", which was set later. Applied the other way round, no row would be left.
        store.DeleteAll();
        store.Set("after", int32_t{1});
        ASSERT_TRUE(store.Flush());
        EXPECT_EQ(db.Rows(), 1);
        EXPECT_EQ(db.Value("after"), "1");
    }
}

TEST(PrefStore, ReopeningReadsBackEveryValueExactly) {
    TempDir dir;
    const char raw[] = "quote ' \" ; DROP TABLE prefs; -- \xc3\xa9\0tail";
    // The length is given because the text has a zero byte before "tail", where a plain C string
    // would end. The -1 drops only the terminator the compiler adds.
    const std::string odd(raw, sizeof raw - 1);
    {
        PrefStore store(FileIn(dir), PrefStore::Options{});
        // The lowest int32_t, written as a subtraction because 2147483648 does not fit an int
        // before the minus sign applies.
        store.Set("int", int32_t{-2147483647 - 1});
        store.Set("max", int32_t{2147483647});
        store.Set("float", 0.1f);
        store.Set("tiny", 1e-40f);  // subnormal
        // SQLite turns a bound NaN into NULL, which the NOT NULL value column refuses, so NaN
        // cannot be stored as a plain real.
        store.Set("nan", std::nanf(""));
        store.Set("empty", std::string());
        store.Set(odd, odd);  // keys and values go in as bound parameters, bytes intact
    }                         // closing flushes
    PrefStore again(FileIn(dir), PrefStore::Options{});
    EXPECT_EQ(again.size(), 7u);
    EXPECT_EQ(again.GetInt("int", 0), -2147483647 - 1);
    EXPECT_EQ(again.GetInt("max", 0), 2147483647);
    EXPECT_EQ(again.GetFloat("float", 0), 0.1f);
    EXPECT_EQ(again.GetFloat("tiny", 0), 1e-40f);
    EXPECT_TRUE(std::isnan(again.GetFloat("nan", 0)));
    EXPECT_TRUE(again.HasKey("empty"));
    // The default "x" tells a stored empty string from a missing key.
    EXPECT_EQ(again.GetString("empty", "x"), "");
    EXPECT_EQ(again.GetString(odd, ""), odd);
}

TEST(PrefStore, TheBackgroundWriterCommitsSoonWithoutAFlush) {
    TempDir dir;
    PrefStore::Options o;
    o.batchDelay = std::chrono::milliseconds(20);
    PrefStore store(FileIn(dir), o);
    store.Set("MapId", int32_t{4});
    Db db(FileIn(dir));
    std::optional<std::string> seen;
    for (int i = 0; i < 500 && !seen; ++i) {  // up to 5 s; normally a few tens of ms
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        seen = db.Value("MapId");
    }
    EXPECT_EQ(seen, "4");
}

TEST(PrefStore, RowsThatDoNotFitTheirKindReadAsDefaults) {
    TempDir dir;
    {
        // No Flush is called: closing the store at the end of this scope commits "seed", and with
        // it the table that the SQL below inserts into.
        PrefStore create(FileIn(dir), FlushOnly());
        create.Set("seed", int32_t{1});
    }
    {
        Db db(FileIn(dir));
        // The CHECK covers only the word in kind, so SQLite accepts values that do not match it.
        // 4294967296 is 2 to the 32nd: cut to 32 bits it would read as 0, so the -1 expected below
        // shows it is rejected, not wrapped.
        ASSERT_TRUE(
            db.Exec("INSERT INTO prefs VALUES('textInt','int','12'), ('bigInt','int',4294967296), "
                    "('blobString','string',x'00ff'), ('intAsFloat','float',3), ('good','int',7)"));
    }
    PrefStore store(FileIn(dir), FlushOnly());
    EXPECT_EQ(store.GetInt("textInt", -1), -1);
    EXPECT_EQ(store.GetInt("bigInt", -1), -1);
    EXPECT_EQ(store.GetString("blobString", "d"), "d");
    // An integer in a float row is the one mismatch that is accepted: 3 loads as 3.0.
    EXPECT_EQ(store.GetFloat("intAsFloat", -1), 3.0f);
    // A bad row costs only its own key; its neighbours still load.
    EXPECT_EQ(store.GetInt("good", -1), 7);
}

TEST(PrefStore, UnchangedWritesQueueNothing) {
    TempDir dir;
    PrefStore store(FileIn(dir), FlushOnly());
    store.Set("k", int32_t{1});
    ASSERT_TRUE(store.Flush());
    {
        Db db(FileIn(dir));
        ASSERT_TRUE(db.Exec("UPDATE prefs SET value = 99 WHERE key = 'k'"));  // a tool changed it meanwhile
    }
    store.Set("k", int32_t{1});  // same value as in memory: not rewritten
    ASSERT_TRUE(store.Flush());
    Db db(FileIn(dir));
    // Had the second Set been queued, the flush would have put 1 back over the 99.
    EXPECT_EQ(db.Value("k"), "99");
}

// A batch's changes, deletions and a DeleteAll included, are read at once and committed
// together when the outermost batch ends; a commit meanwhile takes only what came before it.
TEST(PrefStore, ABatchReachesTheFileWholeWhenItsOutermostScopeEnds) {
    TempDir dir;
    PrefStore store(FileIn(dir), FlushOnly());
    // Left unflushed, so this write is still queued when the batch opens and belongs to the commit
    // made inside it.
    store.Set("a", int32_t{1});
    Db db(FileIn(dir));
    {
        PrefStore::Batch outer(store);
        store.Set("b", int32_t{2});
        EXPECT_EQ(store.GetInt("b", 0), 2);
        {
            PrefStore::Batch inner(store);
            store.Set("c", int32_t{3});
            store.DeleteKey("a");
        }
        EXPECT_FALSE(store.HasKey("a"));
        // Flush succeeds although the batch is still open: it commits a = 1 and holds back b, c
        // and the deletion of a. The end of the inner scope has released nothing.
        ASSERT_TRUE(store.Flush());
        EXPECT_EQ(db.Value("a"), "1");  // the write before the batch
        EXPECT_EQ(db.Value("b"), std::nullopt);
        EXPECT_EQ(db.Value("c"), std::nullopt);
    }
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(db.Value("a"), std::nullopt);
    EXPECT_EQ(db.Value("b"), "2");
    EXPECT_EQ(db.Value("c"), "3");
    {
        PrefStore::Batch reset(store);
        store.DeleteAll();
        store.Set("d", int32_t{4});
        ASSERT_TRUE(store.Flush());
        // Still b and c: the DeleteAll waits with the rest of its batch, so the file is never seen
        // emptied without "d".
        EXPECT_EQ(db.Rows(), 2);
    }
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(db.Rows(), 1);
    EXPECT_EQ(db.Value("d"), "4");
}

TEST(PlayerPrefs, AnswersFromMemoryUntilOpenedAndFromTheFileAfterwards) {
    TempDir dir;
    // PlayerPrefs is reached through static calls, so the test first puts it into a known, empty
    // state.
    engine::PlayerPrefs::OpenInMemory();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("MapId", 3), 3);
    engine::PlayerPrefs::SetInt("MapId", 5);
    EXPECT_TRUE(engine::PlayerPrefs::Save());  // nothing to write to
    engine::PlayerPrefs::Open(dir.str());
    // Opening a file replaces what was in memory; the 5 set before is not carried over.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("MapId"));
    engine::PlayerPrefs::SetInt("MapId", 6);
    engine::PlayerPrefs::SetFloat("MusicVolume", 0.5f);
    engine::PlayerPrefs::SetString("PlayerName", "Bo");
    engine::PlayerPrefs::Close();  // flushes
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("MapId"));
    engine::PlayerPrefs::Open(dir.str());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("MapId", 0), 6);
    EXPECT_EQ(engine::PlayerPrefs::GetFloat("MusicVolume", 0), 0.5f);
    EXPECT_EQ(engine::PlayerPrefs::GetString("PlayerName"), "Bo");
    engine::PlayerPrefs::DeleteAll();
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("MapId"));
    engine::PlayerPrefs::Close();
}

TEST(PrefsSystem, ASceneChangeCommitsEveryChange) {
    TempDir dir;
    // Without a writer thread, the row can only come from the scene change below.
    engine::PlayerPrefs::Open(dir.str(), FlushOnly());
    {
        engine::Runtime rt;
        rt.AddSystem<engine::PrefsSystem>();
        engine::SceneManager::Register("A", [] {});
        engine::SceneManager::Register("B", [] {});
        // Loaded before the value is set, so a commit made by this first load cannot account for
        // the row.
        rt.LoadSceneNow("A");
        engine::PlayerPrefs::SetInt("PlayerLocalMoney", 900);
        Db db(FileIn(dir));
        EXPECT_EQ(db.Value("PlayerLocalMoney"), std::nullopt);  // no background writer here
        engine::SceneManager::LoadScene("B");
        // LoadScene is followed by a frame before the file is checked, since the frame carries out
        // the change and its commit.
        rt.Frame(1.f / 60.f);
        EXPECT_EQ(db.Value("PlayerLocalMoney"), "900");
    }
    engine::PlayerPrefs::Close();
}

// A store without a writer thread (the browser build's) commits from the frame loop: Pump
// writes a batch once its gathering delay is over, not before, and each commit is told of
// (the page copies the data folder to lasting storage then).
TEST(PrefStore, WithoutAWriterThreadPumpCommitsADueBatchAndTellsOfEachCommit) {
    TempDir dir;
    PrefStore::Options options = FlushOnly();
    options.batchDelay = std::chrono::milliseconds(100);
    // Declared before the store, so the counter captured by reference outlives it, including any
    // commit made while closing.
    int commits = 0;
    options.onCommit = [&commits] { ++commits; };
    PrefStore store(FileIn(dir), options);
    store.Pump();  // nothing queued
    EXPECT_EQ(commits, 0);

    store.Set("PlayerLocalMoney", int32_t{1800});
    store.Pump();  // the batch is not due yet
    EXPECT_EQ(Db(FileIn(dir)).Value("PlayerLocalMoney"), std::nullopt);
    EXPECT_EQ(commits, 0);

    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    store.Pump();
    EXPECT_EQ(Db(FileIn(dir)).Value("PlayerLocalMoney"), "1800");
    EXPECT_EQ(commits, 1);
    store.Pump();  // committed already: nothing more to write or tell
    EXPECT_EQ(commits, 1);

    store.Set("PlayerLocalMoney", int32_t{2000});
    // Flush does not wait for the 100 ms delay: the count goes from 1 to 2 with no sleep.
    ASSERT_TRUE(store.Flush());  // a flush is a commit too
    EXPECT_EQ(commits, 2);
    EXPECT_EQ(Db(FileIn(dir)).Value("PlayerLocalMoney"), "2000");
}

// With its writer thread the store keeps its own schedule: Pump writes nothing early, and the
// thread's commits are told of as well.
TEST(PrefStore, WithAWriterThreadPumpLeavesTheScheduleToIt) {
    TempDir dir;
    PrefStore::Options options;
    // Long enough for the check right after Pump to fall before the thread's own commit.
    options.batchDelay = std::chrono::milliseconds(500);
    // Atomic because the callback runs on the writer thread while this thread polls the count.
    std::atomic<int> commits{0};
    options.onCommit = [&commits] { ++commits; };
    PrefStore store(FileIn(dir), options);
    store.Set("PlayerLocalMoney", int32_t{700});
    store.Pump();
    EXPECT_EQ(Db(FileIn(dir)).Value("PlayerLocalMoney"), std::nullopt);
    // Waits up to 3 s (300 times 10 ms) and stops at the first commit; one change must give
    // exactly one.
    for (int i = 0; i < 300 && commits.load() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(commits.load(), 1);
    EXPECT_EQ(Db(FileIn(dir)).Value("PlayerLocalMoney"), "700");
}
