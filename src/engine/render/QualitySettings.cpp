#include "engine/render/QualitySettings.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Sized for a software rasteriser first: the default (2) holds 60 frames a second at
// 1280x720 on Mesa's llvmpipe with a route as built. There, multisampling (or an edge filter
// after the frame) costs about as much as shading the whole view, so only the showcase level
// (3) has it; a resolution scale pays only well below 1, since scaling the view up is itself
// a pass over the window, so level 0 alone draws smaller.
constexpr QualityLevel kLevels[QualitySettings::kLevelCount] = {
    {512, 0.7f, 0, 1},
    {768, 1.f, 0, 1},
    {1024, 1.f, 0, 4},
    {4096, 1.f, 4, 9},
};

struct State {
    int level = 2;
    ShadowQuality shadows = ShadowQuality::All;
    float shadowDistance = 70.f;
    int vSync = 0;
    uint64_t version = 1;
};
State& S() {
    static State s;
    return s;
}
int ClampLevel(int level) {
    return std::clamp(level, 0, QualitySettings::kLevelCount - 1);
}
}  // namespace

void QualitySettings::SetQualityLevel(int level) {
    const int clamped = ClampLevel(level);
    if (clamped != level)
        Log::Error("quality level " + std::to_string(level) + " does not exist; using " +
                   std::to_string(clamped));
    S().level = clamped;
    ++S().version;
}

int QualitySettings::GetQualityLevel() {
    return S().level;
}
const QualityLevel& QualitySettings::level(int index) {
    return kLevels[ClampLevel(index)];
}

ShadowQuality QualitySettings::shadows() {
    return S().shadows;
}
void QualitySettings::SetShadows(ShadowQuality q) {
    S().shadows = q;
    ++S().version;
}

float QualitySettings::shadowDistance() {
    return S().shadowDistance;
}
void QualitySettings::SetShadowDistance(float d) {
    S().shadowDistance = std::isfinite(d) ? std::max(d, 0.f) : S().shadowDistance;
    ++S().version;
}

int QualitySettings::vSyncCount() {
    return S().vSync;
}
void QualitySettings::SetVSyncCount(int count) {
    S().vSync = std::clamp(count, 0, 1);
    ++S().version;
}

uint64_t QualitySettings::version() {
    return S().version;
}

void QualitySettings::Reset() {
    const uint64_t v = S().version;
    S() = State{};
    S().version = v + 1;
}

}  // namespace engine
