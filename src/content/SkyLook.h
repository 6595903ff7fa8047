// The light and sky of each time of day and weather: the sun's colour, strength and angle,
// the ambient light, the fog and the sky's gradient. Rain draws an overcast grey over any
// time of day, with a dimmer sun and the fog closer in.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/RenderSettings.h"

namespace content {

struct SkyLook {
    engine::Color sun;
    float sunIntensity = 1;
    float sunPitch = 50;  // degrees below the horizontal the sunlight travels
    float sunYaw = 35;    // degrees about the vertical it travels toward
    engine::Color ambient;
    engine::Color fog;
    float fogStart = 150, fogEnd = 900;
    engine::SkyGradient sky;
    bool longShadows = false;  // a low sun's shadows laid on the ground by the scenery
};

// `dayCycle` as stored: 0 day, 1 evening, 2 night; another value looks like day.
SkyLook SkyLookFor(int dayCycle, bool rain);

// Where the sun's shadow of a point one metre above the ground falls, from its foot; zero
// unless the look has a low sun's long shadows (a clear evening).
engine::Vector3 GroundShadowPerMetre(const SkyLook& look);

// Puts the look into the engine's render settings and makes the scene's sun. Fog stays off:
// the route controller switches it on.
void ApplySkyLook(const SkyLook& look);

}  // namespace content
