#include "content/SkyLook.h"

#include "engine/core/GameObject.h"
#include "engine/render/Light.h"

namespace content {

using engine::Color;

namespace {
SkyLook Day() {
    SkyLook l;
    l.sun = {1.f, 0.97f, 0.9f};
    l.sunIntensity = 1.1f;
    l.sunPitch = 50;
    l.ambient = {0.45f, 0.5f, 0.58f};
    l.fog = {0.72f, 0.8f, 0.88f};
    l.sky = {{0.3f, 0.5f, 0.86f}, {0.7f, 0.79f, 0.88f}, {0.02f, 0.01f, 0.f}, 0.1f};
    l.sky.disc = {1.1f, 1.05f, 0.9f};
    l.sky.cloudCover = 0.45f;
    l.sky.cloudLit = {1.f, 1.f, 0.98f};
    l.sky.cloudShade = {0.72f, 0.76f, 0.84f};
    return l;
}

// A low warm sun across the road: long shadows and a glowing sky toward the horizon.
SkyLook Evening() {
    SkyLook l;
    l.sun = {1.f, 0.6f, 0.32f};
    l.sunIntensity = 0.9f;
    l.sunPitch = 15;
    l.sunYaw = 120;
    l.longShadows = true;
    l.ambient = {0.36f, 0.3f, 0.36f};
    l.sky = {{0.2f, 0.26f, 0.48f}, {0.62f, 0.44f, 0.42f}, {0.32f, 0.13f, 0.f}, 0.12f};
    l.fog = {0.9f, 0.56f, 0.42f};
    l.sky.disc = {1.3f, 0.72f, 0.32f};
    l.sky.discSize = 0.9991f;  // a low sun looks larger
    l.sky.cloudCover = 0.4f;
    l.sky.cloudLit = {1.f, 0.7f, 0.52f};
    l.sky.cloudShade = {0.42f, 0.34f, 0.44f};
    return l;
}

// Moonlight and a dark sky over a warm glow of distant towns at the horizon; the fog fades
// the far land into that glow.
SkyLook Night() {
    SkyLook l;
    l.sun = {0.45f, 0.55f, 0.8f};
    l.sunIntensity = 0.16f;
    l.sunPitch = 35;
    l.ambient = {0.07f, 0.08f, 0.13f};
    l.sky = {{0.005f, 0.01f, 0.035f}, {0.04f, 0.05f, 0.09f}, {0.17f, 0.09f, 0.035f}, 0.07f};
    l.fog = {0.09f, 0.07f, 0.08f};
    l.fogStart = 40;
    l.fogEnd = 260;
    // The moon where the moonlight comes from, stars, and a few clouds lit faintly from below.
    l.sky.disc = {0.75f, 0.78f, 0.86f};
    l.sky.discSize = 0.99975f;
    l.sky.stars = 0.9f;
    l.sky.cloudCover = 0.25f;
    l.sky.cloudLit = {0.13f, 0.12f, 0.15f};
    l.sky.cloudShade = {0.05f, 0.05f, 0.08f};
    return l;
}

// Mixes a grey of the colour's own brightness with a small share of the original, slightly bluer.
// Evening fog {0.9, 0.56, 0.42} has a brightness of 0.647, and with 0.6 and 0.15 it becomes about
// {0.52, 0.47, 0.46}.
Color Overcast(const Color& c, float grey, float keep) {
    const float lum = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    return {lum * grey + c.r * keep, lum * grey + c.g * keep, lum * grey + c.b * keep * 0.9f + 0.02f, 1.f};
}
}  // namespace

SkyLook SkyLookFor(int dayCycle, bool rain) {
    SkyLook l = dayCycle == 1 ? Evening() : dayCycle == 2 ? Night() : Day();
    // The disc sits where the light comes from.
    l.sky.toSun = -(engine::Euler(l.sunPitch, l.sunYaw, 0) * engine::kForward);
    if (rain) {
        l.sky.zenith = Overcast(l.sky.zenith, 0.55f, 0.12f);
        l.sky.horizon = Overcast(l.sky.horizon, 0.55f, 0.12f);
        l.sky.glow = Overcast(l.sky.glow, 0.3f, 0.1f);
        l.fog = Overcast(l.fog, 0.6f, 0.15f);
        l.ambient = Overcast(l.ambient, 0.75f, 0.1f);
        l.sunIntensity *= 0.45f;
        l.longShadows = false;  // overcast
        // A low grey lid of cloud: no sun, no moon, no stars.
        l.sky.disc = Color::Black();
        l.sky.stars = 0;
        l.sky.cloudCover = 0.95f;
        l.sky.cloudLit = Overcast(l.sky.horizon, 0.9f, 0.1f);
        l.sky.cloudShade = Overcast(l.sky.zenith, 0.6f, 0.05f);
        l.fogStart = 40;
        if (dayCycle != 2) l.fogEnd = 420;
    }
    return l;
}

engine::Vector3 GroundShadowPerMetre(const SkyLook& l) {
    if (!l.longShadows) return engine::Vector3{0};
    const engine::Vector3 travel = engine::Euler(l.sunPitch, l.sunYaw, 0) * engine::kForward;
    // A sun at or above the horizontal would cast an endless or reversed shadow, and the division
    // below needs a clear downward part.
    if (travel.y > -1e-3f) return engine::Vector3{0};
    // Scales the ray to one metre of drop. At the evening pitch of 15 degrees it falls 0.26 while
    // covering 0.97 sideways, so the shadow is about 3.7 metres long per metre of height.
    return {travel.x / -travel.y, 0, travel.z / -travel.y};
}

// Each call creates another "Sun" object, so a second call in the same scene would add a second
// light.
void ApplySkyLook(const SkyLook& l) {
    engine::GameObject* sun = engine::GameObject::Create("Sun");
    sun->transform().SetEulerAngles({l.sunPitch, l.sunYaw, 0});
    auto* light = sun->AddComponent<engine::Light>();
    light->SetColor(l.sun);
    light->SetIntensity(l.sunIntensity);
    engine::RenderSettings::SetAmbientLight(l.ambient);
    engine::RenderSettings::SetFogColor(l.fog);
    engine::RenderSettings::SetFogMode(engine::FogMode::Linear);
    engine::RenderSettings::SetFogStartDistance(l.fogStart);
    engine::RenderSettings::SetFogEndDistance(l.fogEnd);
    engine::RenderSettings::SetFog(false);
    engine::RenderSettings::SetSky(l.sky);
}

}  // namespace content
