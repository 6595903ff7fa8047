/*
 * Builds meshes triangle by triangle for the scenery. Most shapes go through AddFace, which gives
 * each triangle three vertices of its own and turns it to face a rough outward direction supplied
 * by the caller, so the shape functions need not care about corner order. ModelBuilder works a
 * level higher: it collects transformed parts per material slot and joins the slots in Build.
 */
#include "content/ShapeKit.h"

#include <cmath>

namespace content {

using engine::Mesh;
using engine::MeshVertex;
using engine::Vector3;

namespace {
constexpr float kPi = 3.14159265358979f;

// A triangle with its own face normal, wound counter-clockwise around it as the engine's
// shapes are (the outside is the side `outward` points to).
void AddFace(Mesh& m, Vector3 a, Vector3 b, Vector3 c, const Vector3& outward) {
    // Only the sign against `outward` matters, so it need not be exact or of unit length. When the
    // normal points the wrong way, b and c swap along with the negation, which keeps winding and
    // normal in agreement.
    Vector3 n = glm::cross(b - a, c - a);
    if (glm::dot(n, outward) < 0) {
        std::swap(b, c);
        n = -n;
    }
    const float len = glm::length(n);
    // The length is twice the triangle's area. Slivers are dropped before the division and before
    // a vertex is pushed, so they leave neither NaN normals nor stray vertices.
    if (len < 1e-8f) return;
    n /= len;
    auto& v = m.vertices();
    const auto base = static_cast<uint32_t>(v.size());
    v.push_back({a, n, {0, 0}});
    v.push_back({b, n, {1, 0}});
    v.push_back({c, n, {1, 1}});
    m.indices().insert(m.indices().end(), {base, base + 1, base + 2});
}

// Takes the corners in order around the edge and splits along a to c; corners given crosswise
// would make the halves overlap.
void AddQuadFace(Mesh& m, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                 const Vector3& outward) {
    AddFace(m, a, b, c, outward);
    AddFace(m, a, c, d, outward);
}
}  // namespace

std::shared_ptr<Mesh> Faceted(const Mesh& smooth) {
    auto m = std::make_shared<Mesh>();
    const auto& v = smooth.vertices();
    const auto& idx = smooth.indices();
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        const MeshVertex &a = v[idx[i]], &b = v[idx[i + 1]], &c = v[idx[i + 2]];
        // The summed vertex normals serve only to pick the side. If they cancel to zero, the
        // source's winding is kept.
        AddFace(*m, a.position, b.position, c.position, a.normal + b.normal + c.normal);
    }
    m->MarkChanged();
    return m;
}

std::shared_ptr<Mesh> Cone(float radius, float height, int segments) {
    auto m = std::make_shared<Mesh>();
    // Fewer than three segments would enclose no volume.
    segments = std::max(segments, 3);
    const Vector3 tip{0, height, 0};
    for (int s = 0; s < segments; ++s) {
        const float a0 = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
        const float a1 = 2 * kPi * static_cast<float>(s + 1) / static_cast<float>(segments);
        const Vector3 p0{std::cos(a0) * radius, 0, std::sin(a0) * radius};
        const Vector3 p1{std::cos(a1) * radius, 0, std::sin(a1) * radius};
        // A cone's side normal leans up by radius over height: for radius 1 and height 2 that is
        // about 1 outwards to 0.5 up. The floor on height avoids a division by zero for a flat
        // cone.
        AddFace(*m, p0, p1, tip, (p0 + p1) * 0.5f + Vector3{0, radius * radius / std::max(height, 1e-3f), 0});
        AddFace(*m, p0, p1, Vector3{0, 0, 0}, {0, -1, 0});
    }
    m->MarkChanged();
    return m;
}

std::shared_ptr<Mesh> Gable(float width, float height, float length) {
    auto m = std::make_shared<Mesh>();
    const float w = width / 2, l = length / 2;
    const Vector3 lb{-w, 0, -l}, rb{w, 0, -l}, tb{0, height, -l};
    const Vector3 lf{-w, 0, l}, rf{w, 0, l}, tf{0, height, l};
    // The outward vector is square to the slope. With width 4 and height 3, w is 2, the slope runs
    // (2, 3), the vector is (-3, 2), and their dot product is 0.
    AddQuadFace(*m, lb, lf, tf, tb, {-height, w, 0});  // left slope
    AddQuadFace(*m, rb, tb, tf, rf, {height, w, 0});   // right slope
    AddFace(*m, lb, rb, tb, {0, 0, -1});               // gable ends
    AddFace(*m, lf, rf, tf, {0, 0, 1});
    AddQuadFace(*m, lb, rb, rf, lf, {0, -1, 0});
    m->MarkChanged();
    return m;
}

