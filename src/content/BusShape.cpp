#include "content/BusShape.h"

#include <algorithm>
#include <cmath>

#include "content/BusBuilder.h"

namespace content {

namespace {
// How far into the roof's rounding height y is, as the rounding's inset (0 at the shoulder, the
// radius at the top).
float RoundingInset(float y, float shoulder, float radius) {
    if (y <= shoulder || radius <= 0) return 0;
    const float s = std::min(1.f, (y - shoulder) / radius);
    return radius * (1 - std::sqrt(std::max(0.f, 1 - s * s)));
}

// Cuts `keep` by `cut` (both spans) and appends what is left of `keep`.
void Subtract(std::vector<Span>& spans, const Span& cut) {
    std::vector<Span> out;
    for (const Span& s : spans) {
        if (cut.to <= s.from || cut.from >= s.to) {
            out.push_back(s);
            continue;
        }
        if (cut.from > s.from) out.push_back({s.from, cut.from});
        if (cut.to < s.to) out.push_back({cut.to, s.to});
    }
    spans = std::move(out);
}
}  // namespace

float BusShape::FrontAt(float y) const {
    const float shoulder = roofShoulder();
    if (y <= screenBottom) return front;
    if (y <= shoulder) return front - rake * (y - screenBottom) / std::max(0.01f, shoulder - screenBottom);
    return front - rake - RoundingInset(y, shoulder, roofRadius);
}

float BusShape::RearAt(float y) const {
    return rear + RoundingInset(y, roofShoulder(), roofRadius);
}

float BusShape::HalfWidthAt(float y) const {
    return width / 2 - RoundingInset(y, roofShoulder(), roofRadius);
}

float BusShape::RoofAt(float x, float z) const {
    const float r = roofRadius;
    const float dx = std::max(0.f, std::abs(x) - (width / 2 - r));
    const float dzFront = std::max(0.f, z - (front - rake - r));
    const float dzRear = std::max(0.f, (rear + r) - z);
    const float d = std::max({dx, dzFront, dzRear});
    if (d > r || z > front || z < rear || std::abs(x) > width / 2) return skirt;
    return roof - r + std::sqrt(r * r - d * d);
}

std::vector<Span> BusShape::DoorSpans() const {
    std::vector<Span> out;
    for (size_t i = 0; i < doors.size(); ++i) {
        const float w = DoorWidth(i);
        out.push_back({doors[i] - w / 2, doors[i] + w / 2});
    }
    return out;
}

std::vector<Span> BusShape::SideWindows(bool right, size_t band) const {
    if (band >= windowBands.size()) return {};
    const Band& b = windowBands[band];
    const float start = rear + corner + 0.12f;
    const float end = FrontAt(b.top) - corner - 0.06f;
    std::vector<Span> open{{start, end}};
    constexpr float kPillar = 0.1f;
    std::vector<Span> own;  // openings of their own size, not split into panes
    if (right && b.bottom < doorTop) {
        for (const Span& d : DoorSpans()) Subtract(open, {d.from - kPillar, d.to + kPillar});
    }
    if (!right) {
        // The driver's window, then (on a double-decker) the stairs, which get their own glass.
        const Span driver{front - 1.75f, end};
        if (band == 0) {
            Subtract(open, {driver.from - kPillar, driver.to + 1});
            own.push_back(driver);
        }
        if (stairs.length() > 0) Subtract(open, {stairs.from - kPillar, stairs.to + kPillar});
    }
    // Panes of about 1.35 m with pillars between.
    std::vector<Span> panes = own;
    for (const Span& s : open) {
        if (s.length() < 0.3f) continue;
        const int n = std::max(1, static_cast<int>(std::round(s.length() / 1.35f)));
        const float pane = (s.length() - kPillar * static_cast<float>(n - 1)) / static_cast<float>(n);
        for (int i = 0; i < n; ++i) {
            const float from = s.from + static_cast<float>(i) * (pane + kPillar);
            panes.push_back({from, from + pane});
        }
    }
    std::sort(panes.begin(), panes.end(), [](const Span& a, const Span& c) { return a.from < c.from; });
    return panes;
}

BusShape ShapeOf(const BusEntry& e) {
    BusShape s;
    s.length = e.length;
    s.width = kBusWidth;
    s.front = e.length / 2;
    s.rear = -e.length / 2;
    s.coach = e.style == "coach";
    s.doubleDeck = e.decks >= 2;
    s.frontAxle = e.frontAxle;
    s.rearAxle = e.rearAxle;
    s.floor = kFloorHeight;
    s.archCentre = kWheelRadius;
    if (s.doubleDeck) {
        s.roof = 4.35f;
        s.roofRadius = 0.3f;
        s.corner = 0.3f;
        s.rake = 0.06f;
        s.screenBottom = 1.12f;
        s.windowBands = {{1.5f, 2.45f}, {2.95f, 3.95f}};
        s.frontGlass = {{1.12f, 2.45f}, {2.95f, 3.95f}};
        s.rearGlass = {{1.7f, 2.4f}, {2.95f, 3.9f}};
        s.stripe = {2.52f, 2.88f};
        s.doorTop = 2.45f;
        s.stairs = {s.front - 3.0f, s.front - 2.05f};
    } else if (s.coach) {
        // A coach: taller, its screen leaning well back, tall tinted side glass over the bays.
        s.roof = 3.55f;
        s.roofRadius = 0.4f;
        s.corner = 0.38f;
        s.rake = 0.45f;
        s.screenBottom = 1.3f;
        s.windowBands = {{1.75f, 3.0f}};
        s.frontGlass = {{1.3f, 3.12f}};
        s.rearGlass = {{2.3f, 2.95f}};
        s.stripe = {1.42f, 1.6f};
        s.doorTop = 2.9f;
        s.archRadius = 0.6f;
    } else {
        s.roof = 3.25f;
        s.roofRadius = 0.28f;
        s.corner = 0.28f;
        s.rake = 0.12f;
        s.screenBottom = 1.12f;
        s.windowBands = {{1.5f, 2.78f}};
        s.frontGlass = {{1.12f, 2.95f}};
        s.rearGlass = {{2.1f, 2.75f}};  // over the engine
        s.stripe = {1.2f, 1.38f};
        s.doorTop = 2.78f;
    }
    s.roofLights = !s.doubleDeck && e.windowRows >= 2;
    // The front door just behind the nose, ahead of the front wheel; a middle door between the
    // axles; a rear one behind the rear axle.
    s.doorWidth = s.coach ? 0.9f : 0.95f;
    const float frontEdge = s.FrontAt(s.doorTop) - s.corner - 0.03f;
    s.doors = {frontEdge - s.doorWidth / 2};
    if (e.doors >= 2) s.doors.push_back((e.frontAxle + e.rearAxle) / 2 - 0.3f);
    if (e.doors >= 3) s.doors.push_back(e.rearAxle - 1.5f);
    return s;
}

}  // namespace content
