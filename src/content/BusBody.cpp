#include "content/BusBody.h"

#include <algorithm>
#include <cmath>

#include "content/BusBuilder.h"
#include "content/ShapeKit.h"
#include "content/SignLetters.h"
#include "engine/render/MeshRenderer.h"

namespace content {

using engine::Mesh;
using engine::Vector2;

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kArcSteps = 4;     // segments of each rounded corner
constexpr int kRoofSteps = 4;    // segments of the roof's rounding
constexpr float kWall = 0.05f;   // how far the lining sits inside the skin

Color Hex(const std::string& s, Color fallback) {
    return engine::ParseHexColor(s).value_or(fallback);
}

// A triangle wound counter-clockwise round `outward`, with a normal per corner.
void Tri(Mesh& m, Vector3 a, Vector3 b, Vector3 c, Vector3 na, Vector3 nb, Vector3 nc, const Vector3& outward) {
    if (glm::dot(glm::cross(b - a, c - a), outward) < 0) {
        std::swap(b, c);
        std::swap(nb, nc);
    }
    if (glm::length(glm::cross(b - a, c - a)) < 1e-9f) return;
    auto& v = m.vertices();
    const auto base = static_cast<uint32_t>(v.size());
    v.push_back({a, na, {0, 0}});
    v.push_back({b, nb, {0, 0}});
    v.push_back({c, nc, {0, 0}});
    m.indices().insert(m.indices().end(), {base, base + 1, base + 2});
}

void Quad(Mesh& m, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Vector3& na,
          const Vector3& nb, const Vector3& nc, const Vector3& nd) {
    const Vector3 out = na + nb + nc + nd;
    Tri(m, a, b, c, na, nb, nc, out);
    Tri(m, a, c, d, na, nc, nd, out);
}

void FlatQuad(Mesh& m, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Vector3& n) {
    Quad(m, a, b, c, d, n, n, n, n);
}

// A convex polygon in a side's (z, y) plane, laid at x with normal (nx, 0, 0).
void SidePolygon(Mesh& m, const std::vector<Vector2>& poly, float x, float nx) {
    const Vector3 n{nx, 0, 0};
    for (size_t i = 1; i + 1 < poly.size(); ++i)
        Tri(m, {x, poly[0].y, poly[0].x}, {x, poly[i].y, poly[i].x}, {x, poly[i + 1].y, poly[i + 1].x}, n, n, n, n);
}

// Keeps the part of `poly` (points (z, y)) where a z + b y + c <= 0.
std::vector<Vector2> Clip(const std::vector<Vector2>& poly, float a, float b, float c) {
    std::vector<Vector2> out;
    const auto f = [&](const Vector2& p) { return a * p.x + b * p.y + c; };
    for (size_t i = 0; i < poly.size(); ++i) {
        const Vector2 &p = poly[i], &q = poly[(i + 1) % poly.size()];
        const float fp = f(p), fq = f(q);
        if (fp <= 0) out.push_back(p);
        if ((fp < 0 && fq > 0) || (fp > 0 && fq < 0)) out.push_back(p + (q - p) * (fp / (fp - fq)));
    }
    return out;
}

bool Inside(const Band& b, float y) {
    return y > b.bottom && y < b.top;
}
bool InAny(const std::vector<Band>& bands, float y) {
    return std::any_of(bands.begin(), bands.end(), [y](const Band& b) { return Inside(b, y); });
}
bool InAny(const std::vector<Span>& spans, float z) {
    return std::any_of(spans.begin(), spans.end(), [z](const Span& s) { return z > s.from && z < s.to; });
}

void SortUnique(std::vector<float>& v, float lo, float hi) {
    std::erase_if(v, [&](float x) { return x < lo - 1e-4f || x > hi + 1e-4f; });
    for (float& x : v) x = std::clamp(x, lo, hi);
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end(), [](float a, float b) { return std::abs(a - b) < 1e-3f; }), v.end());
}

// Where the side's panels are cut: along at the doors, windows, stairs and round the arches,
// up at the skirt, stripe, floor and window bands.
struct SideGrid {
    std::vector<std::vector<Span>> panes;  // each window band's openings
    std::vector<Span> doors;
    std::vector<float> zs, ys;
};

