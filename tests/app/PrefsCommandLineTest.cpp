// --set and --get on the built program: round trips through prefs.sqlite3, refusals that write
// nothing.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "app/PrefsCommandLine.h"
#include "engine/prefs/PrefsTestFile.h"
#include "support/TempDir.h"

// Runs the built program as a child process on a temporary data folder and checks its exit code,
// stdout and stderr. RunCoachway starts one run and waits for its end, and Get builds a reading
// run on top of it. Separate runs share nothing but the data folder, so a value set in one process
// and printed by another must have gone through prefs.sqlite3. Two tests differ: one calls the
// formatter in this process, and one spawns the program by hand because it has to signal it while
// it runs.
extern char** environ;

using testing_support::TempDir;

namespace {
struct Output {
    // Stays -1 when a pipe or the spawn fails or the child dies from a signal; a real exit status
    // is 0 to 255, so the two cannot be confused.
    int exitCode = -1;
    std::string out, err;
};

// Runs COACHWAY_BINARY with the arguments and collects its output (no shell).
Output RunCoachway(std::vector<std::string> args) {
    // posix_spawn does no PATH search, so the binary's path serves as both file and argv[0]. The
    // argv pointers below point into these strings, so args must not change once they are taken.
    args.insert(args.begin(), COACHWAY_BINARY);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int outPipe[2], errPipe[2];
    Output result;
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0) return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // File actions run in the child in the order they were added: the write ends become stdout and
    // stderr, then the child's copies of the read ends are closed.
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    posix_spawn_file_actions_addclose(&actions, outPipe[0]);
    posix_spawn_file_actions_addclose(&actions, errPipe[0]);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write ends before reading; while it held one open, read would never
    // report end of file and the loops below would hang.
    close(outPipe[1]);
    close(errPipe[1]);
    if (rc == 0) {
        // The outputs are small; read stdout then stderr (neither can fill a pipe here).
        char buf[4096];
        for (ssize_t n; (n = read(outPipe[0], buf, sizeof buf)) > 0;)
            result.out.append(buf, static_cast<size_t>(n));
        for (ssize_t n; (n = read(errPipe[0], buf, sizeof buf)) > 0;)
            result.err.append(buf, static_cast<size_t>(n));
        int status = 0;
        // Reaping comes after both pipes are drained. A child ended by a signal leaves exitCode at
        // -1.
        if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    }
    close(outPipe[0]);
    close(errPipe[0]);
    return result;
}

// Keys {"A", "B"} become --get A --get B, and the program prints one line per key in that order.
Output Get(const TempDir& dir, const std::vector<std::string>& keys) {
    std::vector<std::string> args = {"--data-dir", dir.str()};
    for (const auto& k : keys) {
        args.push_back("--get");
        args.push_back(k);
    }
    return RunCoachway(args);
}
}  // namespace

TEST(PrefsCommandLine, GetPrintsDefaultsOfAFreshInstall) {
    TempDir dir;
    auto r = Get(dir, {"PlayerLocalMoney", "SettingSteeringSensitivity", "PlayerName", "EnginUpgradeValue3",
                       "IsCruiseEnable", "SavedColorBody2"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Six keys give six lines: the float keys print with a decimal point, and the last key, an
    // empty string, is the bare newline at the end.
    EXPECT_EQ(r.out, "500\n2.0\nDriver\n0.0\n0\n\n");
}

TEST(PrefsCommandLine, SetThenGetRoundTripsThroughTheFile) {
    TempDir dir;
    auto set = RunCoachway({"--headless", "--frames", "2", "--data-dir", dir.str(), "--set",
                            "PlayerLocalMoney=1500", "--set", "MusicVolume=0.25", "--set",
                            "PlayerName=Ana Maria", "--set", "EnginUpgradeValue3=4", "--set", "tcp=1",
                            "--set", "IsShowCrossPromotion=true", "--set", "AppBundleIOS=a=b"});
    ASSERT_EQ(set.exitCode, 0) << set.err;
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "prefs.sqlite3"));
    // Values return in the form of the key's kind, not as typed: 4 reads back as 4.0 and true as
    // 1. AppBundleIOS=a=b is split at its first equals sign, and MapId, which was not set, gives
    // its default 0.
    auto get = Get(dir, {"PlayerLocalMoney", "MusicVolume", "PlayerName", "EnginUpgradeValue3", "tcp",
                         "IsShowCrossPromotion", "AppBundleIOS", "MapId"});
    ASSERT_EQ(get.exitCode, 0) << get.err;
    EXPECT_EQ(get.out, "1500\n0.25\nAna Maria\n4.0\n1\n1\na=b\n0\n");
}

