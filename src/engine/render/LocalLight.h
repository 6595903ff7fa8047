// A light with a place and a reach: a spot (a cone along its object's forward axis) or a
// point light, with a colour, an intensity, a range and, for a spot, its cone's inner and
// outer angles. Local lights cast no shadows. Each frame the renderer takes the few enabled
// ones nearest the camera (`SelectLocalLights`), so a frame's light cost is bounded.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/EnabledRegistry.h"

namespace engine {

enum class LocalLightType { Spot, Point };

class LocalLight : public Component {
public:
    // Lights a single draw can take; more are dropped, farthest from the camera first.
    static constexpr int kMaxPerDraw = 8;

    LocalLight() = default;
    ~LocalLight() override;

    LocalLightType type() const { return type_; }
    void SetType(LocalLightType t) { type_ = t; }
    const Color& color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    float intensity() const { return intensity_; }
    void SetIntensity(float v) { intensity_ = v < 0 ? 0 : v; }
    // Distance at which the light has faded to nothing; at least 0.01.
    float range() const { return range_; }
    void SetRange(float r) { range_ = r < 0.01f ? 0.01f : r; }
    // Full cone angles in degrees: full light inside `inner`, none outside `outer`. The outer
    // angle is kept within 1..179 and the inner one within 0..outer.
    float innerAngle() const { return inner_; }
    float outerAngle() const { return outer_; }
    void SetConeAngles(float innerDeg, float outerDeg);

    static const std::vector<LocalLight*>& Enabled() { return enabled_.items(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    LocalLightType type_ = LocalLightType::Spot;
    Color color_{1.f, 0.97f, 0.88f, 1.f};
    float intensity_ = 1.f;
    float range_ = 10.f;
    float inner_ = 30.f, outer_ = 45.f;
    int enabledSlot_ = -1;
    static inline EnabledRegistry<LocalLight> enabled_;
};

// One selected light as the shaders take it, in world space.
struct LocalLightParams {
    Vector3 position{0};
    float range = 1;
    Vector3 direction{0, 0, 1};  // where a spot shines; unused for a point light
    float cosOuter = -2;         // cosines of the half angles; below -1 for a point light
    float cosInner = -1.5f;
    Color color;  // colour times intensity
};

// The lights a frame draws with: of `lights`, those that give light (intensity above 0) and
// whose reach touches a sphere of `viewRadius` around `viewer`, at most `max` of them, the
// nearest first. `out` is cleared and refilled (no allocation once it has grown).
void SelectLocalLights(const std::vector<LocalLight*>& lights, const Vector3& viewer, float viewRadius,
                       int max, std::vector<LocalLightParams>& out);

}  // namespace engine
