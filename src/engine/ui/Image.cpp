#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979f;

UiVertex Vertex(const UiRect& r, const Vector4& uv, const Vector2& unit, const Color& c) {
    // unit: position inside the rect in [0, 1]², y down.
    return {{r.x + unit.x * r.width, r.y + unit.y * r.height},
            {uv.x + (uv.z - uv.x) * unit.x, uv.y + (uv.w - uv.y) * unit.y},
            c};
}

void Quad(std::vector<UiVertex>& out, const UiRect& r, const Vector4& uv, Vector2 a, Vector2 b,
          const Color& c) {
    const UiVertex v0 = Vertex(r, uv, a, c), v1 = Vertex(r, uv, {b.x, a.y}, c), v2 = Vertex(r, uv, b, c),
                   v3 = Vertex(r, uv, {a.x, b.y}, c);
    out.insert(out.end(), {v0, v1, v2, v0, v2, v3});
}

// Point where a ray from the centre at clockwise angle `deg` (0 = up) meets the unit square's edge.
Vector2 Edge(float deg) {
    const float rad = deg * kPi / 180.f;
    Vector2 d{std::sin(rad), -std::cos(rad)};
    const float m = std::max(std::abs(d.x), std::abs(d.y));
    d /= m;
    return {0.5f + 0.5f * d.x, 0.5f + 0.5f * d.y};
}
}  // namespace

void Image::SetFillAmount(float amount) {
    if (std::isnan(amount)) return;
    fillAmount_ = std::clamp(amount, 0.f, 1.f);
}

const Texture* Image::activeSprite() const {
    if (const Texture* o = overrideSprite.Get()) return o;
    return sprite.Get();
}

std::vector<UiVertex> Image::FillGeometry(const UiRect& r, const Color& c) const {
    std::vector<UiVertex> out;
    if (r.width <= 0 || r.height <= 0) return out;
    if (type == Type::Simple || fillAmount_ >= 1.f) {
        Quad(out, r, uvRect, {0, 0}, {1, 1}, c);
        return out;
    }
    const float f = fillAmount_;
    if (f <= 0) return out;
    switch (fillMethod) {
        case FillMethod::Horizontal:
            if (fillOrigin == FillOrigin::Right)
                Quad(out, r, uvRect, {1 - f, 0}, {1, 1}, c);
            else
                Quad(out, r, uvRect, {0, 0}, {f, 1}, c);
            return out;
        case FillMethod::Vertical:
            if (fillOrigin == FillOrigin::Top)
                Quad(out, r, uvRect, {0, 0}, {1, f}, c);
            else
                Quad(out, r, uvRect, {0, 1 - f}, {1, 1}, c);
            return out;
        case FillMethod::Radial360: {
            float start = 0;
            switch (fillOrigin) {
                case FillOrigin::Top:
                    start = 0;
                    break;
                case FillOrigin::Right:
                    start = 90;
                    break;
                case FillOrigin::Bottom:
                    start = 180;
                    break;
                case FillOrigin::Left:
                    start = 270;
                    break;
            }
            const float sweep = f * 360.f;
            const float dir = fillClockwise ? 1.f : -1.f;
            // The fan's rim: the start and end rays plus every square corner swept past.
            std::vector<float> at{0};
            for (float corner : {45.f, 135.f, 225.f, 315.f}) {
                float s = std::fmod((corner - start) * dir + 720.f, 360.f);
                if (s > 0 && s < sweep) at.push_back(s);
            }
            at.push_back(sweep);
            std::sort(at.begin(), at.end());
            const UiVertex centre = Vertex(r, uvRect, {0.5f, 0.5f}, c);
            for (size_t i = 0; i + 1 < at.size(); ++i) {
                if (at[i + 1] - at[i] <= 0) continue;
                out.push_back(centre);
                out.push_back(Vertex(r, uvRect, Edge(start + dir * at[i]), c));
                out.push_back(Vertex(r, uvRect, Edge(start + dir * at[i + 1]), c));
            }
            return out;
        }
    }
    return out;
}

void Image::Populate(UiDrawList& list, const UiRect& screenRect, float /*pixelScale*/, float alpha) {
    const Color c = DrawColor(alpha);
    if (c.a <= 0) return;
    const Texture* tex = activeSprite();
    if (type == Type::Simple || fillAmount_ >= 1.f) {
        list.AddQuad(screenRect.min(), screenRect.size(), c, tex, uvRect);
        return;
    }
    std::vector<UiVertex> v = FillGeometry(screenRect, c);
    if (!v.empty()) list.AddTriangles(v, tex);
}

}  // namespace engine
