// --audio-out: a headless run records its whole mix, sample-exact to the simulated time.
#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "support/RunGame.h"
#include "support/TempDir.h"
#include "support/WavFile.h"

using testing_support::RunGame;
using testing_support::TempDir;
using testing_support::WavFile;

// Without the option the path stays empty, which is how a run with no recording is told apart.
TEST(AudioOut, OptionIsParsed) {
    const char* argv[] = {"coachway", "--headless", "--audio-out", "run.wav"};
    auto parsed = app::ParseCommandLine(4, argv);
    ASSERT_FALSE(parsed.exitNow);
    EXPECT_EQ(parsed.options.audioOut, "run.wav");
    const char* plain[] = {"coachway", "--headless"};
    EXPECT_TRUE(app::ParseCommandLine(2, plain).options.audioOut.empty());
}

TEST(AudioOut, HeadlessRunWritesExactlyItsSimulatedTime) {
    TempDir dir;
    const std::string wavPath = dir.str() + "/run.wav";
    // Each round records to the same path, so a run that appended to the earlier recording would
    // fail the length check.
    for (int frames : {1, 45, 200}) {
        auto run = RunGame({"--headless", "--frames", std::to_string(frames), "--seed", "3", "--data-dir",
                            dir.str() + "/data", "--audio-out", wavPath});
        ASSERT_EQ(run.exitCode, 0) << frames;
        const WavFile wav = WavFile::Read(wavPath);
        ASSERT_TRUE(wav.ok) << frames;
        EXPECT_EQ(wav.channels, 2);
        EXPECT_EQ(wav.sampleRate, 44100);
        EXPECT_EQ(wav.bitsPerSample, 16);
        // One frame at 60 per second is 735 samples: 1 frame gives 735, 45 give 33075 and 200 give
        // 147000, with no remainder to round.
        EXPECT_EQ(wav.frames(), static_cast<size_t>(frames) * 44100 / 60) << frames;
    }
}

// The missing folder makes the file impossible to create. The expected code is 1, while a refused
// command line gives 2.
TEST(AudioOut, UnwritableFileFailsTheRunAtOnce) {
    TempDir dir;
    auto run = RunGame({"--headless", "--frames", "5", "--data-dir", dir.str(), "--audio-out",
                        dir.str() + "/no-such-folder/run.wav"});
    EXPECT_EQ(run.exitCode, 1);
}
