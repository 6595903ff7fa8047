// A store the disk will not write: the run says what was not kept and why in one line and
// exits with 3; a readable store still shows the player's progress. Also the run's other
// outputs (--report) when the disk refuses them.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "../engine/prefs/PrefsTestFile.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using testing_support::TempDir;

namespace {
struct Output {
    int exitCode = -1;
    std::string out, err;
};

struct Limits {
    std::optional<rlim_t> fileSize;  // RLIMIT_FSIZE, as a full disk
    bool readOnlyData = false;       // the data folder cannot be written by the game
};

// Runs COACHWAY_BINARY in a child with the limits and collects its output through pipes
// (a file-size limit does not apply to pipes). A read-only folder as root, who may write
// anywhere, means running the child as nobody.
Output RunGameAs(std::vector<std::string> args, const Limits& limits = {}) {
    args.insert(args.begin(), COACHWAY_BINARY);
    int outPipe[2], errPipe[2];
    Output o;
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0) return o;
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(outPipe[1], 1);
        dup2(errPipe[1], 2);
        close(outPipe[0]);
        close(errPipe[0]);
        if (limits.readOnlyData && geteuid() == 0) {
            const passwd* nobody = getpwnam("nobody");
            if (!nobody || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0) _exit(120);
        }
        if (limits.fileSize) {
            const rlimit lim{*limits.fileSize, *limits.fileSize};
            setrlimit(RLIMIT_FSIZE, &lim);
        }
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(outPipe[1]);
    close(errPipe[1]);
    char buf[4096];
    for (ssize_t n; (n = read(errPipe[0], buf, sizeof buf)) > 0;) o.err.append(buf, static_cast<size_t>(n));
    for (ssize_t n; (n = read(outPipe[0], buf, sizeof buf)) > 0;) o.out.append(buf, static_cast<size_t>(n));
    close(outPipe[0]);
    close(errPipe[0]);
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) o.exitCode = WEXITSTATUS(status);
    return o;
}

int Lines(const std::string& text, const std::string& containing) {
    int n = 0;
    for (size_t at = 0; (at = text.find(containing, at)) != std::string::npos; ++at) ++n;
    return n;
}

// A data folder whose store holds a wallet of 777.
void StoreWallet(const fs::path& data) {
    ASSERT_EQ(
        RunGameAs({"--data-dir", data.string(), "--set", "PlayerLocalMoney=777", "--get", "MapId"}).exitCode,
        0);
}

// The folder and its file readable by everybody, writable by nobody but the owner (root in
// CI containers, where the child then runs as nobody) or by no one (chmod for other users).
void MakeReadOnly(const TempDir& scratch, const fs::path& data) {
    for (fs::path p = data; p != scratch.path().parent_path(); p = p.parent_path()) chmod(p.c_str(), 0755);
    chmod((data / "prefs.sqlite3").c_str(), 0644);
    if (geteuid() != 0) {
        chmod((data / "prefs.sqlite3").c_str(), 0444);
        chmod(data.c_str(), 0555);
    }
}
}  // namespace