TEST(PrefsCommandLine, SetWithGetStoresFirstAndDoesNotStartTheGame) {
    TempDir dir;
    auto r = RunCoachway(
        {"--data-dir", dir.str(), "--set", "MapId=3", "--get", "MapId"});  // no --headless: no window
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "3\n");
    // A second process reads the value again, which shows that the first one stored it and did not
    // merely echo it.
    EXPECT_EQ(Get(dir, {"MapId"}).out, "3\n");
}

TEST(PrefsCommandLine, RefusalsNameTheKeyExitWithTwoAndWriteNothing) {
    struct Case {
        std::vector<std::string> args;
        std::string named;
    };
    // Each line starts with a valid MapId=2, so a program that stored values as it parsed them
    // would leave a 2 behind. 99999999999 is refused because it exceeds the 32-bit maximum of
    // 2147483647.
    const Case cases[] = {
        {{"--set", "MapId=2", "--set", "NoSuchKey=1"}, "NoSuchKey"},
        {{"--set", "MapId=2", "--set", "PlayerLocalMoney=lots"}, "PlayerLocalMoney"},
        {{"--set", "MapId=2", "--set", "PlayerLocalMoney=1.5"}, "PlayerLocalMoney"},
        {{"--set", "MapId=2", "--set", "PlayerLocalMoney=99999999999"}, "PlayerLocalMoney"},
        {{"--set", "MapId=2", "--set", "PlayerLocalMoney="}, "PlayerLocalMoney"},
        {{"--set", "MapId=2", "--set", "MusicVolume=loud"}, "MusicVolume"},
        {{"--set", "MapId=2", "--set", "MusicVolume=nan"}, "MusicVolume"},
        {{"--set", "MapId=2", "--set", "EnginUpgradeValue03=1"}, "EnginUpgradeValue03"},
        {{"--set", "MapId=2", "--set", "mapid=1"}, "mapid"},
        {{"--set", "MapId=2", "--set", "MapId"}, "MapId"},
        {{"--set", "MapId=2", "--get", "Unknown"}, "Unknown"},
        // A bad option anywhere on the line stores nothing, even one checked after --set.
        {{"--set", "MapId=2", "--scene", "NoSuchScene"}, "NoSuchScene"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        TempDir dir;
        std::vector<std::string> args = {"--headless", "--frames", "1", "--data-dir", dir.str()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        auto r = RunCoachway(args);
        EXPECT_EQ(r.exitCode, 2);
        // The surrounding quotes are part of the search, so a longer key that merely contains the
        // name does not match.
        EXPECT_NE(r.err.find("\"" + c.named + "\""), std::string::npos) << r.err;
        // Has to come before the Get below, which runs the program on the same folder.
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "prefs.sqlite3"));  // not even opened
        EXPECT_EQ(Get(dir, {"MapId"}).out, "0\n");
    }
}