SideGrid GridOf(const BusShape& s, bool right) {
    const float zLo = s.rear + s.corner, zHi = s.front - s.corner;
    const float shoulder = s.roofShoulder();
    SideGrid g;
    for (size_t b = 0; b < s.windowBands.size(); ++b) g.panes.push_back(s.SideWindows(right, b));
    g.doors = right ? s.DoorSpans() : std::vector<Span>{};
    g.zs = {zLo, zHi};
    for (const Span& d : g.doors) g.zs.insert(g.zs.end(), {d.from, d.to});
    for (const auto& band : g.panes)
        for (const Span& p : band) g.zs.insert(g.zs.end(), {p.from, p.to});
    if (!right && s.stairs.length() > 0) g.zs.insert(g.zs.end(), {s.stairs.from, s.stairs.to});
    for (const float axle : {s.frontAxle, s.rearAxle})
        for (int i = 0; i <= 10; ++i) g.zs.push_back(axle - s.archRadius + 2 * s.archRadius * static_cast<float>(i) / 10);
    SortUnique(g.zs, zLo, zHi);
    g.ys = {s.skirt, s.stripe.bottom, s.stripe.top, s.doorTop, s.floor, shoulder};
    for (const Band& b : s.windowBands) g.ys.insert(g.ys.end(), {b.bottom, b.top});
    SortUnique(g.ys, s.skirt, shoulder);
    return g;
}

// The top of the wheel arch at `z`, or -1 outside both arches.
float ArchBottom(const BusShape& s, float z) {
    float y = -1;
    for (const float axle : {s.frontAxle, s.rearAxle}) {
        const float d = z - axle;
        if (std::abs(d) <= s.archRadius + 1e-4f)
            y = std::max(y, s.archCentre + std::sqrt(std::max(0.f, s.archRadius * s.archRadius - d * d)));
    }
    return y;
}

// Each cell of the grid that is no opening: a panel outside (paint, stripe or trim) and its
// lining inside above the floor.
void BuildSidePanels(std::vector<Mesh>& slots, const BusShape& s, float side, const SideGrid& g) {
    const bool right = side > 0;
    const float zHi = s.front - s.corner;
    const float rakePerMetre = s.rake / std::max(0.01f, s.roofShoulder() - s.screenBottom);
    const std::vector<float>& zs = g.zs;
    const std::vector<float>& ys = g.ys;
    for (size_t c = 0; c + 1 < zs.size(); ++c) {
        const float za = zs[c], zb = zs[c + 1], zm = (za + zb) / 2;
        const bool inArch = ArchBottom(s, zm) > 0;
        for (size_t r = 0; r + 1 < ys.size(); ++r) {
            const float y0 = ys[r], y1 = ys[r + 1], ym = (y0 + y1) / 2;
            if (right && InAny(g.doors, zm) && ym < s.doorTop) continue;
            bool hole = false, glazing = false;
            for (size_t b = 0; b < s.windowBands.size(); ++b)
                if (Inside(s.windowBands[b], ym)) {
                    glazing = true;
                    hole = hole || InAny(g.panes[b], zm);
                }
            if (!right && s.stairs.length() > 0 && zm > s.stairs.from && zm < s.stairs.to &&
                ym > s.windowBands.front().bottom && ym < s.windowBands.back().top)
                hole = true;
            if (hole) continue;
            float ya = y0, yb = y0;
            if (inArch) {
                ya = std::max(y0, ArchBottom(s, za));
                yb = std::max(y0, ArchBottom(s, zb));
                if (ya >= y1 && yb >= y1) continue;
                ya = std::min(ya, y1);
                yb = std::min(yb, y1);
            }
            std::vector<Vector2> poly{{za, ya}, {zb, yb}, {zb, y1}, {za, y1}};
            // The nose leans back up the windscreen: the side stops where its corner begins.
            poly = Clip(poly, 1, rakePerMetre, -(zHi + rakePerMetre * s.screenBottom));
            if (poly.size() < 3) continue;
            const int slot = glazing ? kTrim : Inside(s.stripe, ym) ? kStripe : kPaint;
            SidePolygon(slots[static_cast<size_t>(slot)], poly, side * s.width / 2, side);
            if (y1 <= s.floor + 1e-3f) continue;
            const std::vector<Vector2> inner = Clip(poly, 0, -1, s.floor);
            if (inner.size() >= 3)
                SidePolygon(slots[glazing ? kTrim : kLining], inner, side * (s.width / 2 - kWall), -side);
        }
    }
}

