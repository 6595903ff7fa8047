// Scene-wide look: fog and ambient light. Engine-wide values that stay in force across scene
// loads until set again.
#pragma once

#include "engine/core/Math.h"

namespace engine {

enum class FogMode { Linear, Exponential, ExponentialSquared };

// The sky behind a camera that clears to the sky: from `horizon` straight ahead to `zenith`
// overhead, with `glow` added near the horizon and fading out `glowHeight` up (as the sine of
// the angle above the horizon). Below the horizon it stays the horizon's colour and glow.
// Over the gradient the shader draws, when asked, a disc toward `toSun` (the sun or the
// moon), stars, and clouds covering a share of the sky; all three are off by default.
struct SkyGradient {
    Color zenith{0.3f, 0.5f, 0.85f, 1.f};
    Color horizon{0.72f, 0.8f, 0.88f, 1.f};
    Color glow{0.f, 0.f, 0.f, 1.f};
    float glowHeight = 0.1f;
    Vector3 toSun{0, 1, 0};               // unit vector toward the disc
    Color disc{0.f, 0.f, 0.f, 1.f};       // added over the sky; black: no disc
    float discSize = 0.9994f;             // cosine of the disc's angular radius
    float stars = 0;                      // brightness of the stars, 0 for none
    float cloudCover = 0;                 // 0 a clear sky, 1 overcast
    Color cloudLit{1.f, 1.f, 1.f, 1.f};   // the clouds' sunlit tops
    Color cloudShade{0.7f, 0.72f, 0.78f, 1.f};  // and their undersides
    // The gradient's colour looking along `direction` (a unit vector), as the sky shader
    // draws it under the disc, the stars and the clouds.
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