TEST(RefusedWrites, EachRefusalEndsWithExitThreeAndOneLineNamingItsReason) {
    struct Case {
        const char* what;
        const char* reason;
    };
    const Case cases[] = {{"locked", "locked by another program"},
                          {"read-only", "read-only"},
                          {"disk full", "disk full"},
                          {"not a file", "not a file"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir scratch;
        const fs::path data = scratch.path() / "data";
        fs::create_directories(data);
        StoreWallet(data);
        Limits limits;
        std::unique_ptr<prefs_test::Db> holder;
        const std::string what = c.what;
        if (what == "locked") {
            holder = std::make_unique<prefs_test::Db>((data / "prefs.sqlite3").string());
            ASSERT_TRUE(holder->Exec("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE"));
        } else if (what == "read-only") {
            MakeReadOnly(scratch, data);
            limits.readOnlyData = true;
        } else if (what == "disk full") {
            limits.fileSize = 0;
        } else {
            fs::remove(data / "prefs.sqlite3");
            fs::create_directory(data / "prefs.sqlite3");
        }
        // Two values set, a short headless run of the menu (whose remote configuration stores
        // the ad switch: a third value), and every other output on a writable path.
        const Output r = RunGameAs({"--headless", "--frames", "3", "--data-dir", data.string(), "--set",
                                    "MapId=3", "--set", "PlayerLocalMoney=1200"},
                                   limits);
        EXPECT_EQ(r.exitCode, 3) << r.err;
        EXPECT_EQ(Lines(r.err, "value(s) not kept"), 1) << r.err;
        EXPECT_NE(r.err.find("3 value(s) not kept"), std::string::npos) << r.err;
        const size_t line = r.err.find("value(s) not kept");
        const std::string last =
            line == std::string::npos ? "" : r.err.substr(line, r.err.find('\n', line) - line);
        EXPECT_NE(last.find(c.reason), std::string::npos) << last;
        RecordProperty(std::string("message_") + c.what, last);

        holder.reset();
        if (what == "read-only" && geteuid() != 0) chmod(data.c_str(), 0755);
        // Nothing of the refused run reached the file, and nothing of the player's was lost.
        if (what != "not a file") {
            const Output get =
                RunGameAs({"--data-dir", data.string(), "--get", "PlayerLocalMoney", "--get", "MapId"});
            EXPECT_EQ(get.out, "777\n0\n") << get.err;
        }
    }
}

// A readable store on a disk that will not take writes still shows the player's progress.
TEST(RefusedWrites, AReadableStoreIsReadWhenItCannotBeWritten) {
    for (const bool readOnlyFolder : {true, false}) {
        SCOPED_TRACE(readOnlyFolder ? "read-only folder" : "full disk");
        TempDir scratch;
        const fs::path data = scratch.path() / "data";
        fs::create_directories(data);
        StoreWallet(data);
        Limits limits;
        if (readOnlyFolder) {
            MakeReadOnly(scratch, data);
            limits.readOnlyData = true;
        } else {
            limits.fileSize = 0;
        }
        const Output r = RunGameAs({"--data-dir", data.string(), "--get", "PlayerLocalMoney"}, limits);
        EXPECT_EQ(r.exitCode, 0) << r.err;  // nothing changed, so nothing was lost
        EXPECT_EQ(r.out, "777\n") << r.err;
        EXPECT_TRUE(prefs_test::MovedAside(data).empty());
        if (!readOnlyFolder) {
            EXPECT_FALSE(fs::exists(data / "prefs.sqlite3-wal"));
        }
        if (geteuid() != 0) chmod(data.c_str(), 0755);
    }
}

// A report that cannot be written is known before the run; one cut short is an error too.
TEST(RefusedWrites, AnUnwritableReportFailsAtOnceAndAShortOneIsAnError) {
    TempDir scratch;
    const fs::path data = scratch.path() / "data";
    const Output early =
        RunGameAs({"--headless", "--seconds", "100000", "--data-dir", data.string(), "--set", "MapId=4",
                   "--report", (scratch.path() / "no" / "such" / "r.json").string()});
    EXPECT_EQ(early.exitCode, 1) << early.err;
    EXPECT_NE(early.err.find("--report"), std::string::npos) << early.err;
    EXPECT_FALSE(fs::exists(data / "prefs.sqlite3"));  // refused before anything was stored

    // With the file-size limit the report's first buffer is refused (the game is not killed).
    Limits full;
    full.fileSize = 16;
    const Output cut =
        RunGameAs({"--headless", "--frames", "2", "--data-dir", (scratch.path() / "d2").string(), "--report",
                   (scratch.path() / "r.json").string()},
                  full);
    EXPECT_NE(cut.exitCode, 0) << cut.err;
    EXPECT_NE(cut.exitCode, -1) << "killed by a signal";
    EXPECT_NE(cut.err.find("cannot write the report"), std::string::npos) << cut.err;
}

// A windowed run that could not keep what was set ends the same way as a headless one.
TEST(RefusedWrites, AWindowedRunThatLostValuesExitsWithThree) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        if (std::getenv("COACHWAY_REQUIRE_DISPLAY")) FAIL() << "no display although one is required";
        GTEST_SKIP() << "no display";
    }
    TempDir scratch;
    const fs::path data = scratch.path() / "data";
    fs::create_directories(data / "prefs.sqlite3");  // a folder where the file should be
    const Output r =
        RunGameAs({"--frames", "10", "--size", "320x240", "--data-dir", data.string(), "--set", "MapId=3"});
    EXPECT_EQ(r.exitCode, 3) << r.err;
    // MapId and the ad switch the menu's remote configuration stores.
    EXPECT_NE(r.err.find("2 value(s) not kept"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("not a file"), std::string::npos) << r.err;
}