// The wheel wells: a dark lining round each arch and a wall inside it.
void BuildWheelWells(Mesh& dark, const BusShape& s, float side) {
    for (const float axle : {s.frontAxle, s.rearAxle}) {
        const float xo = side * s.width / 2, xi = side * (s.width / 2 - 0.5f);
        std::vector<Vector2> rim{{axle - s.archRadius, s.skirt}};
        for (int i = 0; i <= 10; ++i) {
            const float a = kPi * static_cast<float>(i) / 10;
            rim.push_back({axle - s.archRadius * std::cos(a), s.archCentre + s.archRadius * std::sin(a)});
        }
        rim.push_back({axle + s.archRadius, s.skirt});
        for (size_t i = 0; i + 1 < rim.size(); ++i) {
            const Vector2 p = rim[i], q = rim[i + 1];
            const Vector2 mid = (p + q) * 0.5f;
            Vector2 toward{axle - mid.x, s.archCentre - mid.y};
            if (mid.y <= s.archCentre + 1e-3f) toward = {axle - mid.x, 0};
            const Vector3 n = glm::normalize(Vector3{0, toward.y, toward.x});
            FlatQuad(dark, {xo, p.y, p.x}, {xo, q.y, q.x}, {xi, q.y, q.x}, {xi, p.y, p.x}, n);
        }
        const float top = s.archCentre + s.archRadius;
        FlatQuad(dark, {xi, s.skirt, axle - s.archRadius}, {xi, s.skirt, axle + s.archRadius},
                 {xi, top, axle + s.archRadius}, {xi, top, axle - s.archRadius}, {side, 0, 0});
    }
}

// The two flat sides below the roof's rounding: panels with the arches, doors and window
// openings left out, and their lining facing the saloon.
void BuildSides(std::vector<Mesh>& slots, const BusShape& s) {
    for (const float side : {-1.f, 1.f}) {
        BuildSidePanels(slots, s, side, GridOf(s, side > 0));
        BuildWheelWells(slots[kTrim], s, side);
    }
}

// Whether segment i of an end's ring (two corners of kArcSteps segments, the face between) is
// on the face's half of a corner.
bool WrapSegment(size_t i) {
    const size_t half = kArcSteps / 2, steps = kArcSteps;
    return (i >= half && i < steps) || (i > steps && i <= steps + half);
}

// One rounded end, nose or tail, from the skirt to the roof's shoulder: two corners and the
// flat face between, the glass openings left out of the face, lined inside above the floor.
void BuildEnd(std::vector<Mesh>& slots, const BusShape& s, bool front) {
    const std::vector<Band>& glass = front ? s.frontGlass : s.rearGlass;
    const float shoulder = s.roofShoulder();
    std::vector<float> ys{s.skirt, s.stripe.bottom, s.stripe.top, s.floor, shoulder};
    if (front) ys.push_back(s.screenBottom);
    for (const Band& b : glass) ys.insert(ys.end(), {b.bottom, b.top});
    for (const Band& b : s.windowBands) ys.insert(ys.end(), {b.bottom, b.top});
    SortUnique(ys, s.skirt, shoulder);
    const float rc = s.corner, hw = s.width / 2;
    struct Point {
        Vector3 p;
        Vector2 n;  // outward, on the ground plane (x, z)
    };
    // The ring at height y: corner, face, corner, walking across the end.
    const auto ring = [&](float y) {
        std::vector<Point> pts;
        const float z = front ? s.FrontAt(y) : s.RearAt(y);
        const float cz = front ? z - rc : z + rc;
        for (int c = 0; c < 2; ++c) {
            const float cx = (front ? (c == 0 ? 1.f : -1.f) : (c == 0 ? -1.f : 1.f)) * (hw - rc);
            const float start = front ? 90.f * static_cast<float>(c) : 180.f + 90.f * static_cast<float>(c);
            for (int j = 0; j <= kArcSteps; ++j) {
                const float a = (start + 90.f * static_cast<float>(j) / kArcSteps) * kPi / 180.f;
                pts.push_back({{cx + rc * std::cos(a), y, cz + rc * std::sin(a)}, {std::cos(a), std::sin(a)}});
            }
        }
        return pts;
    };
    for (size_t r = 0; r + 1 < ys.size(); ++r) {
        const float y0 = ys[r], y1 = ys[r + 1], ym = (y0 + y1) / 2;
        const float dzdy = ((front ? s.FrontAt(y1) - s.FrontAt(y0) : s.RearAt(y1) - s.RearAt(y0))) / (y1 - y0);
        const std::vector<Point> lo = ring(y0), hi = ring(y1);
        // The nose's corners are the windscreen's pillars, dark like the glazing; the tail's
        // are painted but round its own glass.
        const bool framing = InAny(glass, ym) || (front && InAny(s.windowBands, ym));
        const int cornerSlot = framing ? kTrim : Inside(s.stripe, ym) ? kStripe : kPaint;
        const int faceSlot = Inside(s.stripe, ym) ? kStripe : kPaint;
        for (size_t i = 0; i + 1 < lo.size(); ++i) {
            const bool face = i == static_cast<size_t>(kArcSteps);
            if (face && InAny(glass, ym)) continue;
            // The windscreen wraps half-way round the nose's corners: slim pillars.
            if (front && InAny(glass, ym) && WrapSegment(i)) continue;
            const auto normal = [&](const Point& q) {
                return glm::normalize(Vector3{q.n.x, -dzdy * q.n.y, q.n.y});
            };
            const int slot = face ? faceSlot : cornerSlot;
            Quad(slots[static_cast<size_t>(slot)], lo[i].p, lo[i + 1].p, hi[i + 1].p, hi[i].p, normal(lo[i]),
                 normal(lo[i + 1]), normal(hi[i + 1]), normal(hi[i]));
            if (y0 < s.floor - 1e-3f) continue;
            // The lining, a wall's thickness in.
            const auto in = [&](const Point& q) { return q.p - Vector3{q.n.x, 0, q.n.y} * kWall; };
            const auto back = [&](const Point& q) { return -normal(q); };
            Quad(slots[framing ? kTrim : kLining], in(lo[i]), in(lo[i + 1]), in(hi[i + 1]), in(hi[i]), back(lo[i]),
                 back(lo[i + 1]), back(hi[i + 1]), back(hi[i]));
        }
    }
}

