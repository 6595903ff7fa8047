// Scene-wide look: fog and ambient light. Engine-wide values that stay in force across scene
// loads until set again.
#pragma once

#include "engine/core/Math.h"

namespace engine {

enum class FogMode { Linear, Exponential, ExponentialSquared };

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

    // How much of a surface at `distance` still shows (1: no fog, 0: all fog), as the shaders compute it.
    static float FogVisibility(float distance);
    // Back to the defaults (tests).
    static void Reset();
};

}  // namespace engine
