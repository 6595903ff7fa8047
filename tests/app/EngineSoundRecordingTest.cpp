// The bus's engine heard in a recording of a pull-away: its note follows the engine speed, so
// it holds at idle, climbs through a gear and falls back at the change.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "support/RunGame.h"
#include "support/TempDir.h"
#include "support/WavFile.h"

using testing_support::RunGame;
using testing_support::TempDir;
using testing_support::WavFile;

namespace {

// The strongest periodicity of the left channel in [from, from + length) seconds, 25 to
// 250 Hz: the shortest lag whose autocorrelation comes within 15 % of the best (so a note is
// not mistaken for its lower octave). 0 when the window is silent or shows no period.
double Fundamental(const WavFile& wav, double from, double length) {
    constexpr int kDecimate = 8;  // the engine's note lies far below 2.7 kHz
    const double rate = static_cast<double>(wav.sampleRate) / kDecimate;
    std::vector<double> s;
    const auto first = static_cast<size_t>(from * wav.sampleRate);
    const auto count = static_cast<size_t>(length * wav.sampleRate);
    for (size_t f = first; f + kDecimate <= first + count && f + kDecimate <= wav.frames(); f += kDecimate) {
        double sum = 0;
        for (int k = 0; k < kDecimate; ++k) sum += wav.samples[(f + static_cast<size_t>(k)) * 2];
        s.push_back(sum / kDecimate);
    }
    if (s.size() < 100) return 0;
    double mean = 0;
    for (double v : s) mean += v;
    mean /= static_cast<double>(s.size());
    double energy = 0;
    for (double& v : s) {
        v -= mean;
        energy += v * v;
    }
    energy /= static_cast<double>(s.size());
    if (energy < 1) return 0;
    const int lo = static_cast<int>(rate / 250), hi = static_cast<int>(rate / 25);
    std::vector<double> corr;
    for (int lag = lo; lag <= hi; ++lag) {
        double c = 0;
        for (size_t i = 0; i + static_cast<size_t>(lag) < s.size(); ++i)
            c += s[i] * s[i + static_cast<size_t>(lag)];
        corr.push_back(c / static_cast<double>(s.size() - static_cast<size_t>(lag)) / energy);
    }
    const double best = *std::max_element(corr.begin(), corr.end());
    if (best < 0.5) return 0;
    for (size_t k = 1; k + 1 < corr.size(); ++k)
        if (corr[k] >= 0.85 * best && corr[k] >= corr[k - 1] && corr[k] >= corr[k + 1])
            return rate / (lo + static_cast<double>(k));
    return 0;
}

}  // namespace

TEST(EngineSoundRecording, PitchRisesWithEngineSpeedDuringAPullAway) {
    TempDir dir;
    const std::string wavPath = dir.str() + "/pullaway.wav";
    auto run =
        RunGame({"--headless", "--scene", "GamePlay", "--autopilot", "--seconds", "9", "--seed", "3",
                 "--data-dir", dir.str() + "/data", "--set", "WeatherCycle=0", "--audio-out", wavPath});
    ASSERT_EQ(run.exitCode, 1);  // the route is not done in 9 s
    const WavFile wav = WavFile::Read(wavPath);
    ASSERT_TRUE(wav.ok);
    ASSERT_EQ(wav.channels, 2);

    // The engine catches 1.5 s after the spawn and idles while the bus stands.
    const double idle = Fundamental(wav, 1.55, 0.2);
    EXPECT_NEAR(idle, 45, 4);  // the idle loop's firing note at pitch 1

    // Then the bus pulls away: the note climbs with the engine through a gear.
    std::vector<double> track;
    for (double t = 2.5; t < 8.5; t += 0.25) track.push_back(Fundamental(wav, t, 0.2));
    const double top = *std::max_element(track.begin(), track.end());
    EXPECT_GT(top, 2.5 * idle);
    size_t longest = 0, climb = 0;
    double riseOfLongest = 0, start = 0;
    for (size_t i = 0; i < track.size(); ++i) {
        if (i > 0 && track[i] > 0 && track[i] >= track[i - 1]) {
            ++climb;
        } else {
            climb = 0;
            start = track[i];
        }
        if (climb > longest && start > 0) {
            longest = climb;
            riseOfLongest = track[i] / start;
        }
    }
    EXPECT_GE(longest, 7u) << "no steady climb of the engine's note";
    EXPECT_GT(riseOfLongest, 1.4);
}