// The roof: the whole outline rounded in over the shoulder, and the flat top.
void BuildRoof(Mesh& paint, Mesh& lining, const BusShape& s) {
    const float r = s.roofRadius, shoulder = s.roofShoulder();
    struct Point {
        Vector3 p, n;
    };
    const auto ring = [&](float theta) {
        const float inset = r * (1 - std::cos(theta));
        const float hw = s.width / 2 - inset, zf = s.front - s.rake - inset, zr = s.rear + inset;
        const float rc = std::min(s.corner, hw - 0.01f), y = shoulder + r * std::sin(theta);
        const Vector3 centres[4] = {{hw - rc, 0, zf - rc}, {-(hw - rc), 0, zf - rc}, {-(hw - rc), 0, zr + rc},
                                    {hw - rc, 0, zr + rc}};
        std::vector<Point> pts;
        for (int c = 0; c < 4; ++c)
            for (int j = 0; j <= kArcSteps; ++j) {
                const float a = (90.f * static_cast<float>(c) + 90.f * static_cast<float>(j) / kArcSteps) * kPi / 180.f;
                pts.push_back({{centres[c].x + rc * std::cos(a), y, centres[c].z + rc * std::sin(a)},
                               {std::cos(a) * std::cos(theta), std::sin(theta), std::sin(a) * std::cos(theta)}});
            }
        return pts;
    };
    std::vector<Point> prev = ring(0);
    for (int k = 1; k <= kRoofSteps; ++k) {
        const std::vector<Point> next = ring(0.5f * kPi * static_cast<float>(k) / kRoofSteps);
        for (size_t i = 0; i < prev.size(); ++i) {
            const size_t j = (i + 1) % prev.size();
            Quad(paint, prev[i].p, prev[j].p, next[j].p, next[i].p, prev[i].n, prev[j].n, next[j].n, next[i].n);
        }
        prev = next;
    }
    const Vector3 up{0, 1, 0}, centre{0, s.roof, (s.front - s.rake + s.rear) / 2};
    for (size_t i = 0; i < prev.size(); ++i)
        Tri(paint, centre, prev[i].p, prev[(i + 1) % prev.size()].p, up, up, up, up);
    // The saloon's ceiling, under the shoulder.
    const float hw = s.width / 2 - kWall, y = shoulder - 0.02f;
    const float zf = s.front - s.rake - kWall, zr = s.rear + kWall;
    FlatQuad(lining, {-hw, y, zr}, {hw, y, zr}, {hw, y, zf}, {-hw, y, zf}, {0, -1, 0});
}

