// The back end that turns prepared camera passes and the UI draw list into pixels. The GL
// renderer draws through the window's context; the null renderer (headless runs) accepts
// exactly the same calls and counts the same draw calls without a GPU. Game code never sees
// which one runs: it talks to RenderSystem.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/LocalLight.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"
#include "engine/render/UiDrawList.h"

namespace engine {

// One draw call: a sub-mesh with one material at `instanceCount` world matrices, taken from
// the pass's instance list starting at `firstInstance`.
struct DrawBatch {
    const Mesh* mesh = nullptr;
    SubMesh range;
    const Material* material = nullptr;  // null in the shadow pass, where only depth counts
    uint32_t firstInstance = 0;
    uint32_t instanceCount = 0;
    bool receiveShadows = true;
};

struct ShadowPass {
    bool enabled = false;
    // The map drawn by an earlier pass of this frame stands: sample it, draw no casters.
    bool reuseMap = false;
    bool soft = false;  // filtered edges; hard shadows take one depth test
    int softTaps = 4;   // filtered samples per pixel of a soft edge (1, 4 or 9)
    int mapSize = 2048;
    float strength = 0.85f;
    float distance = 70.f;  // from the camera; shadows fade out before it
    Matrix4 lightViewProj{1.f};
    std::vector<DrawBatch> casters;
};

struct FogParams {
    bool enabled = false;
    FogMode mode = FogMode::ExponentialSquared;
    Color color;
    float density = 0.01f, start = 0, end = 300;
};

// Everything one camera draws, culled, batched and sorted.
struct CameraPass {
    const Texture* target = nullptr;  // null: the window
    PixelRect viewport;               // in pixels of the target (window pixels for the window)
    CameraClearFlags clear = CameraClearFlags::SolidColor;
    Color clearColor;
    Matrix4 view{1.f}, projection{1.f};
    Vector3 cameraPosition{0};
    bool hasSun = false;
    Vector3 toSun{0, 1, 0};  // unit vector from surfaces toward the sun
    Color sunColor;          // colour times intensity
    Color ambient;
    FogParams fog;
    SkyGradient sky;                            // drawn where nothing else is (Skybox clear)
    std::vector<LocalLightParams> localLights;  // at most LocalLight::kMaxPerDraw, nearest first
    ShadowPass shadow;
    std::vector<DrawBatch> opaque;
    std::vector<DrawBatch> transparent;  // back to front
    std::vector<Matrix4> instances;      // world matrices for every batch of the pass
};

struct RenderStats {
    int drawCalls = 0;  // every draw the back end issued (shadow, scene and UI)
    int cameras = 0;
    int instances = 0;  // mesh instances drawn by cameras (not counting shadow casters)
    int shadowCasters = 0;
    int64_t triangles = 0;  // triangles of every mesh draw (shadow and scene), each instance counted
};

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual const char* name() const = 0;
    // Size of the window's drawable area in pixels.
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual void BeginFrame() = 0;
    virtual void DrawCamera(const CameraPass& pass) = 0;
    // The UI over everything drawn so far, in window pixels.
    virtual void DrawUi(const UiDrawList& list) = 0;
    // Presents the frame; its statistics become stats().
    virtual void EndFrame() = 0;
    virtual void SetVSync(int count) = 0;
    // The last presented frame as RGBA8, top row first; false when there is none (null renderer).
    virtual bool ReadLastFrame(std::vector<uint8_t>& rgba, int& width, int& height) = 0;
    // What a camera last drew into a render target, the same way; false when unknown.
    virtual bool ReadRenderTarget(const Texture& target, std::vector<uint8_t>& rgba, int& width,
                                  int& height) = 0;
    const RenderStats& stats() const { return stats_; }
    // Whether passes must carry their instances' world matrices (a back end that only counts
    // draws does not read them).
    virtual bool readsInstances() const { return true; }
    // Told before BeginFrame whether any mesh is on screen this frame; a frame of clears and UI
    // alone needs no multisampled scene buffer.
    void SetFrameHasMeshes(bool has) { frameHasMeshes_ = has; }
    // Does one piece of the work a back end put off at start (a shader program to build),
    // called after a frame that drew no mesh; false once nothing is left.
    virtual bool PrepareNext() { return false; }

protected:
    bool frameHasMeshes_ = true;
    RenderStats stats_;    // of the last finished frame
    RenderStats current_;  // being counted
};

}  // namespace engine
