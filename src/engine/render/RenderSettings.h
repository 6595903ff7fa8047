// Scene-wide look: fog and ambient light. Engine-wide values that stay in force across scene
// loads until set again.
#pragma once

#include "engine/core/Math.h"

namespace engine {

enum class FogMode { Linear, Exponential, ExponentialSquared };

// The sky behind a camera that clears to the sky: from `horizon` straight ahead to `zenith`
// overhead, with `glow` added near the horizon and fading out `glowHeight` up (as the sine of
// the angle above the horizon). Below the horizon it stays the horizon's colour and glow.
struct SkyGradient {
    Color zenith{0.3f, 0.5f, 0.85f, 1.f};
    Color horizon{0.72f, 0.8f, 0.88f, 1.f};
    Color glow{0.f, 0.f, 0.f, 1.f};
    float glowHeight = 0.1f;
    // The colour seen looking along `direction` (a unit vector), as the sky shader draws it.
    Color At(const Vector3& direction) const;
};

class RenderSettings {
public:
    static bool fog();
    static void SetFog(bool on);
    static const Color& fogColor();
    static void SetFogColor(const Color& c);
    static FogMode fogMode();
    static void SetFogMode(FogMode m);
    // Exponential modes; negative values are treated as 0.
    static float fogDensity();
    static void SetFogDensity(float d);
    // Linear mode: distances from the camera where fog begins and where it is complete.
    static float fogStartDistance();
    static void SetFogStartDistance(float d);
    static float fogEndDistance();
    static void SetFogEndDistance(float d);
    static const Color& ambientLight();
    static void SetAmbientLight(const Color& c);
    static const SkyGradient& sky();
    static void SetSky(const SkyGradient& sky);

    // How much of a surface at `distance` still shows (1: no fog, 0: all fog), as the shaders compute it.
    static float FogVisibility(float distance);
    // Back to the defaults (tests).
    static void Reset();
};

}  // namespace engine