// Floors (and on a double-decker the upper deck with the lower ceiling under it) and the
// body's underside.
void BuildFloors(std::vector<Mesh>& slots, const BusShape& s) {
    const float hw = s.width / 2 - kWall;
    const auto slab = [&](int slot, float y, float zr, float zf, float ny) {
        FlatQuad(slots[static_cast<size_t>(slot)], {-hw, y, zr}, {hw, y, zr}, {hw, y, zf}, {-hw, y, zf}, {0, ny, 0});
    };
    slab(kFloor, s.floor, s.rear + kWall, s.front - kWall, 1);
    slab(kTrim, s.skirt, s.rear + s.corner, s.front - s.corner, -1);
    if (s.doubleDeck) {
        const float deck = s.windowBands[1].bottom - 0.08f;
        // The stairwell stays open.
        slab(kFloor, deck, s.rear + kWall, s.stairs.from, 1);
        slab(kFloor, deck, s.stairs.to, s.front - kWall, 1);
        slab(kLining, deck - 0.06f, s.rear + kWall, s.stairs.from, -1);
        slab(kLining, deck - 0.06f, s.stairs.to, s.front - kWall, -1);
    }
}

// Bumpers, the grille or the coach's lamp band, plates, mirrors, roof pods, door steps,
// luggage-bay seams: boxes into the shell's slots.
void BuildFittings(ModelBuilder& b, const BusShape& s) {
    const float W = s.width, front = s.front, rear = s.rear;
    // Bumpers wrapping round the corners.
    for (const float end : {1.f, -1.f}) {
        const float z = end > 0 ? front : rear;
        b.AddBox(kTrim, {W - 2 * s.corner + 0.1f, 0.32f, 0.14f}, {0, s.skirt + 0.14f, z + end * 0.03f});
        for (const float side : {-1.f, 1.f}) {
            const float a = s.corner * 0.7071f;
            b.AddBox(kTrim, {0.12f, 0.32f, 0.44f},
                     {side * (W / 2 - s.corner + a - 0.02f), s.skirt + 0.14f, z - end * (s.corner - a - 0.02f)},
                     {0, side * end * 45.f, 0});
        }
        // The number plate.
        b.AddBox(kChrome, {0.52f, 0.12f, 0.02f}, {0, s.skirt + 0.16f, z + end * 0.105f});
    }
    if (s.coach) {
        // A coach's front: a dark band carrying the lamps, a bright strip under the screen.
        b.AddBox(kTrim, {W - 2 * s.corner + 0.05f, 0.26f, 0.03f}, {0, 0.86f, front + 0.005f});
        b.AddBox(kChrome, {W - 2 * s.corner - 0.2f, 0.05f, 0.03f}, {0, s.screenBottom - 0.1f, front + 0.005f});
        b.AddBox(kChrome, {0.3f, 0.12f, 0.03f}, {0, 1.08f, front + 0.01f});  // the badge
        // Seams of the luggage bays between the axles.
        for (const float side : {-1.f, 1.f}) {
            const float x = side * (W / 2 + 0.004f);
            for (float z = s.rearAxle + 0.9f; z < s.frontAxle - 0.8f; z += 1.6f)
                b.AddBox(kTrim, {0.012f, 0.62f, 0.03f}, {x, 0.78f, z});
            b.AddBox(kTrim, {0.012f, 0.025f, s.frontAxle - s.rearAxle - 1.5f},
                     {x, 1.1f, (s.frontAxle + s.rearAxle) / 2});
        }
        b.AddBox(kPaint, {1.7f, 0.26f, 3.2f}, {0, s.roof + 0.08f, -s.length * 0.15f});  // air conditioning
    } else {
        // A city bus's grille between the headlamps.
        b.AddBox(kTrim, {W - 2 * s.corner - 0.9f, 0.3f, 0.03f}, {0, 0.82f, front + 0.005f});
        for (int i = 0; i < 3; ++i)
            b.AddBox(kChrome, {W - 2 * s.corner - 0.95f, 0.025f, 0.02f}, {0, 0.73f + 0.09f * static_cast<float>(i), front + 0.02f});
        b.AddBox(kPaint, {1.5f, 0.22f, 2.4f}, {0, s.roof + 0.06f, -s.length * 0.08f});
    }
    // The engine grille on the tail.
    b.AddBox(kTrim, {W - 2 * s.corner - 0.4f, 0.32f, 0.03f}, {0, 0.85f, rear - 0.005f});
    // Mirrors on arms reaching forward from the top of the front corners, heads ahead of the
    // corners where the driver sees them through the side windows.
    for (const float side : {-1.f, 1.f}) {
        const float topY = s.roofShoulder() - 0.1f, topZ = s.FrontAt(topY) - 0.15f;
        const float headZ = front + 0.32f, headX = side * (W / 2 + 0.2f), headY = s.coach ? 2.45f : 2.15f;
        const float reach = headZ - topZ;
        b.AddBox(kTrim, {0.05f, 0.05f, reach}, {side * (W / 2 + 0.02f), topY, topZ + reach / 2});
        b.AddBox(kTrim, {0.045f, topY - headY - 0.15f, 0.045f}, {headX * 0.96f, (topY + headY) / 2 + 0.1f, headZ});
        b.AddBox(kTrim, {0.22f, 0.36f, 0.06f}, {headX, headY, headZ});
        b.AddBox(kChrome, {0.18f, 0.31f, 0.01f}, {headX, headY, headZ - 0.032f});
    }
    // Steps up into the saloon in every doorway.
    for (const Span& d : s.DoorSpans()) {
        const float x = W / 2 - 0.32f;
        b.AddBox(kFloor, {0.55f, s.floor - s.skirt - 0.3f, d.length() - 0.04f},
                 {x, s.skirt + (s.floor - s.skirt - 0.3f) / 2, d.mid()});
        b.AddBox(kFloor, {0.3f, 0.3f, d.length() - 0.04f}, {x - 0.12f, s.floor - 0.15f, d.mid()});
        b.AddBox(kChrome, {0.04f, s.doorTop - s.floor, 0.04f}, {W / 2 - 0.5f, (s.doorTop + s.floor) / 2, d.mid()});
    }
    if (s.doubleDeck) {
        // The stairs, seen through the stair window.
        const int steps = 7;
        const float rise = (s.windowBands[1].bottom - 0.08f - s.floor) / steps;
        for (int i = 0; i < steps; ++i) {
            const float z = s.stairs.to - (s.stairs.length() * (static_cast<float>(i) + 0.5f) / steps);
            b.AddBox(kFloor, {0.8f, rise, s.stairs.length() / steps},
                     {-W / 2 + 0.45f, s.floor + rise * (static_cast<float>(i) + 0.5f), z});
        }
    }
}

