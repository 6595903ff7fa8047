/*
 * Holds one process-wide set of fog, ambient and sky values and computes fog visibility and sky
 * colour. Getters and setters reach the same State through S(). The setters for fog numbers and
 * glow height filter out non-finite input, so FogVisibility works from finite settings.
 */
#include "engine/render/RenderSettings.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
struct State {
    bool fog = false;
    Color fogColor{0.6f, 0.66f, 0.72f, 1.f};
    FogMode mode = FogMode::ExponentialSquared;
    float density = 0.01f;
    float start = 0.f;
    float end = 300.f;
    Color ambient{0.38f, 0.4f, 0.46f, 1.f};
    SkyGradient sky;
};
// A function-local static is built on first use, so other static initialisers can already call in.
State& S() {
    static State s;
    return s;
}
float Finite(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}
}  // namespace

bool RenderSettings::fog() {
    return S().fog;
}
void RenderSettings::SetFog(bool on) {
    S().fog = on;
}
const Color& RenderSettings::fogColor() {
    return S().fogColor;
}
void RenderSettings::SetFogColor(const Color& c) {
    S().fogColor = c;
}
FogMode RenderSettings::fogMode() {
    return S().mode;
}
void RenderSettings::SetFogMode(FogMode m) {
    S().mode = m;
}
float RenderSettings::fogDensity() {
    return S().density;
}
void RenderSettings::SetFogDensity(float d) {
    // Finite runs first because std::max does not reliably discard a NaN; NaN, infinity and -1 all
    // end as 0.
    S().density = std::max(Finite(d, 0), 0.f);
}
float RenderSettings::fogStartDistance() {
    return S().start;
}
void RenderSettings::SetFogStartDistance(float d) {
    // A non-finite distance keeps the previous value.
    S().start = Finite(d, S().start);
}
float RenderSettings::fogEndDistance() {
    return S().end;
}
void RenderSettings::SetFogEndDistance(float d) {
    S().end = Finite(d, S().end);
}
const Color& RenderSettings::ambientLight() {
    return S().ambient;
}
void RenderSettings::SetAmbientLight(const Color& c) {
    S().ambient = c;
}

const SkyGradient& RenderSettings::sky() {
    return S().sky;
}
void RenderSettings::SetSky(const SkyGradient& sky) {
    S().sky = sky;
    // At divides by this height, so it is kept above zero.
    S().sky.glowHeight = std::max(Finite(sky.glowHeight, 0.1f), 1e-3f);
}

Color SkyGradient::At(const Vector3& direction) const {
    const float e = direction.y;
    // The square root makes the colour change fastest near the horizon: a y of 0.25 is already
    // halfway to the zenith.
    const float up = std::sqrt(std::clamp(e, 0.f, 1.f));
    const float g = std::exp(-std::max(e, 0.f) / std::max(glowHeight, 1e-3f));
    const auto mix = [&](float h, float z, float gl) { return h + (z - h) * up + gl * g; };
    return {mix(horizon.r, zenith.r, glow.r), mix(horizon.g, zenith.g, glow.g),
            mix(horizon.b, zenith.b, glow.b), 1.f};
}

float RenderSettings::FogVisibility(float distance) {
    const State& s = S();
    if (!s.fog) return 1.f;
    distance = std::max(distance, 0.f);
    switch (s.mode) {
        case FogMode::Linear: {
            const float span = s.end - s.start;
            // With no usable span the division is skipped and fog becomes a hard edge at the end
            // distance.
            if (span <= 1e-6f) return distance < s.end ? 1.f : 0.f;
            return std::clamp((s.end - distance) / span, 0.f, 1.f);
        }
        case FogMode::Exponential:
            return std::clamp(std::exp(-s.density * distance), 0.f, 1.f);
        case FogMode::ExponentialSquared: {
            // Density 0.01 at distance 100 gives exp(-1), about 0.37.
            const float d = s.density * distance;
            return std::clamp(std::exp(-d * d), 0.f, 1.f);
        }
    }
    return 1.f;
}

void RenderSettings::Reset() {
    S() = State{};
}

}  // namespace engine
