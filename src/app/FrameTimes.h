// Wall time of every frame of a run, for the report: the worst frame after the first second
// (the first second loads the scene and warms caches), frames per second over the same span
// and a histogram, plus how long the process took to show its first frame.
#pragma once

#include <array>
#include <cstdint>

#include <nlohmann/json.hpp>

namespace app {

class FrameTimes {
public:
    // Upper bounds (ms) of the histogram's buckets; the last bucket takes everything above.
    static constexpr std::array<double, 6> kBucketsMs = {8.4, 16.7, 33.4, 50, 100, 250};

    // One finished frame that took `seconds` of wall time, `sinceStart` after the loop began.
    void Add(double seconds, double sinceStart);
    // Milliseconds from the process's start to the end of its first frame.
    void SetFirstFrame(double msSinceProcessStart) { firstFrameMs_ = msSinceProcessStart; }

    double worstFrameMs() const { return worstMs_; }
    uint64_t countIn(size_t bucket) const { return histogram_[bucket]; }
    nlohmann::json ToJson() const;

    // Milliseconds since the operating system started this process (dynamic linking included);
    // falls back to the time since the first call where the system does not say.
    static double MsSinceProcessStart();
    // This program's own peak resident memory in MiB (not that of the process that started it).
    static double PeakResidentMiB();

private:
    static constexpr double kWarmUpSeconds = 1.0;
    std::array<uint64_t, kBucketsMs.size() + 1> histogram_{};
    double worstMs_ = 0, warmUpWorstMs_ = 0;
    double steadySeconds_ = 0;
    uint64_t steadyFrames_ = 0;
    double firstFrameMs_ = -1;
};

}  // namespace app
