// Turns the scene's enabled renderers into camera passes: per camera it culls against the
// view, groups identical mesh + material pairs into instanced batches, sorts transparent
// surfaces back to front and, when shadows are on, fits the sun's shadow volume to the
// camera's shadow distance and batches the casters inside it (by mesh alone: depth needs no
// material). Scratch storage is kept between frames so a steady scene allocates nothing.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"

namespace engine {

class RenderQueue {
public:
    // Takes the world matrices and bounds of every enabled renderer, once per frame.
    void CollectScene();
    // Fills `pass` for one camera drawing into a target of the given pixel size.
    void BuildPass(const Camera& camera, const Texture* target, int targetWidth, int targetHeight,
                   CameraPass& pass);
    size_t itemCount() const { return items_.size(); }

private:
    struct Item {
        const MeshRenderer* renderer;
        Matrix4 world;
        Vector3 center;
        float radius;
        uint32_t layerBit;
    };
    struct Key {
        const Mesh* mesh;
        const Material* material;
        int subMesh;
        bool receive;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct Entry {
        uint32_t batch;
        uint32_t item;
    };
    struct Transparent {
        float distance;
        uint32_t item;
        int subMesh;
        const Material* material;
    };
    void BuildShadows(const Camera& camera, float aspect, const Light& sun, CameraPass& pass);
    // Groups entries by batch and writes their matrices to the pass's instance list.
    void EmitBatches(std::vector<DrawBatch>& out, CameraPass& pass);

    std::vector<Item> items_;
    std::unordered_map<Key, uint32_t, KeyHash> batchIndex_;
    std::vector<Key> batchKeys_;
    std::vector<Entry> entries_;
    std::vector<uint32_t> counts_;
    std::vector<Transparent> transparent_;
};

}  // namespace engine