// The glass: panes just inside the side openings and the tail's, the windscreen on its own.
std::shared_ptr<Mesh> GlassMesh(const BusShape& s) {
    ModelBuilder b(2);
    const float x = s.width / 2 - 0.025f;
    for (const float side : {-1.f, 1.f})
        for (size_t band = 0; band < s.windowBands.size(); ++band) {
            const Band& h = s.windowBands[band];
            for (const Span& p : s.SideWindows(side > 0, band))
                b.AddBox(0, {0.03f, h.top - h.bottom + 0.02f, p.length() + 0.02f},
                         {side * x, (h.top + h.bottom) / 2, p.mid()});
        }
    if (s.stairs.length() > 0) {
        const float y0 = s.windowBands.front().bottom, y1 = s.windowBands.back().top;
        b.AddBox(0, {0.03f, y1 - y0, s.stairs.length() + 0.02f}, {-x, (y0 + y1) / 2, s.stairs.mid()});
    }
    const float across = s.width - 2 * s.corner + 0.06f;
    for (size_t i = 0; i < s.frontGlass.size(); ++i) {
        const Band& g = s.frontGlass[i];
        const float z0 = s.FrontAt(g.bottom), z1 = s.FrontAt(g.top);
        const float rise = g.top - g.bottom, lean = std::atan2(z0 - z1, rise) * 180.f / kPi;
        b.AddBox(i == 0 ? 1 : 0, {across, std::hypot(rise, z0 - z1) + 0.02f, 0.03f},
                 {0, (g.bottom + g.top) / 2, (z0 + z1) / 2 - 0.02f}, {-lean, 0, 0});
    }
    if (s.roofLights) {
        // Glass set into the roof's rounding along both sides, half-way round it.
        const float r = s.roofRadius, a = 0.25f * kPi;
        const float from = s.rear + s.corner + 0.6f, to = s.front - s.rake - s.corner - 0.8f;
        for (const float side : {-1.f, 1.f})
            b.AddBox(0, {0.02f, 0.26f, to - from},
                     {side * (s.width / 2 - r + (r + 0.005f) * std::cos(a)), s.roofShoulder() + (r + 0.005f) * std::sin(a),
                      (from + to) / 2},
                     {0, 0, side * 45.f});
    }
    for (const Band& g : s.rearGlass)
        b.AddBox(0, {across, g.top - g.bottom + 0.02f, 0.03f}, {0, (g.bottom + g.top) / 2, s.rear + 0.02f});
    // Round the nose's corners, from half-way round each to the face: the glass that wraps.
    for (size_t i = 0; i < s.frontGlass.size(); ++i) {
        Mesh wrap;
        const Band& g = s.frontGlass[i];
        const float rc = s.corner, hw = s.width / 2;
        for (const float side : {-1.f, 1.f}) {
            const auto at = [&](float deg, float y, float inset) {
                const float a = deg * kPi / 180.f, r = rc - inset;
                return Vector3{side * (hw - rc + r * std::cos(a)), y, s.FrontAt(y) - rc + r * std::sin(a)};
            };
            for (int k = 0; k < kArcSteps / 2; ++k) {
                const float a0 = 45.f + 90.f * static_cast<float>(k) / kArcSteps, a1 = a0 + 90.f / kArcSteps;
                const float mid = (a0 + a1) / 2 * kPi / 180.f;
                const Vector3 out{side * std::cos(mid), 0, std::sin(mid)};
                for (const float inset : {0.015f, 0.035f}) {
                    const Vector3 n = inset < 0.02f ? out : -out;
                    FlatQuad(wrap, at(a0, g.bottom, inset), at(a1, g.bottom, inset), at(a1, g.top, inset),
                             at(a0, g.top, inset), n);
                }
            }
        }
        b.Add(i == 0 ? 1 : 0, wrap, {0, 0, 0});
    }
    return b.Build();
}

