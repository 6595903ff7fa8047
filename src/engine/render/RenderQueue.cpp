/*
 * Turns the enabled mesh renderers into the draw lists of a camera pass. CollectScene must run
 * first: it fills items_, which BuildPass only reads, so one collection can serve several passes.
 * The items point at renderers and their world matrices, so both must stay alive and in place
 * until the last pass is built. Visible surfaces are grouped by key into instanced batches,
 * blended ones are sorted by depth, and shadow casters are then grouped again from the whole
 * scene. The camera and shadow steps share the same scratch lists, so one step's batches must be
 * emitted before the next refills them.
 */
#include "engine/render/RenderQueue.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>

#include "engine/core/GameObject.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"

namespace engine {

namespace {
// Planes (normal, d) of a view-projection matrix's frustum; inside where dot(n, p) + d >= 0.
void FrustumPlanes(const Matrix4& m, Vector4 planes[6]) {
    // GLM indexes a matrix by column first, so a row is gathered across the four columns.
    const auto row = [&](int r) { return Vector4(m[0][r], m[1][r], m[2][r], m[3][r]); };
    const Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    // In clip space a point is inside when x, y and z lie between -w and w. Each bound gives one
    // plane: x >= -w becomes dot(r3 + r0, p) >= 0.
    planes[0] = r3 + r0;
    planes[1] = r3 - r0;
    planes[2] = r3 + r1;
    planes[3] = r3 - r1;
    planes[4] = r3 + r2;
    planes[5] = r3 - r2;
    // With unit normals the plane test yields a distance in world units, which SphereInside can
    // compare with a radius.
    for (int i = 0; i < 6; ++i) planes[i] /= glm::length(Vector3(planes[i]));
}

bool SphereInside(const Vector4 planes[6], const Vector3& c, float r) {
    for (int i = 0; i < 6; ++i)
        if (glm::dot(Vector3(planes[i]), c) + planes[i].w < -r) return false;
    return true;
}

Matrix4 ViewFrom(const Vector3& position, const Quaternion& rotation) {
    const Matrix4 world = glm::translate(Matrix4(1.f), position) * glm::mat4_cast(rotation);
    // The flip makes what lies ahead come out at negative z: a point 5 units in front gets z = -5.
    // BuildShadows therefore uses -z as depth.
    return glm::scale(Matrix4(1.f), Vector3(1, 1, -1)) * glm::inverse(world);
}
}  // namespace

size_t RenderQueue::KeyHash::operator()(const Key& k) const {
    size_t h = std::hash<const void*>()(k.mesh);
    h ^= std::hash<const void*>()(k.material) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    // The flags add 0, 7, 13 or 20, all below the step of 31 per sub-mesh, so each mix of sub-mesh
    // and flags adds a different number.
    h ^= static_cast<size_t>(k.subMesh) * 31u + (k.receive ? 7u : 0u) + (k.early ? 13u : 0u);
    return h;
}

void RenderQueue::CollectScene() {
    items_.clear();
    for (const MeshRenderer* r : MeshRenderer::Enabled()) {
        const Mesh* mesh = r->mesh().get();
        // Later steps use the mesh without a null test and rely on this check.
        if (!mesh || mesh->indices().empty() || r->sharedMaterials().empty()) continue;
        Item it;
        it.renderer = r;
        const Matrix4& world = r->transform().localToWorldMatrix();
        it.world = &world;
        MeshRenderer::BoundsCache& cache = r->bounds_;
        // The mesh pointer is compared as well as the version, since every mesh starts at version
        // 1 and two can share a number.
        if (cache.mesh != mesh || cache.meshVersion != mesh->version() || cache.world != world) {
            cache.world = world;
            cache.mesh = mesh;
            cache.meshVersion = mesh->version();
            cache.center = Vector3(world * Vector4(mesh->boundsCenter(), 1));
            // The longest axis sets the radius, so uneven scaling stays enclosed: scale (1, 3, 2)
            // turns radius 0.5 into 1.5.
            const float scale = std::max({glm::length(Vector3(world[0])), glm::length(Vector3(world[1])),
                                          glm::length(Vector3(world[2]))});
            cache.radius = mesh->boundsRadius() * scale;
        }
        it.center = cache.center;
        it.radius = cache.radius;
        const int layer = r->gameObject().layer();
        // A layer outside 0..31 gets no bit, as the shift would be undefined; no culling mask then
        // matches it.
        it.layerBit = layer >= 0 && layer < 32 ? (1u << layer) : 0u;
        items_.push_back(it);
    }
}

// Works as a counting sort: count the entries per batch, give each batch a contiguous run of
// instances, then drop every matrix into its run. With counts A 2, B 1, C 3 and C early, the order
// is C, A, B and the runs start at base + 0, + 3 and + 5.
void RenderQueue::EmitBatches(std::vector<DrawBatch>& out, CameraPass& pass) {
    counts_.assign(batchKeys_.size(), 0);
    for (const Entry& e : entries_) ++counts_[e.batch];
    // Near occluders first; the others keep the order they were met in.
    order_.resize(batchKeys_.size());
    std::iota(order_.begin(), order_.end(), 0u);
    std::stable_partition(order_.begin(), order_.end(), [this](uint32_t b) { return batchKeys_[b].early; });
    slot_.resize(batchKeys_.size());
    const auto base = static_cast<uint32_t>(pass.instances.size());
    if (writeInstances_) pass.instances.resize(base + entries_.size());
    const size_t firstBatch = out.size();
    uint32_t offset = base;
    for (size_t i = 0; i < order_.size(); ++i) {
        const uint32_t b = order_[i];
        // slot_ is the inverse of order_: it leads from an entry's batch number to that batch's
        // place in the output.
        slot_[b] = static_cast<uint32_t>(i);
        const Key& k = batchKeys_[b];
        DrawBatch batch;
        batch.mesh = k.mesh;
        batch.range = k.mesh->subMesh(k.subMesh);
        batch.material = k.material;
        batch.firstInstance = offset;
        // When matrices are written, the count starts at 0 because the last loop uses it as a
        // write cursor; it ends at counts_[b].
        batch.instanceCount = writeInstances_ ? 0 : counts_[b];
        batch.receiveShadows = k.receive;
        out.push_back(batch);
        offset += counts_[b];
    }
    if (!writeInstances_) return;
    for (const Entry& e : entries_) {
        DrawBatch& batch = out[firstBatch + slot_[e.batch]];
        pass.instances[batch.firstInstance + batch.instanceCount++] = *items_[e.item].world;
    }
}

// In steps: the pass's camera, fog, sky and lights; the visible renderers sorted into opaque
// batches and transparent entries; the opaque batches; the transparent ones back to front;
// the sun's shadows, built or shared.
void RenderQueue::BuildPass(const Camera& camera, const Texture* target, int targetWidth, int targetHeight,
                            CameraPass& pass, Shadows shadows, const ShadowPass* shared) {
    const float aspect = SetUpPass(camera, target, targetWidth, targetHeight, pass);
    if (pass.viewport.width <= 0 || pass.viewport.height <= 0) return;
    CollectVisible(camera, pass);
    EmitBatches(pass.opaque, pass);
    EmitTransparent(pass);
    const Light* sun = Light::sun();
    if (!sun) return;
    if (shadows == Shadows::Build) {
        BuildShadows(camera, aspect, *sun, pass);
    } else if (shadows == Shadows::Reuse && shared && shared->enabled) {
        // No casters are collected here. The light matrix and map size have to match the map being
        // reused, so they are copied and not worked out for this camera.
        pass.shadow.enabled = true;
        pass.shadow.reuseMap = true;
        pass.shadow.soft = shared->soft;
        pass.shadow.softTaps = shared->softTaps;
        pass.shadow.mapSize = shared->mapSize;
        pass.shadow.strength = shared->strength;
        pass.shadow.distance = shared->distance;
        pass.shadow.lightViewProj = shared->lightViewProj;
    }
}

// The camera's view of the scene's settings; the viewport's aspect.
float RenderQueue::SetUpPass(const Camera& camera, const Texture* target, int targetWidth, int targetHeight,
                             CameraPass& pass) {
    // The pass may hold an earlier frame's data. The shadow flags need resetting too, since
    // BuildShadows can return without touching them.
    pass.opaque.clear();
    pass.transparent.clear();
    pass.instances.clear();
    pass.shadow.casters.clear();
    pass.shadow.enabled = false;
    pass.shadow.reuseMap = false;
    pass.target = target;
    pass.viewport = camera.pixelRect(targetWidth, targetHeight);
    pass.clear = camera.clearFlags();
    pass.clearColor = camera.backgroundColor();
    const float aspect = pass.viewport.height > 0 ? static_cast<float>(pass.viewport.width) /
                                                        static_cast<float>(pass.viewport.height)
                                                  : 1.f;
    pass.view = camera.worldToCameraMatrix();
    pass.projection = camera.projectionMatrix(aspect);
    pass.cameraPosition = camera.transform().position();
    pass.ambient = RenderSettings::ambientLight();
    pass.fog = {
        RenderSettings::fog(),        RenderSettings::fogMode(),          RenderSettings::fogColor(),
        RenderSettings::fogDensity(), RenderSettings::fogStartDistance(), RenderSettings::fogEndDistance()};
    pass.sky = RenderSettings::sky();
    // Lights that reach no farther than the view (or the fog's end) are left out.
    const float reach = RenderSettings::fog() && RenderSettings::fogMode() == FogMode::Linear
                            ? std::min(camera.farClipPlane(), RenderSettings::fogEndDistance())
                            : camera.farClipPlane();
    // With a far plane of 1000 and linear fog ending at 300, the reach is 300; in other fog modes
    // the far plane alone counts.
    SelectLocalLights(LocalLight::Enabled(), pass.cameraPosition, reach, LocalLight::kMaxPerDraw,
                      pass.localLights);
    const Light* sun = Light::sun();
    // Without a sun, toSun and sunColor keep their earlier values, so readers must test hasSun
    // first.
    pass.hasSun = sun != nullptr;
    if (sun) {
        pass.toSun = -glm::normalize(sun->direction());
        const Color c = sun->color();
        pass.sunColor = {c.r * sun->intensity(), c.g * sun->intensity(), c.b * sun->intensity(), 1};
    }
    return aspect;
}

void RenderQueue::CollectVisible(const Camera& camera, CameraPass& pass) {
    Vector4 planes[6];
    FrustumPlanes(pass.projection * pass.view, planes);
    const uint32_t mask = camera.cullingMask();
    const Vector3 forward = camera.transform().forward();
    batchIndex_.clear();
    batchKeys_.clear();
    entries_.clear();
    transparent_.clear();
    for (uint32_t i = 0; i < items_.size(); ++i) {
        const Item& it = items_[i];
        if (!(it.layerBit & mask) || !SphereInside(planes, it.center, it.radius)) continue;
        const MeshRenderer& r = *it.renderer;
        const Mesh* mesh = r.mesh().get();
        // Sub-meshes without a material slot are not drawn, and surplus materials are ignored: 3
        // sub-meshes with 2 materials give 2 draws.
        const int subs = std::min(mesh->subMeshCount(), r.materialCount());
        for (int s = 0; s < subs; ++s) {
            const Material* mat = r.sharedMaterials()[static_cast<size_t>(s)].get();
            if (!mat) continue;
            if (mat->isTransparent()) {
                // Depth is measured along the view axis from the object's centre, so all
                // sub-meshes of one renderer tie and the stable sort keeps their slot order.
                transparent_.push_back({glm::dot(it.center - pass.cameraPosition, forward), i, s, mat});
                continue;
            }
            const Key key{mesh, mat, s, r.receiveShadows(), r.drawnEarly()};
            // A new key is given the index it is about to take in batchKeys_; a known key keeps
            // its old one.
            auto [pos, added] = batchIndex_.try_emplace(key, static_cast<uint32_t>(batchKeys_.size()));
            if (added) batchKeys_.push_back(key);
            entries_.push_back({pos->second, i});
        }
    }
}

// Only neighbours in depth order are merged, because blending depends on that order: A, A, B, A
// becomes three batches. Each entry appends one matrix, which keeps a batch's instances
// contiguous.
void RenderQueue::EmitTransparent(CameraPass& pass) {
    std::stable_sort(transparent_.begin(), transparent_.end(),
                     [](const Transparent& a, const Transparent& b) { return a.distance > b.distance; });
    for (const Transparent& t : transparent_) {
        const Item& it = items_[t.item];
        const Mesh* mesh = it.renderer->mesh().get();
        DrawBatch* last = pass.transparent.empty() ? nullptr : &pass.transparent.back();
        if (last && last->mesh == mesh && last->material == t.material &&
            last->range.firstIndex == mesh->subMesh(t.subMesh).firstIndex &&
            last->receiveShadows == it.renderer->receiveShadows()) {
            ++last->instanceCount;
        } else {
            pass.transparent.push_back({mesh, mesh->subMesh(t.subMesh), t.material,
                                        static_cast<uint32_t>(pass.instances.size()), 1,
                                        it.renderer->receiveShadows()});
        }
        if (writeInstances_) pass.instances.push_back(*it.world);
    }
}

// Fits an orthographic light volume around the near part of the view, then batches the casters
// that can reach it.
void RenderQueue::BuildShadows(const Camera& camera, float aspect, const Light& sun, CameraPass& pass) {
    const ShadowQuality mode = QualitySettings::shadows();
    if (mode == ShadowQuality::Disable || sun.shadows() == LightShadows::None) return;
    const float nearD = camera.nearClipPlane();
    const float farD = std::min(QualitySettings::shadowDistance(), camera.farClipPlane());
    if (farD <= nearD) return;

    // The slice of the view that gets shadows, enclosed in a sphere so the volume does not
    // swim as the camera turns.
    const Transform& t = camera.transform();
    const Vector3 pos = t.position(), fwd = t.forward(), right = t.right(), up = t.up();
    Vector3 corners[8];
    int n = 0;
    for (float d : {nearD, farD}) {
        // Half the slice's height at distance d: a 60 degree view at 70 units gives about 40.4. An
        // orthographic view has the same height at any distance.
        const float h = camera.orthographic() ? camera.orthographicSize()
                                              : d * std::tan(glm::radians(camera.fieldOfView()) * 0.5f);
        const float w = h * aspect;
        for (float sx : {-1.f, 1.f})
            for (float sy : {-1.f, 1.f}) corners[n++] = pos + fwd * d + right * (w * sx) + up * (h * sy);
    }
    Vector3 center(0);
    for (const auto& c : corners) center += c / 8.f;
    float radius = 0;
    for (const auto& c : corners) radius = std::max(radius, glm::length(c - center));
    // Rounding up to sixteenths keeps tiny float differences from changing the texel size between
    // frames: 50.01 becomes 50.0625.
    radius = std::ceil(radius * 16.f) / 16.f;

    const Vector3 dir = glm::normalize(sun.direction());
    // With the sun almost vertical, kUp would be nearly parallel to its direction and leave the
    // rotation undefined.
    const Vector3 lightUp = std::abs(dir.y) > 0.99f ? kForward : kUp;
    // The light's view stays at the world origin, so the texel grid below is fixed in the world
    // and does not move with the camera.
    const Matrix4 view = ViewFrom(Vector3(0), glm::quatLookAtLH(dir, lightUp));
    const int mapSize = QualitySettings::current().shadowMapSize;
    Vector3 c = Vector3(view * Vector4(center, 1));
    // Whole texels only, so edges do not crawl as the camera moves.
    const float texel = 2 * radius / static_cast<float>(mapSize);
    // With radius 64 and a 1024 map a texel is 0.125 units, so 10.3 snaps to 10.25.
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    constexpr float kBehind = 150.f;  // casters toward the sun, outside the view, still cast
    const float nearPlane = -c.z - radius - kBehind, farPlane = -c.z + radius;
    const Matrix4 proj =
        glm::ortho(c.x - radius, c.x + radius, c.y - radius, c.y + radius, nearPlane, farPlane);

    ShadowPass& sp = pass.shadow;
    sp.enabled = true;
    sp.soft = mode == ShadowQuality::All && sun.shadows() == LightShadows::Soft;
    sp.mapSize = mapSize;
    sp.softTaps = QualitySettings::current().softShadowTaps;
    sp.strength = sun.shadowStrength();
    sp.distance = farD;
    sp.lightViewProj = proj * view;

    batchIndex_.clear();
    batchKeys_.clear();
    entries_.clear();
    for (uint32_t i = 0; i < items_.size(); ++i) {
        const Item& it = items_[i];
        const MeshRenderer& r = *it.renderer;
        // Neither the culling mask nor the view frustum is tested here, so objects the camera does
        // not show can still cast into view.
        if (!r.castShadows()) continue;
        const Vector3 p = Vector3(view * Vector4(it.center, 1));
        if (std::abs(p.x - c.x) > radius + it.radius || std::abs(p.y - c.y) > radius + it.radius) continue;
        if (-p.z < nearPlane - it.radius || -p.z > farPlane + it.radius) continue;
        const Mesh* mesh = r.mesh().get();
        const int subs = std::min(mesh->subMeshCount(), r.materialCount());
        for (int s = 0; s < subs; ++s) {
            const Material* mat = r.sharedMaterials()[static_cast<size_t>(s)].get();
            if (!mat || mat->isTransparent()) continue;
            // Material and flags are left out of the key, so renderers sharing a mesh merge into
            // one caster batch per sub-mesh even when their colours differ.
            const Key key{mesh, nullptr, s, false, false};
            auto [pos2, added] = batchIndex_.try_emplace(key, static_cast<uint32_t>(batchKeys_.size()));
            if (added) batchKeys_.push_back(key);
            entries_.push_back({pos2->second, i});
        }
    }
    // The casters' matrices go after those of the opaque and transparent lists in the same
    // instance array.
    EmitBatches(sp.casters, pass);
}

}  // namespace engine