std::shared_ptr<Mesh> Panel(float width, float height) {
    auto m = std::make_shared<Mesh>();
    const float w = width / 2, h = height / 2;
    const Vector3 n{0, 0, -1};
    // Seen from -Z, +X is on the viewer's right: u runs from -X to +X.
    m->vertices() = {{{-w, h, 0}, n, {0, 0}}, {{w, h, 0}, n, {1, 0}}, {{w, -h, 0}, n, {1, 1}}, {{-w, -h, 0}, n, {0, 1}}};
    // For positive sizes the cross product already points to -Z and this order stands; the swap
    // below takes effect when just one of width and height is negative.
    m->indices() = {0, 1, 2, 0, 2, 3};
    // Wind like the engine's shapes: counter-clockwise around the normal.
    if (glm::dot(glm::cross(m->vertices()[1].position - m->vertices()[0].position,
                            m->vertices()[2].position - m->vertices()[0].position),
                 n) < 0)
        m->indices() = {0, 2, 1, 0, 3, 2};
    m->MarkChanged();
    return m;
}

std::shared_ptr<Mesh> RaisedStrip(const std::vector<Vector3>& path, float width, float height) {
    auto top = Mesh::Ribbon(path, width, 0.1f);
    auto m = std::make_shared<Mesh>();
    const auto& v = top->vertices();
    // A path too short for one ribbon segment yields an empty mesh, not null.
    if (v.size() < 4) return m;
    const Vector3 up{0, height, 0};
    const auto& idx = top->indices();
    for (size_t i = 0; i + 2 < idx.size(); i += 3)
        AddFace(*m, v[idx[i]].position + up, v[idx[i + 1]].position + up, v[idx[i + 2]].position + up, {0, 1, 0});
    // The ribbon keeps its left and right edge vertices in pairs: walls down each side.
    for (size_t i = 0; i + 3 < v.size(); i += 2) {
        for (size_t side = 0; side < 2; ++side) {
            const Vector3 a = v[i + side].position, b = v[i + 2 + side].position;
            // From the opposite edge to this one, so it points away from the strip on both sides.
            // Walls run along the sides only: the two ends and the underside stay open.
            const Vector3 out = v[i + side].position - v[i + 1 - side].position;
            AddQuadFace(*m, a, b, b + up, a + up, out);
        }
    }
    m->MarkChanged();
    return m;
}

void ModelBuilder::Add(int slot, const Mesh& part, const Vector3& position, const Vector3& eulerDeg,
                       const Vector3& scale) {
    // A part for a slot that does not exist is dropped silently.
    if (slot < 0 || static_cast<size_t>(slot) >= slots_.size()) return;
    // Read right to left: the part is scaled along its own axes, then turned, then moved, so
    // `scale` is not affected by `eulerDeg`.
    const engine::Matrix4 t = glm::translate(engine::Matrix4(1.f), position) *
                              glm::mat4_cast(engine::Euler(eulerDeg)) * glm::scale(engine::Matrix4(1.f), scale);
    slots_[static_cast<size_t>(slot)].Append(part, t);
}

void ModelBuilder::AddBox(int slot, const Vector3& size, const Vector3& centre, const Vector3& eulerDeg) {
    // Never torn down, like every shared mesh of the builders.
    static auto* unit = new std::shared_ptr<Mesh>(Mesh::Box({1, 1, 1}));
    Add(slot, **unit, centre, eulerDeg, size);
}

void ModelBuilder::AddPane(int slot, const engine::Vector2& size, const Vector3& centre, const Vector3& facing) {
    static auto* unit = new std::shared_ptr<Mesh>(Panel(1.f, 1.f));
    // The panel faces -Z; turn it to face `facing`.
    const float yaw = glm::degrees(std::atan2(-facing.x, -facing.z));
    // Facing -Z gives yaw 0, +X gives -90 and +Z gives a half turn. Only x and z of `facing`
    // count, so a pane stays upright.
    Add(slot, **unit, centre, {0, yaw, 0}, {size.x, size.y, 1});
}

std::shared_ptr<Mesh> ModelBuilder::Build() const {
    auto m = std::make_shared<Mesh>();
    // Empty slots are passed on as well and not skipped, since sub-mesh numbers follow slot
    // numbers. The slots stay untouched, so parts can be added and Build called again.
    for (const Mesh& slot : slots_) m->Append(slot, engine::Matrix4(1.f), true);
    return m;
}

}  // namespace content
