// The forward GL 3.3 renderer: a shadow map from the sun, instanced surfaces, cameras into
// the window or into render-target textures, then the UI. The 3D view is drawn at the
// quality level's resolution scale and multisample count into an offscreen buffer, resolved
// into a window-sized frame buffer that also takes the UI; that frame is copied to the
// window and kept, so the last frame can be read back at exit (--screenshot).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/platform/Window.h"
#include "engine/render/GlProgram.h"
#include "engine/render/Renderer.h"

namespace engine {

class GlRenderer : public Renderer {
public:
    // Uses the window's current GL context; null (and an error line) when GL 3.3 or the
    // shaders are not available.
    static std::unique_ptr<GlRenderer> Create(Window& window);
    ~GlRenderer() override;

    const char* name() const override { return "gl"; }
    int width() const override;
    int height() const override;
    void BeginFrame() override;
    void DrawCamera(const CameraPass& pass) override;
    void DrawUi(const UiDrawList& list) override;
    void EndFrame() override;
    void SetVSync(int count) override { window_.SetVSync(count); }
    bool ReadLastFrame(std::vector<uint8_t>& rgba, int& width, int& height) override;
    bool ReadRenderTarget(const Texture& target, std::vector<uint8_t>& rgba, int& width,
                          int& height) override;

    // Builds every shader in a dialect (a check that the texts also build as GLSL ES, where
    // the driver can compile it); false with the compiler's message otherwise.
    bool CheckShaders(ShaderDialect dialect, std::string& error);
    static bool CanCompileEs();
    // Waits until the GPU has finished (benchmarks).
    void Finish();

private:
    struct MeshGpu {
        unsigned vao = 0, vbo = 0, ibo = 0;
        uint64_t version = 0;
    };
    struct TextureGpu {
        unsigned texture = 0, fbo = 0, depth = 0;
        int width = 0, height = 0;
        uint64_t version = 0;
        bool renderTarget = false;
    };
    struct FrameTarget {
        unsigned fbo = 0, color = 0, depth = 0;
        int width = 0, height = 0, samples = 0;
    };
    struct SurfaceUniforms {
        int viewProj, lightViewProj, color, tint, glossiness, metallic, mainTex, lit, toSun, sunColor,
            ambient, cameraPos, shadowStrength, shadowDistance, shadowTexel, shadowMap, fogColor, fogParams;
    };
    // The surface program for one shadow mode (0 none, 1 hard, 2 and 3 soft with 4 or 9 taps)
    // and fog mode (0 off, 1 linear, 2 exponential, 3 squared): what a draw does not use is
    // left out of its code, as a software rasteriser would run every branch.
    static constexpr int kShadowModes = 4, kFogModes = 4;
    struct Surface {
        GlProgram program;
        SurfaceUniforms u{};
        uint64_t pass = 0;  // the camera pass whose values it holds
        bool tried = false;
    };

    explicit GlRenderer(Window& window) : window_(window) {}
    bool Init();
    bool BuildPrograms(ShaderDialect dialect, std::string& error);
    static std::string SurfaceFragment(int shadowMode, int fogMode);
    bool BuildSurface(Surface& s, int shadowMode, int fogMode, ShaderDialect dialect);
    Surface* SurfaceFor(int shadowMode, int fogMode);  // built on first use; null when it cannot be
    void EnsureTarget(FrameTarget& t, int w, int h, int samples);
    void ReleaseTarget(FrameTarget& t);
    void EnsureShadowMap(int size);
    MeshGpu* Upload(const Mesh& mesh);
    // The GL texture to sample for a Texture (white when it cannot be used).
    unsigned TextureFor(const Texture* texture);
    TextureGpu* RenderTargetFor(const Texture& texture);
    void DrawInstanced(const DrawBatch& b);
    void ResolveScene();
    void Prune();
    bool ReadFramebuffer(unsigned fbo, int w, int h, std::vector<uint8_t>& rgba);

    Window& window_;
    Surface surfaces_[kShadowModes * kFogModes];
    uint64_t passSerial_ = 0;
    GlProgram depth_, ui_;
    int depthLightViewProj_ = -1, uiScreen_ = -1, uiTexture_ = -1, uiAlphaOnly_ = -1, uiFlipV_ = -1;
    unsigned instanceVbo_ = 0;
    size_t instanceCapacity_ = 0;
    unsigned shadowFbo_ = 0, shadowTexture_ = 0, dummyShadow_ = 0, white_ = 0;
    int shadowSize_ = 0;
    unsigned uiVao_ = 0, uiVbo_ = 0, uiIbo_ = 0;
    FrameTarget final_, scene_;
    bool useScene_ = false, sceneDirty_ = false, hasFrame_ = false;
    int frameWidth_ = 0, frameHeight_ = 0;
    int maxSamples_ = 0;
    uint64_t frames_ = 0;
    std::unordered_map<uint64_t, MeshGpu> meshes_;
    std::unordered_map<uint64_t, TextureGpu> textures_;
};

}  // namespace engine
