// Script files that are not scripts: each is refused before the first frame with one short
// line naming the file and what is wrong, however big or odd the file is.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "app/ScriptPlayer.h"
#include "support/TempDir.h"

namespace {

// Writes files to a temporary folder, or picks paths that are no plain file, and hands each to
// ScriptPlayer::Load to check its result and its error text. One table drives the refusals, each
// row pairing a path with a fragment the error must contain. Two more tests cover an overlong file
// name and a script inside both size limits.
struct BadScript {
    const char* what;
    std::string path;
    const char* expected;  // in the error
};

std::string Write(const testing_support::TempDir& dir, const std::string& name, const std::string& text) {
    const std::string path = dir.str() + "/" + name;
    // The temporary stream closes at the end of this statement, so the file is complete before
    // Load opens it.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

TEST(ScriptFile, OddFilesAreRefusedWithOneShortLine) {
    testing_support::TempDir dir;
    const std::string fifo = dir.str() + "/fifo";
    // A plain open of a FIFO for reading blocks until a writer comes, and none does here, so a
    // loader that did that would hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string longName(100000, 'N');
    const BadScript cases[] = {
        {"a directory", dir.str(), "not a regular file"},
        {"an endless device", "/dev/zero", "not a regular file"},
        {"a FIFO nobody writes to", fifo, "not a regular file"},
        {"a missing file", dir.str() + "/none.txt", "cannot read"},
        {"a file over the cap", Write(dir, "big.txt", std::string(2 * 1024 * 1024, '#')),
         "larger than 1048576 bytes"},
        {"a line over the cap", Write(dir, "line.txt", "wait 1\nclick " + longName + "\n"),
         ":2: a line is longer than 4096 bytes"},
        {"a long unknown word", Write(dir, "word.txt", std::string(4000, 'x') + "\n"),
         "unknown action \"xxx"},
        {"a key name with escapes", Write(dir, "esc.txt", "key \x1b[2J 1\n"), "no key named \"\\x1b[2J\""},
    };
    for (const BadScript& c : cases) {
        std::string error;
        EXPECT_FALSE(app::ScriptPlayer::Load(c.path, &error)) << c.what;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
        EXPECT_LT(error.size(), 600u) << c.what;
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.what;
        EXPECT_EQ(error.find('\x1b'), std::string::npos) << c.what;
    }
}

TEST(ScriptFile, AHugeFileNameIsQuotedAndCut) {
    const std::string name = "/nowhere/" + std::string(1000000, 'n') + "\n[info] forged";
    std::string error;
    EXPECT_FALSE(app::ScriptPlayer::Load(name, &error));
    EXPECT_LT(error.size(), 600u);
    EXPECT_EQ(error.find('\n'), std::string::npos);
    EXPECT_NE(error.find("bytes)"), std::string::npos) << error;  // says how long the name was
}

TEST(ScriptFile, AScriptWithinTheCapsStillLoads) {
    testing_support::TempDir dir;
    // 4002 bytes stay under the line limit of 4096, and a comment adds no action, so the count
    // below is the 1000 waits alone.
    std::string text = "# " + std::string(4000, 'c') + "\n";
    for (int i = 0; i < 1000; ++i) text += "wait 0.01\n";
    std::string error;
    auto script = app::ScriptPlayer::Load(Write(dir, "ok.txt", text), &error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->actions().size(), 1000u);
}

}  // namespace
