// The sun: a directional light shining along its object's forward axis, with a colour, an
// intensity and the kind of shadows it casts (limited by the engine-wide shadow mode).
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/EnabledRegistry.h"

namespace engine {

enum class LightShadows { None, Hard, Soft };

class Light : public Component {
public:
    Light() = default;
    ~Light() override;

    const Color& color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    float intensity() const { return intensity_; }
    void SetIntensity(float v) { intensity_ = v < 0 ? 0 : v; }
    LightShadows shadows() const { return shadows_; }
    void SetShadows(LightShadows s) { shadows_ = s; }
    // 0: shadows leave full light, 1: shadowed parts get only ambient light.
    float shadowStrength() const { return shadowStrength_; }
    void SetShadowStrength(float v) { shadowStrength_ = Clamp01(v); }
    // World direction the light travels in.
    Vector3 direction() const { return transform().forward(); }

    // The enabled light with the highest intensity; null when the scene has none.
    static Light* sun();

    void OnEnable() override;
    void OnDisable() override;

private:
    Color color_{1.f, 0.96f, 0.9f, 1.f};
    float intensity_ = 1.f;
    LightShadows shadows_ = LightShadows::Soft;
    float shadowStrength_ = 0.85f;
    int enabledSlot_ = -1;
    static inline EnabledRegistry<Light> enabled_;
};

}  // namespace engine
