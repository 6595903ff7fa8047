/*
 * Builds triangle geometry in a mesh's vertex and index arrays. Box goes through AddQuad,
 * cylinders and capsules through AddLathe, a sphere is a capsule with no straight part, and planes
 * and ribbons write their grids directly. The triangles of these shapes then pass through
 * FixWinding, which needs the vertex normals to be set already. A finished shape ends in
 * MarkChanged, because bounds and version do not follow edits of the arrays by themselves.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979f;

// Generated shapes wind every triangle counter-clockwise around its outward normal
// (cross(b - a, c - a) along the normal); this flips the few the generators get backwards.
void FixWinding(Mesh& m, size_t firstIndex) {
    auto& v = m.vertices();
    auto& idx = m.indices();
    // firstIndex has to be the start of a triangle; triangles before it stay as they are.
    for (size_t i = firstIndex; i + 2 < idx.size(); i += 3) {
        const Vector3& a = v[idx[i]].position;
        const Vector3& b = v[idx[i + 1]].position;
        const Vector3& c = v[idx[i + 2]].position;
        const Vector3 n = v[idx[i]].normal + v[idx[i + 1]].normal + v[idx[i + 2]].normal;
        if (glm::dot(glm::cross(b - a, c - a), n) < 0) std::swap(idx[i + 1], idx[i + 2]);
    }
}

// Rings of vertices around the Y axis: ring r sits at height y[r] with radius rad[r] and
// normal built from (cos, ny[r]) components. Neighbouring rings are joined by quads.
void AddLathe(Mesh& m, int segments, const std::vector<float>& y, const std::vector<float>& rad,
              const std::vector<Vector2>& normalRY, const std::vector<float>& v) {
    auto& verts = m.vertices();
    auto& idx = m.indices();
    const auto base = static_cast<uint32_t>(verts.size());
    const size_t rings = y.size();
    for (size_t r = 0; r < rings; ++r) {
        // The first and last vertex of a ring share a place but not a u: one has 0, the other 1.
        // Sharing a single vertex would squeeze the whole texture backwards into the last segment.
        // So 24 segments take 25 vertices, which is the stride used below.
        for (int s = 0; s <= segments; ++s) {
            const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const float cx = std::cos(a), sz = std::sin(a);
            Vector3 n(cx * normalRY[r].x, normalRY[r].y, sz * normalRY[r].x);
            if (glm::length(n) > 0) n = glm::normalize(n);
            verts.push_back({{cx * rad[r], y[r], sz * rad[r]},
                             n,
                             {static_cast<float>(s) / static_cast<float>(segments), v[r]}});
        }
    }
    const auto stride = static_cast<uint32_t>(segments + 1);
    const size_t first = idx.size();
    for (uint32_t r = 0; r + 1 < rings; ++r) {
        for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
            const uint32_t a = base + r * stride + s, b = a + 1, c = a + stride + 1, d = a + stride;
            // A ring of radius 0 is a pole: its vertices coincide, so the triangle with an edge on
            // that ring would have no area and is left out. The quad's other triangle still closes
            // the cap.
            if (rad[r] > 0) idx.insert(idx.end(), {a, b, c});
            if (rad[r + 1] > 0) idx.insert(idx.end(), {a, c, d});
        }
    }
    FixWinding(m, first);
}

void AddDisc(Mesh& m, int segments, float radius, float y, float ny) {
    auto& verts = m.vertices();
    auto& idx = m.indices();
    const auto centre = static_cast<uint32_t>(verts.size());
    verts.push_back({{0, y, 0}, {0, ny, 0}, {0.5f, 0.5f}});
    for (int s = 0; s <= segments; ++s) {
        const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
        verts.push_back({{std::cos(a) * radius, y, std::sin(a) * radius},
                         {0, ny, 0},
                         {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}});
    }
    const size_t first = idx.size();
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s)
        idx.insert(idx.end(), {centre, centre + 1 + s, centre + 2 + s});
    // The sign of ny decides the winding. Going from the +X rim towards +Z, cross(b - a, c - a)
    // points down, so a disc with ny = 1 has its triangles flipped and one with ny = -1 keeps
    // them.
    FixWinding(m, first);
}
}  // namespace

// With no ranges set, i is not looked at and the whole index list comes back; otherwise an i out
// of range gives an empty range.
SubMesh Mesh::subMesh(int i) const {
    if (subMeshes_.empty()) return {0, static_cast<uint32_t>(indices_.size())};
    if (i < 0 || i >= static_cast<int>(subMeshes_.size())) return {};
    // Ranges set from outside are cut to the indices that exist.
    SubMesh s = subMeshes_[static_cast<size_t>(i)];
    const auto total = static_cast<uint32_t>(indices_.size());
    // The start is cut first so that the unsigned total - firstIndex cannot wrap. With 36 indices,
    // a range of 12 from 30 becomes 6 from 30, and one starting at 50 becomes 0 from 36.
    s.firstIndex = std::min(s.firstIndex, total);
    s.indexCount = std::min(s.indexCount, total - s.firstIndex);
    return s;
}

// The corners must follow one another around the edge, since the quad is split along a to c.
// Callers run MarkChanged themselves once all quads are in.
void Mesh::AddQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Vector3& n) {
    const auto base = static_cast<uint32_t>(vertices_.size());
    vertices_.push_back({a, n, {0, 0}});
    vertices_.push_back({b, n, {1, 0}});
    vertices_.push_back({c, n, {1, 1}});
    vertices_.push_back({d, n, {0, 1}});
    const size_t first = indices_.size();
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    FixWinding(*this, first);
}

void Mesh::MarkChanged() {
    ++version_;
    if (vertices_.empty()) {
        min_ = max_ = Vector3(0);
        return;
    }
    // Starting from a real vertex, not from zero, keeps the origin out of the box of a mesh that
    // lies away from it.
    min_ = max_ = vertices_[0].position;
    for (const auto& v : vertices_) {
        min_ = glm::min(min_, v.position);
        max_ = glm::max(max_, v.position);
    }
}

void Mesh::Append(const Mesh& other, const Matrix4& transform, bool asNewSubMesh) {
    // The inverse transpose keeps normals at right angles to the surface under uneven scaling: a
    // scale of (2, 1, 1) turns the direction (1, 1, 0) into (0.5, 1, 0) before it is normalised.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    const auto base = static_cast<uint32_t>(vertices_.size());
    const auto firstIndex = static_cast<uint32_t>(indices_.size());
    for (const auto& v : other.vertices_) {
        Vector3 n = normalMatrix * v.normal;
        if (glm::length(n) > 0) n = glm::normalize(n);
        vertices_.push_back({Vector3(transform * Vector4(v.position, 1)), n, v.uv});
    }
    for (uint32_t i : other.indices_) indices_.push_back(base + i);
    // A mirroring transform turns the triangles inside out.
    if (glm::determinant(glm::mat3(transform)) < 0)
        for (size_t i = firstIndex; i + 2 < indices_.size(); i += 3)
            std::swap(indices_[i + 1], indices_[i + 2]);
    if (asNewSubMesh) {
        // Until now the whole list was one implied range; it must be written down first, or the
        // older triangles would belong to no sub-mesh. Adding 6 indices to 36 gives {0, 36} and
        // {36, 6}.
        if (subMeshes_.empty() && firstIndex > 0) subMeshes_.push_back({0, firstIndex});
        subMeshes_.push_back({firstIndex, static_cast<uint32_t>(indices_.size()) - firstIndex});
    } else if (!subMeshes_.empty()) {
        subMeshes_.back().indexCount += static_cast<uint32_t>(indices_.size()) - firstIndex;
    }
    MarkChanged();
}

std::shared_ptr<Mesh> Mesh::Box(const Vector3& size) {
    auto m = std::make_shared<Mesh>();
    const Vector3 h = size * 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {1.f, -1.f}) {
            Vector3 n(0), u(0), v(0);
            n[axis] = sign;
            u[(axis + 1) % 3] = 1;
            v[(axis + 2) % 3] = 1;
            const Vector3 c = n * h;
            const Vector3 du = u * h, dv = v * h;
            // Each face has its own four vertices, so normals stay flat up to the edges. u and v
            // are the same for both signs, which leaves the negative faces wound the wrong way
            // until AddQuad corrects them.
            m->AddQuad(c - du - dv, c + du - dv, c + du + dv, c - du + dv, n);
        }
    }
    m->MarkChanged();
    return m;
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
    auto m = std::make_shared<Mesh>();
    segments = std::max(segments, 3);
    const float h = height * 0.5f;
    AddLathe(*m, segments, {-h, h}, {radius, radius}, {{1, 0}, {1, 0}}, {0, 1});
    AddDisc(*m, segments, radius, h, 1);
    AddDisc(*m, segments, radius, -h, -1);
    m->MarkChanged();
    return m;
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments, int rings) {
    // Capsule counts rings per half, so 16 from pole to pole become 8 here, and a height of twice
    // the radius leaves no straight part.
    return Capsule(radius, 2 * radius, segments, std::max(rings / 2, 2));
}

std::shared_ptr<Mesh> Mesh::Capsule(float radius, float height, int segments, int rings) {
    auto m = std::make_shared<Mesh>();
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    // Half the length between the caps: radius 0.5 and height 2 give 0.5. A height below twice the
    // radius gives 0, so the result is a full sphere.
    const float straight = std::max(height * 0.5f - radius, 0.f);
    std::vector<float> y, rad, v;
    std::vector<Vector2> n;
    // From the bottom pole up: the lower cap, the straight part, the upper cap.
    for (int half = 0; half < 2; ++half) {
        for (int r = 0; r <= rings; ++r) {
            const float t = static_cast<float>(r) / static_cast<float>(rings);
            // The angle climbs from -90 to 0 degrees in the lower half and from 0 to 90 in the
            // upper. Both halves emit an equator ring, and the quads between those two form the
            // straight part.
            const float a = half == 0 ? -kPi / 2 + t * kPi / 2 : t * kPi / 2;
            const float offset = half == 0 ? -straight : straight;
            y.push_back(offset + std::sin(a) * radius);
            // The poles get an exact 0 because the float cosine of a quarter turn is not quite 0,
            // and AddLathe tests the radius against 0 to find them.
            rad.push_back(r == 0 && half == 0 ? 0.f : (r == rings && half == 1 ? 0.f : std::cos(a) * radius));
            n.push_back({std::cos(a), std::sin(a)});
            v.push_back(0);
        }
    }
    const float total = y.back() - y.front();
    for (size_t i = 0; i < y.size(); ++i) v[i] = total > 0 ? (y[i] - y.front()) / total : 0;
    AddLathe(*m, segments, y, rad, n, v);
    m->MarkChanged();
    return m;
}

std::shared_ptr<Mesh> Mesh::Plane(float width, float length, int cellsX, int cellsZ) {
    auto m = std::make_shared<Mesh>();
    cellsX = std::max(cellsX, 1);
    cellsZ = std::max(cellsZ, 1);
    for (int z = 0; z <= cellsZ; ++z) {
        for (int x = 0; x <= cellsX; ++x) {
            const float u = static_cast<float>(x) / static_cast<float>(cellsX);
            const float w = static_cast<float>(z) / static_cast<float>(cellsZ);
            m->vertices_.push_back({{(u - 0.5f) * width, 0, (w - 0.5f) * length}, {0, 1, 0}, {u, w}});
        }
    }
    const auto stride = static_cast<uint32_t>(cellsX + 1);
    for (uint32_t z = 0; z < static_cast<uint32_t>(cellsZ); ++z) {
        for (uint32_t x = 0; x < static_cast<uint32_t>(cellsX); ++x) {
            const uint32_t a = z * stride + x, b = a + 1, c = a + stride + 1, d = a + stride;
            m->indices_.insert(m->indices_.end(), {a, b, c, a, c, d});
        }
    }
    FixWinding(*m, 0);
    m->MarkChanged();
    return m;
}

std::shared_ptr<Mesh> Mesh::Ribbon(const std::vector<Vector3>& path, float width, float uvPerUnit) {
    auto m = std::make_shared<Mesh>();
    std::vector<Vector3> pts;
    // Points that hardly move on the ground are dropped, even if their height differs, because
    // flatDir cannot normalise a zero step.
    for (const auto& p : path)
        if (pts.empty() || glm::length(Vector2(p.x - pts.back().x, p.z - pts.back().z)) > 1e-4f)
            pts.push_back(p);
    if (pts.size() < 2) return m;
    const auto flatDir = [](const Vector3& from, const Vector3& to) {
        const Vector2 d(to.x - from.x, to.z - from.z);
        return glm::normalize(d);
    };
    const float half = width * 0.5f;
    float along = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        const Vector2 in = i > 0 ? flatDir(pts[i - 1], pts[i]) : flatDir(pts[0], pts[1]);
        const Vector2 out = i + 1 < pts.size() ? flatDir(pts[i], pts[i + 1]) : in;
        Vector2 t = in + out;
        // On a full reversal the two directions cancel, so the outgoing one is used alone.
        t = glm::length(t) > 1e-4f ? glm::normalize(t) : out;
        // Right of the heading on the ground (+Z forward, +X right); mitred to keep the width.
        const Vector2 right(t.y, -t.x);
        const Vector2 segRight(out.y, -out.x);
        // Widens the offset at a bend so the edges keep their distance from the path: a
        // right-angle turn has a dot of 0.707, so a half width of 2 becomes about 2.83. The floor
        // of 0.25 limits spikes at sharp turns to four times the half width.
        const float miter = half / std::max(glm::dot(right, segRight), 0.25f);
        // Measured in 3D, so slopes do not stretch the texture along the path.
        if (i > 0) along += glm::length(pts[i] - pts[i - 1]);
        const Vector3 off(right.x * miter, 0, right.y * miter);
        m->vertices_.push_back({pts[i] - off, {0, 1, 0}, {0, along * uvPerUnit}});
        m->vertices_.push_back({pts[i] + off, {0, 1, 0}, {1, along * uvPerUnit}});
    }
    for (uint32_t i = 0; i + 1 < pts.size(); ++i) {
        const uint32_t a = 2 * i, b = a + 1, c = a + 3, d = a + 2;
        m->indices_.insert(m->indices_.end(), {a, b, c, a, c, d});
    }
    FixWinding(*m, 0);
    m->MarkChanged();
    return m;
}

}  // namespace engine
