#include "app/FrameTimes.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

namespace app {

void FrameTimes::Add(double seconds, double sinceStart) {
    const double ms = seconds * 1000.0;
    if (sinceStart < kWarmUpSeconds) {
        warmUpWorstMs_ = std::max(warmUpWorstMs_, ms);
        return;
    }
    worstMs_ = std::max(worstMs_, ms);
    steadySeconds_ += seconds;
    ++steadyFrames_;
    // Bounds are inclusive: 16.7 ms stops at index 1, 16.8 ms at index 2. Above 250 ms b ends at
    // 6, the extra last slot of histogram_.
    size_t b = 0;
    while (b < kBucketsMs.size() && ms > kBucketsMs[b]) ++b;
    ++histogram_[b];
}

nlohmann::json FrameTimes::ToJson() const {
    nlohmann::json buckets = nlohmann::json::array();
    for (size_t b = 0; b < histogram_.size(); ++b) {
        nlohmann::json bucket;
        if (b < kBucketsMs.size())
            bucket["upToMs"] = kBucketsMs[b];
        else
            bucket["overMs"] = kBucketsMs.back();
        bucket["frames"] = histogram_[b];
        buckets.push_back(bucket);
    }
    nlohmann::json j;
    j["worstFrameMs"] = worstMs_;
    j["warmUpWorstFrameMs"] = warmUpWorstMs_;
    j["steadyFrames"] = steadyFrames_;
    j["framesPerSecond"] = steadySeconds_ > 0 ? static_cast<double>(steadyFrames_) / steadySeconds_ : 0.0;
    j["histogram"] = buckets;
    // Starts at -1, so the key is left out until SetFirstFrame has run.
    if (firstFrameMs_ >= 0) j["firstFrameMs"] = firstFrameMs_;
    return j;
}

double FrameTimes::MsSinceProcessStart() {
    static const auto firstCall = std::chrono::steady_clock::now();
    // Field 22 of /proc/self/stat is the start time in clock ticks after boot, the clock
    // CLOCK_BOOTTIME counts.
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // Field 2 is the program name in parentheses and may itself hold spaces or ')', so counting
    // starts after the last one.
    const size_t close = text.rfind(')');
    timespec now{};
    const long ticks = sysconf(_SC_CLK_TCK);
    if (close != std::string::npos && ticks > 0 && clock_gettime(CLOCK_BOOTTIME, &now) == 0) {
        std::istringstream fields(text.substr(close + 2));
        std::string field;
        // Skips fields 3 to 21, which leaves the stream just before field 22.
        for (int i = 3; i < 22 && fields >> field; ++i) {
        }
        unsigned long long startTicks = 0;
        if (fields >> startTicks) {
            const double nowMs = static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
            return nowMs - static_cast<double>(startTicks) * 1000.0 / static_cast<double>(ticks);
        }
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - firstCall).count();
}

double FrameTimes::PeakResidentMiB() {
    // VmHWM is this program's own high-water mark. getrusage's figure is not: it carries the
    // resident size of the process that started us (the copy made to start us counts as ours),
    // so a large parent shows up as our peak.
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) != 0) continue;
        std::istringstream fields(line.substr(6));
        double kib = 0;
        if (fields >> kib) return kib / 1024.0;
    }
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

}  // namespace app
