/*
 * Turns control points into a polyline with a running length at each sample, then answers
 * questions by distance along it. The constructor fills both arrays, which have equal size and
 * don't change afterwards. Point and direction queries clamp the distance, find the piece that
 * holds it and work on that piece alone, so position is continuous while direction changes in
 * small steps at the samples.
 */
#include "content/RoadPath.h"

#include <algorithm>
#include <cmath>

namespace content {

using engine::Vector3;

namespace {
// The curve between p1 and p2: t = 0 gives p1 and t = 1 gives p2, while p0 and p3 only shape the
// bend.
Vector3 CatmullRom(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float t) {
    const float t2 = t * t, t3 = t2 * t;
    return 0.5f * ((2.f * p1) + (-p0 + p2) * t + (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * t2 +
                   (-p0 + 3.f * p1 - 3.f * p2 + p3) * t3);
}
}  // namespace

RoadPath::RoadPath(const std::vector<Vector3>& cp, float step) {
    if (cp.size() < 2) return;
    step = std::max(step, 0.5f);
    samples_.push_back(cp.front());
    for (size_t i = 0; i + 1 < cp.size(); ++i) {
        // The first and last spans have no outer neighbour, so the end point stands in for it.
        const Vector3& p0 = cp[i == 0 ? 0 : i - 1];
        const Vector3& p1 = cp[i];
        const Vector3& p2 = cp[i + 1];
        const Vector3& p3 = cp[std::min(i + 2, cp.size() - 1)];
        // A 10 m span with a 4 m step gives ceil(2.5) = 3 pieces. At least one piece is made, even
        // when two control points coincide.
        const int pieces = std::max(1, static_cast<int>(std::ceil(glm::length(p2 - p1) / step)));
        // k starts at 1 because the span's start was already added, by the previous span or as the
        // first sample.
        for (int k = 1; k <= pieces; ++k)
            samples_.push_back(CatmullRom(p0, p1, p2, p3, float(k) / float(pieces)));
    }
    cumulative_.resize(samples_.size());
    cumulative_[0] = 0;
    for (size_t i = 1; i < samples_.size(); ++i)
        cumulative_[i] = cumulative_[i - 1] + glm::length(samples_[i] - samples_[i - 1]);
}

// Finds the last sample at or before the distance. The cap at size - 2 keeps sample i + 1 valid at
// the very end of the road.
size_t RoadPath::SegmentAt(float distance) const {
    if (samples_.size() < 2) return 0;
    auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), distance);
    size_t i = it == cumulative_.begin() ? 0 : static_cast<size_t>(it - cumulative_.begin()) - 1;
    return std::min(i, samples_.size() - 2);
}

Vector3 RoadPath::PointAt(float distance) const {
    if (samples_.empty()) return {};
    if (samples_.size() == 1) return samples_[0];
    distance = std::clamp(distance, 0.f, length());
    const size_t i = SegmentAt(distance);
    // Coinciding samples make a span of zero, which must not be divided by.
    const float span = cumulative_[i + 1] - cumulative_[i];
    const float t = span > 0 ? (distance - cumulative_[i]) / span : 0.f;
    return samples_[i] + (samples_[i + 1] - samples_[i]) * t;
}

Vector3 RoadPath::TangentAt(float distance) const {
    if (samples_.size() < 2) return engine::kForward;
    const size_t i = SegmentAt(std::clamp(distance, 0.f, length()));
    Vector3 d = samples_[i + 1] - samples_[i];
    // Only the heading counts, so slope is dropped before the length is taken; a piece with no
    // horizontal length falls back to forward.
    d.y = 0;
    const float len = glm::length(d);
    return len > 1e-6f ? d / len : engine::kForward;
}

Vector3 RoadPath::RightAt(float distance) const {
    const Vector3 t = TangentAt(distance);
    return {t.z, 0, -t.x};  // +90 degrees of yaw
}

float RoadPath::YawAt(float distance) const {
    const Vector3 t = TangentAt(distance);
    return glm::degrees(std::atan2(t.x, t.z));
}

// Projects the point onto every piece and keeps the closest hit, so the result can lie between
// samples. On a tie the earlier piece wins, and an empty road gives 0.
float RoadPath::NearestDistance(const Vector3& point) const {
    float best = 1e30f, at = 0;
    for (size_t i = 0; i + 1 < samples_.size(); ++i) {
        const Vector3 a = samples_[i], b = samples_[i + 1];
        const Vector3 ab = b - a;
        const float len2 = glm::dot(ab, ab);
        const float t = len2 > 0 ? std::clamp(glm::dot(point - a, ab) / len2, 0.f, 1.f) : 0.f;
        const float d = glm::length(point - (a + ab * t));
        if (d < best) {
            best = d;
            at = cumulative_[i] + (cumulative_[i + 1] - cumulative_[i]) * t;
        }
    }
    return at;
}

std::vector<Vector3> RoadPath::Resample(float spacing) const {
    std::vector<Vector3> out;
    if (samples_.empty()) return out;
    spacing = std::max(spacing, 0.5f);
    // A 250 m road at 100 m spacing gives 0, 100, 200 and then the end at 250, so the last gap may
    // be shorter.
    for (float d = 0; d < length(); d += spacing) out.push_back(PointAt(d));
    out.push_back(PointAt(length()));
    return out;
}

}  // namespace content
