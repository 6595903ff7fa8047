// Engine-wide rendering quality: the quality level (0 to 3: shadow-map size, resolution scale,
// anti-aliasing and soft-shadow filtering), the shadow mode, the shadow distance and the vertical-sync count.
// The values stay in force across scene loads until set again.
#pragma once

#include <cstdint>

namespace engine {

enum class ShadowQuality {
    Disable,   // no shadows at all
    HardOnly,  // every shadow drawn hard (one depth test per pixel)
    All,       // each light's own kind: soft shadows filtered, hard ones not
};

struct QualityLevel {
    int shadowMapSize;      // texels per side of the sun's shadow map
    float resolutionScale;  // the 3D view is drawn at this fraction of the window, then scaled up
    int antiAliasing;       // multisample count; 0 or 1 means none
    int softShadowTaps;     // filtered samples of a soft shadow edge: 1, 4 or 9
};

class QualitySettings {
public:
    static constexpr int kLevelCount = 4;

    // Sets the level; a value outside 0..3 is clamped into it (and logged).
    static void SetQualityLevel(int level);
    static int GetQualityLevel();
    static const QualityLevel& level(int index);  // clamped like SetQualityLevel
    static const QualityLevel& current() { return level(GetQualityLevel()); }

    static ShadowQuality shadows();
    static void SetShadows(ShadowQuality q);
    // Shadows are drawn up to this distance from the camera; negative values are treated as 0.
    static float shadowDistance();
    static void SetShadowDistance(float d);
    // 0: frames are presented at once, 1: on every display refresh. Other values are clamped.
    static int vSyncCount();
    static void SetVSyncCount(int count);

    // Raised on every change, so the renderer applies settings only when they moved.
    static uint64_t version();
    // Back to the defaults: level 2, all shadows, 70 units, vertical sync 0 (tests).
    static void Reset();
};

}  // namespace engine