// The destination display: amber letters on black, behind the top of the windscreen (on a
// double-decker, between the decks).
GameObject* BuildDestination(Transform* t, const BusShape& s, const std::string& text) {
    const float y = s.doubleDeck ? (s.frontGlass[0].top + s.frontGlass[1].bottom) / 2 : s.frontGlass[0].top - 0.2f;
    const float h = s.doubleDeck ? 0.3f : 0.26f, w = s.width - 2 * s.corner - 0.3f;
    const float lean = s.doubleDeck ? 0.f : std::atan(s.rake / (s.roofShoulder() - s.screenBottom)) * 180.f / kPi;
    const float z = s.FrontAt(y) + (s.doubleDeck ? 0.025f : -0.07f);
    GameObject* display = GameObject::Create("DestinationDisplay", t);
    display->transform().SetLocalPosition({0, y, z});
    display->transform().SetLocalEulerAngles({-lean, 0, 0});
    AddBox(&display->transform(), "DisplayCase", {w + 0.08f, h + 0.08f, 0.04f},
           SharedMaterial("BusTrim", {0.1f, 0.1f, 0.11f}), {0, 0, -0.025f});
    auto texture = DisplayTexture(text, 32);
    auto letters = std::make_shared<engine::Material>("Destination " + text, Color{1, 1, 1});
    letters->SetShading(engine::Shading::Unlit);
    letters->SetMainTexture(texture);
    // The panel faces -Z as made; turned round, it faces the road ahead.
    AddMesh(&display->transform(), "Letters", Panel(w, h), letters, {0, 0, 0.001f}, {0, 180, 0});
    return display;
}

}  // namespace

const LampLooks& BusLampLooks() {
    static const LampLooks looks = [] {
        LampLooks l;
        l.headDark = SharedMaterial("HeadLamp", {0.85f, 0.85f, 0.8f});
        l.headLit = SharedMaterial("HeadLampLit", {1.f, 1.f, 0.85f}, engine::Shading::Unlit);
        l.tailDark = SharedMaterial("TailLamp", {0.45f, 0.04f, 0.04f});
        l.tailLit = SharedMaterial("TailLampLit", {0.75f, 0.06f, 0.05f}, engine::Shading::Unlit);
        l.brakeLit = SharedMaterial("BrakeLampLit", {1.f, 0.12f, 0.08f}, engine::Shading::Unlit);
        l.indicatorDark = SharedMaterial("IndicatorLamp", {0.75f, 0.42f, 0.08f});
        l.indicatorLit = SharedMaterial("IndicatorLampLit", {1.f, 0.7f, 0.1f}, engine::Shading::Unlit);
        l.cabinDark = SharedMaterial("CabinLamp", {0.8f, 0.8f, 0.78f});
        l.cabinLit = SharedMaterial("CabinLampLit", {1.f, 0.95f, 0.8f}, engine::Shading::Unlit);
        return l;
    }();
    return looks;
}

