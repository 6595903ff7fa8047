/*
 * Converts between road coordinates and world points over a chain of straight pieces. The
 * constructor builds a running table of horizontal lengths, one entry per point, in which the
 * lookups by distance find their piece. Heights are left out of distances and directions, but
 * PointAt interpolates them. Project goes the other way, trying the pieces around the caller's
 * hint before it scans the whole line.
 */
#include "game/traffic/RoadLine.h"

#include <algorithm>
#include <cmath>

namespace game {

using engine::Vector3;

RoadLine::RoadLine(std::vector<Vector3> points) : points_(std::move(points)) {
    cumulative_.assign(points_.size(), 0.f);
    for (size_t i = 1; i < points_.size(); ++i) {
        Vector3 step = points_[i] - points_[i - 1];
        step.y = 0;
        cumulative_[i] = cumulative_[i - 1] + glm::length(step);
    }
}

// Picks the last point at or before the distance. With lengths 0, 10, 25, a distance of 10 gives
// piece 1, and 25 is cut from 2 back to 1 so that i + 1 stays a valid index. Needs two points or
// more, as size() - 2 would wrap round; callers check first.
size_t RoadLine::PieceAt(float distance) const {
    const auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), distance);
    const size_t i = it == cumulative_.begin() ? 0 : static_cast<size_t>(it - cumulative_.begin()) - 1;
    return std::min(i, points_.size() - 2);
}

Vector3 RoadLine::TangentAt(float distance) const {
    if (empty()) return {0, 0, 1};
    const size_t i = PieceAt(distance);
    Vector3 d = points_[i + 1] - points_[i];
    d.y = 0;
    const float len = glm::length(d);
    return len > 1e-6f ? d / len : Vector3{0, 0, 1};
}

Vector3 RoadLine::PointAt(float distance, float lateral) const {
    if (points_.empty()) return {};
    if (points_.size() == 1) return points_.front();
    const float at = std::clamp(distance, 0.f, length());
    const size_t i = PieceAt(at);
    const float span = cumulative_[i + 1] - cumulative_[i];
    const float t = span > 0 ? (at - cumulative_[i]) / span : 0.f;
    const Vector3 tangent = TangentAt(at);
    const Vector3 right{tangent.z, 0, -tangent.x};
    return points_[i] + (points_[i + 1] - points_[i]) * t + right * lateral;
}

RoadLine::Placement RoadLine::Project(const Vector3& p, size_t* hint) const {
    if (empty()) return {};
    auto search = [&](size_t from, size_t to, float& best, Placement& out, size_t& piece) {
        for (size_t i = from; i < to && i + 1 < points_.size(); ++i) {
            Vector3 a = points_[i], b = points_[i + 1], q = p;
            a.y = b.y = q.y = 0;
            const Vector3 ab = b - a;
            const float len2 = glm::dot(ab, ab);
            const float t = len2 > 0 ? std::clamp(glm::dot(q - a, ab) / len2, 0.f, 1.f) : 0.f;
            const Vector3 foot = a + ab * t;
            const float d = glm::length(q - foot);
            if (d >= best) continue;
            best = d;
            piece = i;
            const Vector3 tangent = len2 > 0 ? ab / std::sqrt(len2) : Vector3{0, 0, 1};
            const Vector3 right{tangent.z, 0, -tangent.x};
            out = {cumulative_[i] + (cumulative_[i + 1] - cumulative_[i]) * t, glm::dot(q - foot, right)};
        }
    };
    float best = 1e30f;
    Placement out;
    size_t piece = 0;
    if (hint && *hint + 1 < points_.size()) {
        // Eight pieces either side: a hint of 20 searches 12 to 28.
        const size_t from = *hint > 8 ? *hint - 8 : 0;
        search(from, *hint + 9, best, out, piece);
    }
    // Also taken when there was no usable hint, since best is still 1e30. A point really more than
    // 12 m off the line costs a full search on every call.
    if (best > 12.f) {
        best = 1e30f;
        search(0, points_.size(), best, out, piece);
    }
    if (hint) *hint = piece;
    return out;
}

}  // namespace game
