/*
 * Turns an image's settings into triangles of the UI draw list. Populate chooses between nine
 * quads of a bordered sprite, nine quads of the shared round-corner mask, one plain quad, and the
 * partial shape from FillGeometry. Both nine-quad paths end in AddNineSlice and differ in the
 * texture and in where the borders come from. FillGeometry works in unit coordinates of the
 * rectangle, so position and texture coordinates are cut together and a partly filled sprite is
 * cropped, not squeezed.
 */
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

// `a` is the top-left and `b` the bottom-right corner in unit coordinates; the two triangles share
// the diagonal from `a` to `b`.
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
    // Dividing by the larger component pushes the direction from the circle out to the square: 45
    // degrees gives (0.71, -0.71), then (1, -1), and so the corner (1, 0). Sine and cosine are
    // never both zero, so the division holds.
    const float m = std::max(std::abs(d.x), std::abs(d.y));
    d /= m;
    return {0.5f + 0.5f * d.x, 0.5f + 0.5f * d.y};
}
}  // namespace

void Image::SetFillAmount(float amount) {
    // std::clamp would let NaN through, and the comparisons with 0 and 1 in FillGeometry would
    // then all fail.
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
    // A full amount takes the plain quad whatever the method, so a complete radial sweep needs no
    // fan.
    if (type != Type::Filled || fillAmount_ >= 1.f) {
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
            // Any origin other than Top fills from the bottom, the default Left included; the
            // horizontal case likewise treats all but Right as Left.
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
                // Angle from the start ray to this corner in the direction of the sweep. fmod
                // keeps the sign of its dividend, so 720 is added to keep it positive: start 0
                // counterclockwise with corner 315 gives 405, then 45.
                float s = std::fmod((corner - start) * dir + 720.f, 360.f);
                if (s > 0 && s < sweep) at.push_back(s);
            }
            at.push_back(sweep);
            // Corners were visited in fixed clockwise order, which is not sweep order for each
            // start: from 90 clockwise, corner 45 lies at 315 but corner 135 at 45. Half a sweep
            // from the top gives 0, 45, 135, 180 and so three triangles.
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

const Texture& Image::RoundedMask() {
    // A white square with round corners of kMaskRadius pixels: sliced at the radius, its
    // corners are the four quarters of the circle and its middle is solid. Coverage is sampled
    // 4x4 per pixel for a soft edge.
    static const Texture* mask = [] {
        constexpr int size = kMaskRadius * 2 + 2;
        constexpr float r = static_cast<float>(kMaskRadius);
        auto* t = new Texture(size, size);
        t->SetName("rounded corner mask");
        auto& px = t->pixels();
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                int covered = 0;
                for (int sy = 0; sy < 4; ++sy)
                    for (int sx = 0; sx < 4; ++sx) {
                        const float fx = static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / 4.f;
                        const float fy = static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / 4.f;
                        // Clamping finds the nearest point of the inner square between the corner
                        // centres (32 to 34 here). Samples beside or inside it have a zero offset
                        // on that axis, so only the corners are rounded.
                        const float dx = fx - std::clamp(fx, r, static_cast<float>(size) - r);
                        const float dy = fy - std::clamp(fy, r, static_cast<float>(size) - r);
                        if (dx * dx + dy * dy <= r * r) ++covered;
                    }
                const size_t i = (static_cast<size_t>(y) * size + static_cast<size_t>(x)) * 4;
                px[i] = px[i + 1] = px[i + 2] = 255;
                // All 16 samples covered gives 255, 8 give 127. Colour stays white even where
                // alpha is 0, so the vertex colour alone sets the hue.
                px[i + 3] = static_cast<uint8_t>(covered * 255 / 16);
            }
        t->MarkChanged();
        return t;
    }();
    return *mask;
}

void Image::AddNineSlice(UiDrawList& list, const UiRect& r, Vector4 e, const Vector4& uv, const Color& c,
                         const Texture* texture) {
    // Borders wider than the rectangle shrink together so the corners still meet.
    const float sx = e.x + e.z > r.width && e.x + e.z > 0 ? r.width / (e.x + e.z) : 1.f;
    const float sy = e.y + e.w > r.height && e.y + e.w > 0 ? r.height / (e.y + e.w) : 1.f;
    e = {e.x * sx, e.y * sy, e.z * sx, e.w * sy};
    const float xs[4] = {r.x, r.x + e.x, r.xMax() - e.z, r.xMax()};
    const float ys[4] = {r.y, r.y + e.y, r.yMax() - e.w, r.yMax()};
    const float us[4] = {0, uv.x, 1 - uv.z, 1};
    const float vs[4] = {0, uv.y, 1 - uv.w, 1};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const Vector2 size{xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
            // Drops rows and columns without extent, such as a zero border or a middle that the
            // corners have used up.
            if (size.x <= 0 || size.y <= 0) continue;
            list.AddQuad({xs[col], ys[row]}, size, c, texture, {us[col], vs[row], us[col + 1], vs[row + 1]});
        }
}

void Image::Populate(UiDrawList& list, const UiRect& screenRect, float pixelScale, float alpha) {
    const Color c = DrawColor(alpha);
    if (c.a <= 0) return;
    const Texture* tex = activeSprite();
    if (type == Type::Sliced && tex && tex->width() > 0 && tex->height() > 0) {
        // From sprite pixels to window pixels: a 12-pixel border with borderScale 0.5 at 2 pixels
        // per canvas unit is 12 pixels wide on screen.
        const float k = borderScale * pixelScale;
        const Vector4 uvEdges{
            border.x / static_cast<float>(tex->width()), border.y / static_cast<float>(tex->height()),
            border.z / static_cast<float>(tex->width()), border.w / static_cast<float>(tex->height())};
        AddNineSlice(list, screenRect, border * k, uvEdges, c, tex);
        return;
    }
    // The mask takes the texture's place in the draw call, so rounding applies only when no sprite
    // is drawn. A sliced image without a sprite can land here as well.
    if (cornerRadius > 0 && !tex && type != Type::Filled) {
        const Texture& mask = RoundedMask();
        // Capped at half of each side: a radius of 16 on a 100 by 20 rectangle becomes 10, which
        // gives fully round ends.
        const float radius =
            std::min({cornerRadius * pixelScale, screenRect.width * 0.5f, screenRect.height * 0.5f});
        const float uvr = static_cast<float>(kMaskRadius) / static_cast<float>(mask.width());
        AddNineSlice(list, screenRect, {radius, radius, radius, radius}, {uvr, uvr, uvr, uvr}, c, &mask);
        return;
    }
    if (type != Type::Filled || fillAmount_ >= 1.f) {
        list.AddQuad(screenRect.min(), screenRect.size(), c, tex, uvRect);
        return;
    }
    std::vector<UiVertex> v = FillGeometry(screenRect, c);
    if (!v.empty()) list.AddTriangles(v, tex);
}

}  // namespace engine
