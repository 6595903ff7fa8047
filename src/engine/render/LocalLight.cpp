/*
 * Keeps a shared list of enabled local lights and turns the ones that matter to a viewer into
 * shader parameters. Selection filters first, then ranks by distance, and converts only the lights
 * it keeps.
 */
#include "engine/render/LocalLight.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

// Leaves the list on destruction as well, so that it keeps no pointer to a dead light.
LocalLight::~LocalLight() {
    LocalLight::OnDisable();
}

void LocalLight::OnEnable() {
    enabled_.Add(this, enabledSlot_);
}

void LocalLight::OnDisable() {
    enabled_.Remove(enabledSlot_, [](LocalLight* l) -> int& { return l->enabledSlot_; });
}

void LocalLight::SetConeAngles(float innerDeg, float outerDeg) {
    // The outer angle is clamped first because it bounds the inner one: inner 60 with outer 40
    // gives 40 for both.
    outer_ = std::clamp(outerDeg, 1.f, 179.f);
    inner_ = std::clamp(innerDeg, 0.f, outer_);
}

void SelectLocalLights(const std::vector<LocalLight*>& lights, const Vector3& viewer, float viewRadius,
                       int max, std::vector<LocalLightParams>& out) {
    out.clear();
    // A negative max would turn into a huge count in the size_t cast below.
    if (max <= 0) return;
    // Distance squared with each candidate, kept in `out`'s own order while choosing.
    thread_local std::vector<std::pair<float, const LocalLight*>> near;
    near.clear();
    for (const LocalLight* l : lights) {
        if (!l || l->intensity() <= 0 || l->color().r + l->color().g + l->color().b <= 0) continue;
        const Vector3 p = l->transform().position();
        const float d = glm::length(p - viewer);
        // Range counts towards reach: with a view radius of 50, a light 55 away with range 10
        // stays.
        if (d - l->range() > viewRadius) continue;
        near.emplace_back(d * d, l);
    }
    const size_t keep = std::min(near.size(), static_cast<size_t>(max));
    // Only the kept front part gets sorted, nearest first; equal distances come in no fixed order.
    std::partial_sort(near.begin(), near.begin() + static_cast<std::ptrdiff_t>(keep), near.end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < keep; ++i) {
        const LocalLight& l = *near[i].second;
        LocalLightParams p;
        p.position = l.transform().position();
        p.range = l.range();
        const Color c = l.color();
        p.color = {c.r * l.intensity(), c.g * l.intensity(), c.b * l.intensity(), 1};
        if (l.type() == LocalLightType::Spot) {
            p.direction = glm::normalize(l.transform().forward());
            // Cone angles are full widths, so 90 degrees gives the cosine of 45, about 0.707.
            p.cosOuter = std::cos(glm::radians(l.outerAngle() * 0.5f));
            p.cosInner = std::cos(glm::radians(l.innerAngle() * 0.5f));
            // The smooth step between them needs a gap.
            p.cosInner = std::max(p.cosInner, p.cosOuter + 1e-4f);
        } else {
            // Below any cosine: the cone's smooth step is 1 every way.
            p.cosOuter = -2.f;
            p.cosInner = -1.5f;
        }
        out.push_back(p);
    }
}

}  // namespace engine