TEST(PrefsCommandLine, FloatsPrintSoTheyReadBackAsFloats) {
    struct Case {
        float value;
        const char* text;
    };
    // Whole values gain ".0" so they still look like floats, 0.1f prints as 0.1 without its binary
    // rounding error, and 1e+20 needs no ".0" because of its exponent.
    const Case cases[] = {{2.0f, "2.0"}, {70.0f, "70.0"}, {0.1f, "0.1"}, {-1.5f, "-1.5"}, {1e20f, "1e+20"}};
    for (const Case& c : cases) EXPECT_EQ(app::PrefsCommandLine::Format(c.value), c.text);
    EXPECT_EQ(app::PrefsCommandLine::Format(int32_t{-7}), "-7");
    EXPECT_EQ(app::PrefsCommandLine::Format(std::string("x y")), "x y");
}

TEST(PrefsCommandLine, ATerminatedGameStillKeepsWhatWasSet) {
    TempDir dir;
    std::vector<std::string> args = {COACHWAY_BINARY, "--headless", "--data-dir",
                                     dir.str(),       "--set",      "MapId=5"};
    // RunCoachway would block until the child ends, so the argument array is built here and the
    // pid kept for the signal.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);
    // Running frames with no end of its own once its store exists; a loaded machine may take
    // a while to get there.
    const std::string store = dir.str() + "/prefs.sqlite3";
    // Polls every 100 ms, at most 200 times, so about 20 seconds; if the store never appears the
    // test goes on and the checks below decide.
    for (int i = 0; i < 200 && access(store.c_str(), F_OK) != 0; ++i) usleep(100 * 1000);
    // The file's existence alone does not show that the value is in it, hence a little more time
    // before the signal.
    usleep(300 * 1000);
    kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // SIGTERM's default action would end the process by signal and fail here, so the program has
    // to catch it and leave through a normal exit with 0.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(Get(dir, {"MapId"}).out, "5\n");
}

// A store file that carries objects of its own (a trigger, a key that ignores case) is set
// aside whole: what --set stores is then what the next run reads.
TEST(PrefsCommandLine, AStoreWithObjectsOfItsOwnIsSetAsideAndSetReadsBack) {
    const std::string schema =
        "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL CHECK(kind IN "
        "('int','float','string')), value NOT NULL);";
    struct Case {
        const char* what;
        std::string sql;
    };
    std::string noCase = schema;
    // 11 is the length of "PRIMARY KEY"; the column becomes "key TEXT PRIMARY KEY COLLATE NOCASE
    // NOT NULL", under which playerlocalmoney and PlayerLocalMoney are the same key.
    noCase.replace(noCase.find("PRIMARY KEY"), 11, "PRIMARY KEY COLLATE NOCASE");
    const Case cases[] = {
        {"a trigger that deletes what is written",
         schema + "CREATE TRIGGER wipe AFTER INSERT ON prefs BEGIN DELETE FROM prefs; END;"},
        {"a trigger that zeroes the wallet",
         schema + "INSERT INTO prefs VALUES('PlayerLocalMoney','int',800);"
                  "CREATE TRIGGER zero AFTER UPDATE ON prefs BEGIN UPDATE prefs SET value = 0 "
                  "WHERE key = 'PlayerLocalMoney'; END;"},
        {"keys that ignore case", noCase + "INSERT INTO prefs VALUES('playerlocalmoney','int',500);"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        {
            // The inner block ends this object's life before the game starts on the same file.
            prefs_test::Db db((dir.path() / "prefs.sqlite3").string());
            ASSERT_TRUE(db.Exec(c.sql));
        }
        auto set = RunCoachway({"--headless", "--frames", "1", "--data-dir", dir.str(), "--set", "PlayerLocalMoney=1234"});
        ASSERT_EQ(set.exitCode, 0) << set.err;
        EXPECT_NE(set.err.find("moved it to"), std::string::npos) << set.err;
        EXPECT_EQ(Get(dir, {"PlayerLocalMoney"}).out, "1234\n");
        // Counted after the Get run too, so exactly one file means that the second run accepted
        // the fresh store and moved nothing.
        EXPECT_EQ(prefs_test::MovedAside(dir.path()).size(), 1u);
    }
}
