// Turns the scene's enabled renderers into camera passes: per camera it culls against the
// view, groups identical mesh + material pairs into instanced batches, sorts transparent
// surfaces back to front and, when shadows are on, fits the sun's shadow volume to the
// camera's shadow distance and batches the casters inside it (by mesh alone: depth needs no
// material). Scratch storage is kept between frames so a steady scene allocates nothing, and
// each renderer's world bounds are kept on it until its world matrix or mesh changes.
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
    // What a pass does about the sun's shadow map.
    enum class Shadows {
        Build,  // fit the volume to this camera and batch the casters inside it
        Reuse,  // sample the map an earlier pass of this frame drew (`shared`); no casters
        None,   // no shadows at all (views into textures: the minimap, the mirror)
    };

    // Takes the world matrices and bounds of every enabled renderer, once per frame.
    void CollectScene();
    // Fills `pass` for one camera drawing into a target of the given pixel size.
    void BuildPass(const Camera& camera, const Texture* target, int targetWidth, int targetHeight,
                   CameraPass& pass, Shadows shadows = Shadows::Build, const ShadowPass* shared = nullptr);
    size_t itemCount() const { return items_.size(); }
    // Off: batches are counted but their world matrices are not written (a back end that
    // only counts draws).
    void SetWriteInstances(bool write) { writeInstances_ = write; }

private:
    struct Item {
        const MeshRenderer* renderer;
        const Matrix4* world;  // the transform's own cached matrix
        Vector3 center;
        float radius;
        uint32_t layerBit;
    };
    struct Key {
        const Mesh* mesh;
        const Material* material;
        int subMesh;
        bool receive;
        bool early;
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
    // BuildPass's steps.
    float SetUpPass(const Camera& camera, const Texture* target, int targetWidth, int targetHeight,
                    CameraPass& pass);
    void CollectVisible(const Camera& camera, CameraPass& pass);
    void EmitTransparent(CameraPass& pass);  // back to front, neighbours of one kind batched
    void BuildShadows(const Camera& camera, float aspect, const Light& sun, CameraPass& pass);
    // Groups entries by batch and writes their matrices to the pass's instance list.
    void EmitBatches(std::vector<DrawBatch>& out, CameraPass& pass);

    std::vector<Item> items_;
    std::unordered_map<Key, uint32_t, KeyHash> batchIndex_;
    std::vector<Key> batchKeys_;
    std::vector<Entry> entries_;
    std::vector<uint32_t> counts_;
    std::vector<uint32_t> order_, slot_;  // batches in drawing order, and each batch's place in it
    std::vector<Transparent> transparent_;
    bool writeInstances_ = true;
};

}  // namespace engine
