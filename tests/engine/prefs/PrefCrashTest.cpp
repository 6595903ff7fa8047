// A writing process killed with SIGKILL at random moments never leaves a damaged file and
// never loses a batch it committed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

#include "PrefsTestFile.h"
#include "engine/prefs/PrefStore.h"
#include "support/TempDir.h"

using engine::PrefStore;
using prefs_test::Db;
using testing_support::TempDir;

namespace {
constexpr int kKeys = 10;

// The child: each round sets k0..k9 and then n to the round number, in that order; every few
// rounds it flushes and reports the round it knows to be committed. The background writer
// commits on its own in between, so kills land inside its transactions too.
[[noreturn]] void WriteForever(const std::string& path, int reportFd) {
    PrefStore::Options o;
    o.batchDelay = std::chrono::milliseconds(1);
    PrefStore store(path, o);
    for (int32_t round = store.GetInt("n", 0) + 1;; ++round) {
        for (int k = 0; k < kKeys; ++k) store.Set("k" + std::to_string(k), round);
        store.Set("n", round);
        store.Set("text", std::string(static_cast<size_t>(round % 500), 'x'));
        if (round % 7 == 0 && store.Flush()) {
            if (write(reportFd, &round, sizeof round) != sizeof round) _exit(3);
        }
    }
}
}  // namespace

TEST(PrefCrash, KilledWritersLeaveASoundFileWithEveryCommittedBatch) {
    TempDir dir;
    const std::string path = (dir.path() / "prefs.sqlite3").string();
    std::mt19937 rng(20240613);
    std::uniform_int_distribution<int> delayUs(2000, 40000);
    int32_t lastCommitted = 0;
    for (int run = 0; run < 25; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        std::fflush(nullptr);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            WriteForever(path, fds[1]);
        }
        close(fds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << status;
        int32_t reported = 0;
        while (read(fds[0], &reported, sizeof reported) == sizeof reported) lastCommitted = reported;
        close(fds[0]);

        Db db(path);
        ASSERT_TRUE(db.ok());
        ASSERT_EQ(db.Text("PRAGMA integrity_check"), "ok");
        const auto n = db.Value("n");
        if (lastCommitted == 0 && !n) continue;  // killed before the first commit
        ASSERT_TRUE(n.has_value());
        const int32_t committed = std::stoi(*n);
        EXPECT_GE(committed, lastCommitted);
        // Batches hold a prefix of the writes in order: k0 >= k1 >= ... >= k9 >= n >= k0 - 1.
        int32_t previous = INT32_MAX;
        int32_t first = 0;
        for (int k = 0; k < kKeys; ++k) {
            const auto v = db.Value("k" + std::to_string(k));
            ASSERT_TRUE(v.has_value());
            const int32_t value = std::stoi(*v);
            if (k == 0) first = value;
            EXPECT_LE(value, previous);
            previous = value;
        }
        EXPECT_GE(previous, committed);
        EXPECT_GE(committed, first - 1);
        lastCommitted = committed;  // the next child goes on from what is in the file
    }
    EXPECT_GT(lastCommitted, 0);
    RecordProperty("roundsCommitted", lastCommitted);
}

namespace {
// Forks a child running `body` with the write end of a pipe; returns its pid and the read end.
template <typename Body>
std::pair<pid_t, int> Child(Body body) {
    int fds[2];
    if (pipe(fds) != 0) return {-1, -1};
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        body(fds[1]);
        _exit(0);
    }
    close(fds[1]);
    return {pid, fds[0]};
}

void Kill(pid_t pid) {
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
}
}  // namespace

// The debugger pause of a purchase: the charge is made, the bus not yet marked, and the
// process stops there for longer than the writer waits before committing. Killed then, the
// file holds neither: the charge never reached it without the bus.
TEST(PrefCrash, AKillWhileABatchIsOpenLeavesNoneOfItsChanges) {
    TempDir dir;
    const std::string path = (dir.path() / "prefs.sqlite3").string();
    const auto [pid, ready] = Child([&](int report) {
        PrefStore store(path, PrefStore::Options{});
        store.Set("PlayerLocalMoney", int32_t{5000});
        if (!store.Flush()) _exit(3);
        PrefStore::Batch purchase(store);
        store.Set("PlayerLocalMoney", int32_t{4000});
        const char byte = 1;
        if (write(report, &byte, 1) != 1) _exit(3);
        std::this_thread::sleep_for(std::chrono::seconds(30));  // the pause; the kill ends it
        store.Set("IsCarPurchasedOrUnlocked1", int32_t{1});
    });
    ASSERT_GT(pid, 0);
    char byte = 0;
    ASSERT_EQ(read(ready, &byte, 1), 1);
    close(ready);
    // Well past the writer's batch delay (250 ms): it had every chance to commit the charge.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    Kill(pid);
    Db db(path);
    ASSERT_TRUE(db.ok());
    EXPECT_EQ(db.Value("PlayerLocalMoney"), "5000");
    EXPECT_EQ(db.Value("IsCarPurchasedOrUnlocked1"), std::nullopt);
}

// Kills at random moments of a writer whose every operation changes two values in one batch,
// with a pause between the two writes and a writer that commits after 1 ms: the file always
// holds the two values of the same operation.
TEST(PrefCrash, KilledWritersKeepEachBatchWholeOrNotAtAll) {
    TempDir dir;
    const std::string path = (dir.path() / "prefs.sqlite3").string();
    std::mt19937 rng(20270102);
    std::uniform_int_distribution<int> delayUs(5000, 60000);
    int32_t lastSeen = 0;
    for (int run = 0; run < 15; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const auto [pid, pipeEnd] = Child([&](int) {
            PrefStore::Options o;
            o.batchDelay = std::chrono::milliseconds(1);
            PrefStore store(path, o);
            for (int32_t round = store.GetInt("wallet", 0) + 1;; ++round) {
                PrefStore::Batch operation(store);
                store.Set("wallet", round);
                std::this_thread::sleep_for(std::chrono::microseconds(300));
                store.Set("owned", round);
            }
        });
        ASSERT_GT(pid, 0);
        close(pipeEnd);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        Kill(pid);
        Db db(path);
        ASSERT_TRUE(db.ok());
        ASSERT_EQ(db.Text("PRAGMA integrity_check"), "ok");
        const auto wallet = db.Value("wallet"), owned = db.Value("owned");
        EXPECT_EQ(wallet, owned);
        if (wallet) lastSeen = std::stoi(*wallet);
    }
    EXPECT_GT(lastSeen, 0);  // the writer did commit, batch by batch
}
