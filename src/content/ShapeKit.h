// Low-poly shapes for the scenery, made from the engine's mesh helpers: flat-shaded copies,
// cones, gable roofs, upright quads and strips with a raised edge (pavements with kerbs), and
// a model builder that merges parts into one mesh with one sub-mesh per material slot, so a
// whole house or tree is a single renderer whose copies the renderer draws as instances.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace content {

// The same triangles with a normal per face: the faceted look of the game's scenery.
std::shared_ptr<engine::Mesh> Faceted(const engine::Mesh& smooth);
// A cone standing on the origin, its tip `height` up.
std::shared_ptr<engine::Mesh> Cone(float radius, float height, int segments);
// A pitched roof: a prism `width` across X, rising `height` to a ridge along Z, `length`
// long, its eaves on the origin's plane.
std::shared_ptr<engine::Mesh> Gable(float width, float height, float length);
// An upright rectangle facing -Z, centred on the origin, UVs 0..1 left to right and top down.
std::shared_ptr<engine::Mesh> Panel(float width, float height);
// A slab `width` across that follows `path` on the ground: its top `height` up, a vertical
// face along each side (the kerb).
std::shared_ptr<engine::Mesh> RaisedStrip(const std::vector<engine::Vector3>& path, float width, float height);

// Parts placed into material slots, merged into one mesh: sub-mesh i holds slot i.
class ModelBuilder {
public:
    explicit ModelBuilder(int slots) : slots_(static_cast<size_t>(slots)) {}
    // Adds `part` at `position`, turned by `eulerDeg` and stretched by `scale`.
    void Add(int slot, const engine::Mesh& part, const engine::Vector3& position,
             const engine::Vector3& eulerDeg = {0, 0, 0}, const engine::Vector3& scale = {1, 1, 1});
    void AddBox(int slot, const engine::Vector3& size, const engine::Vector3& centre,
                const engine::Vector3& eulerDeg = {0, 0, 0});
    // A flat pane `size` (x wide, y tall) facing `facing` (a unit axis on the ground):
    // windows and signs, two triangles where a box takes twelve.
    void AddPane(int slot, const engine::Vector2& size, const engine::Vector3& centre, const engine::Vector3& facing);
    std::shared_ptr<engine::Mesh> Build() const;

private:
    std::vector<engine::Mesh> slots_;
};

}  // namespace content