BusBodyParts BuildBusBody(Transform* t, const BusEntry& entry, const BusShape& s, const std::string& destination) {
    BusBodyParts parts;
    std::vector<Mesh> slots(kBodySlots);
    BuildSides(slots, s);
    BuildEnd(slots, s, true);
    BuildEnd(slots, s, false);
    BuildRoof(slots[kPaint], slots[kLining], s);
    BuildFloors(slots, s);
    ModelBuilder shell(kBodySlots);
    for (int i = 0; i < kBodySlots; ++i) shell.Add(i, slots[static_cast<size_t>(i)], {0, 0, 0});
    BuildFittings(shell, s);
    const bool coach = s.coach;
    parts.shell = AddMesh(t, "Body", shell.Build(),
                          SharedMaterial("BusBody" + entry.templateName, Hex(entry.body, {0.9f, 0.7f, 0.1f})), {});
    parts.shell->GetComponent<engine::MeshRenderer>()->SetSharedMaterials({
        SharedMaterial("BusBody" + entry.templateName, Hex(entry.body, {0.9f, 0.7f, 0.1f})),
        SharedMaterial("BusStripe" + entry.templateName, Hex(entry.stripe, {0.2f, 0.3f, 0.5f})),
        SharedMaterial("BusTrim", {0.1f, 0.1f, 0.11f}),
        SharedMaterial("BusLining", coach ? Color{0.55f, 0.52f, 0.5f} : Color{0.68f, 0.68f, 0.66f}),
        SharedMaterial("BusFloor", {0.32f, 0.33f, 0.35f}),
        SharedMaterial("BusChrome", {0.8f, 0.82f, 0.85f}),
    });

    auto glass = SharedMaterial(coach ? "BusGlassTinted" : "BusGlass",
                                coach ? Color{0.08f, 0.1f, 0.14f, 0.6f} : Color{0.15f, 0.22f, 0.3f, 0.55f},
                                engine::Shading::Lit, true);
    parts.glass = AddMesh(t, "Windows", GlassMesh(s), glass, {});
    auto* glassRenderer = parts.glass->GetComponent<engine::MeshRenderer>();
    glassRenderer->SetSharedMaterials({glass, glass});
    glassRenderer->SetCastShadows(false);

    // The lamps, each its own small renderer so route play can switch its face.
    const LampLooks& lamps = BusLampLooks();
    const float lampY = 0.86f;
    for (const float side : {-1.f, 1.f}) {
        parts.headLamps.push_back(
            AddBox(t, "HeadLamp", {0.36f, 0.16f, 0.05f}, lamps.headDark, {side * 0.78f, lampY, s.front + 0.02f}));
        const float a = s.corner * 0.7071f;
        GameObject* frontIndicator = AddBox(t, "IndicatorFront", {0.16f, 0.1f, 0.05f}, lamps.indicatorDark,
                                            {side * (s.width / 2 - s.corner + a), lampY, s.front - s.corner + a},
                                            Solid::None, {0, side * 45.f, 0});
        GameObject* repeater = AddBox(t, "IndicatorSide", {0.03f, 0.07f, 0.16f}, lamps.indicatorDark,
                                      {side * (s.width / 2 + 0.01f), 1.05f, s.frontAxle - s.archRadius - 0.2f});
        GameObject* rearIndicator = AddBox(t, "IndicatorRear", {0.2f, 0.13f, 0.05f}, lamps.indicatorDark,
                                           {side * (s.width / 2 - s.corner - 0.12f), 1.42f, s.rear - 0.02f});
        auto& group = side < 0 ? parts.leftIndicators : parts.rightIndicators;
        group.insert(group.end(), {frontIndicator, repeater, rearIndicator});
        parts.tailLamps.push_back(AddBox(t, "TailLamp", {0.2f, 0.4f, 0.05f}, lamps.tailDark,
                                         {side * (s.width / 2 - s.corner - 0.12f), 1.1f, s.rear - 0.02f}));
        // Light strips along the saloon's ceiling, lit after dark.
        const float y = s.roofShoulder() - 0.05f;
        parts.cabinLights.push_back(AddBox(t, "CabinLight", {0.12f, 0.03f, s.length - 3.5f}, lamps.cabinDark,
                                           {side * 0.72f, y, -0.6f}));
        if (s.doubleDeck)
            parts.cabinLights.push_back(AddBox(t, "CabinLight", {0.12f, 0.03f, s.length - 3.5f}, lamps.cabinDark,
                                               {side * 0.72f, s.windowBands[0].top + 0.38f, -0.6f}));
    }
    for (GameObject* lamp : parts.cabinLights) lamp->GetComponent<engine::MeshRenderer>()->SetCastShadows(false);
    parts.destination = BuildDestination(t, s, destination.empty() ? entry.name : destination);
    return parts;
}

}  // namespace content
