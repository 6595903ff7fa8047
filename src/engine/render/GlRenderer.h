// The forward GL 3.3 renderer: a shadow map from the sun, instanced surfaces, cameras into
// the window or into render-target textures, then the UI. The 3D view is drawn at the
// quality level's resolution scale and multisample count into an offscreen buffer, resolved
// into a window-sized frame buffer that also takes the UI; that frame is copied to the
// window and kept, so the last frame can be read back at exit (--screenshot).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/platform/Window.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GlProgramCache.h"
#include "engine/render/Renderer.h"

namespace engine {

struct QualityLevel;

class GlRenderer : public Renderer {
public:
    // The programs built at start and over the first frames (see PrepareNext), and kept
    // between starts: the UI's, depth, the sky and the unfogged surface of each shadow mode.
    static constexpr int kStagedPrograms = 7;
    // The surface shader's fragment text for a shadow mode (0-3), fog mode (0-3) and
    // local-light variant (0 none, 1-3: room for 2, 4 or 8 lights).
    static std::string SurfaceFragment(int shadowMode, int fogMode, int litVariant);
    // Uses the window's current GL context; null (and an error line) when GL 3.3 or the
    // shaders are not available.
    // With a folder, linked programs are kept there (GlProgramCache) for the next start.
    static std::unique_ptr<GlRenderer> Create(Window& window, const std::string& programCacheDir = "");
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
    // Builds the next of the 3D programs (the UI's is built at start, so the first frame
    // comes quickly); false once all are built.
    bool PrepareNext() override;

    // Builds every shader in a dialect (a check that the texts also build as GLSL ES, where
    // the driver can compile it); false with the compiler's message otherwise.
    bool CheckShaders(ShaderDialect dialect, std::string& error);
    static bool CanCompileEs();
    // Waits until the GPU has finished (benchmarks).
    void Finish();
    // Whether the offscreen scene buffer (multisampled or scaled) has been allocated.
    bool hasSceneBuffer() const { return scene_.fbo != 0; }
    // Whether frames are drawn into a window-sized buffer of the renderer's own, copied to the
    // window at the end, so that ReadLastFrame can read them after the swap. On by default.
    // Off, frames go straight into the window's back buffer (one window-sized colour and
    // depth buffer less) and ReadLastFrame has nothing; 3D then needs a window with a depth
    // buffer, and without one, or with multisampling, the own buffer is used all the same.
    void SetKeepsFrames(bool keeps) { keepsFrames_ = keeps; }
    bool hasFrameBuffer() const { return final_.fbo != 0; }
    int windowDepthBits() const { return windowDepthBits_; }
    // How many programs came from the kept binaries rather than the compiler.
    int programsFromCache() const { return programsFromCache_; }
    // How many fogged or lit surface programs one frame may build when its draws first need
    // them (0, the default: every one they need). Past it, a draw takes its pass's unfogged,
    // unlit program until a later frame has built its own: a page that waits for each
    // compilation in turn would otherwise hold a route's first frame for several of them.
    void SetVariantBuildsPerFrame(int builds) { variantBuildsPerFrame_ = builds; }
    // The fogged or lit surface programs built so far.
    int surfaceVariantsBuilt() const { return surfaceVariantsBuilt_; }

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
    // Without multisampling the colour is a texture, so it is copied on by drawing it.
    struct FrameTarget {
        unsigned fbo = 0, color = 0, depth = 0;
        int width = 0, height = 0, samples = 0;
    };
    struct SurfaceUniforms {
        int viewProj, lightViewProj, color, tint, glossiness, metallic, mainTex, lit, toSun, sunColor,
            ambient, cameraPos, shadowStrength, shadowDistance, shadowTexel, shadowMap, fogColor, fogParams;
    };
    struct LocalUniforms {
        int pos = -1, dir = -1, color = -1;
    };
    // The surface program for one shadow mode (0 none, 1 hard, 2 and 3 soft with 4 or 9 taps),
    // fog mode (0 off, 1 linear, 2 exponential, 3 squared) and local-light variant (0 none,
    // then room for 2, 4 or 8): what a draw does not use is left out of its code, as a
    // software rasteriser would run every branch.
    static constexpr int kShadowModes = 4, kFogModes = 4, kLitVariants = 3;
    struct Surface {
        GlProgram program;
        SurfaceUniforms u{};
        LocalUniforms local{};
        uint64_t pass = 0;  // the camera pass whose values it holds
        bool tried = false;
    };

    GlRenderer(Window& window, const std::string& programCacheDir)
        : window_(window), cache_(programCacheDir) {}
    bool Init();
    // Init's steps.
    void ReadKeptPrograms();  // so no frame reads a file
    void MakeSharedTextures();
    void MakeUiVertexArray();
    void WarmUpUi();
    bool BuildPrograms(ShaderDialect dialect, std::string& error);
    // Builds the kept program of `step` (0 UI, 1 depth, 2 sky, then the unfogged surfaces of
    // each shadow mode) and looks up its uniforms.
    bool BuildProgram(int step, ShaderDialect dialect, std::string& error);
    GlProgram& ProgramOf(int step);
    // The 3D programs, built now if the frames before did not get to them; false (logged
    // once) when they cannot be built.
    bool Ensure3dPrograms();
    // One triangle through the shadow pass and the opaque and transparent surface states into
    // a small target of the frame's formats: a software rasteriser generates its code for each
    // such state at the first draw, which then no longer lands in the first frame of a scene.
    // `part` 0: the shadow pass, 1: opaque surfaces, 2: transparent ones (one a frame).
    void WarmUp3d(int part);
    // WarmUp3d's steps.
    struct WarmUpTriangle {
        unsigned vao = 0, vbo = 0, ibo = 0;
    };
    WarmUpTriangle MakeWarmUpTriangle();
    void WarmUpShadowPass();
    void WarmUpSurfacePass(int part, const QualityLevel& q, unsigned fbo);
    // The surface program for a shadow mode, fog mode and local-light variant; built on first
    // use, null when it cannot be.
    Surface* SurfaceFor(int shadowMode, int fogMode, int litVariant);
    Surface& SurfaceSlot(int shadowMode, int fogMode, int litVariant);
    void FindSurfaceUniforms(Surface& s);
    // The smallest local-light variant that holds the pass's lights (0: none).
    static int LitVariantFor(const std::vector<LocalLightParams>& lights);
    void SetLocalLights(const Surface& s, int litVariant, const std::vector<LocalLightParams>& lights);
    void EnsureTarget(FrameTarget& t, int w, int h, int samples);
    void ReleaseTarget(FrameTarget& t);
    void EnsureShadowMap(int size);
    MeshGpu* Upload(const Mesh& mesh);
    // The GL texture to sample for a Texture (white when it cannot be used).
    unsigned TextureFor(const Texture* texture);
    TextureGpu* RenderTargetFor(const Texture& texture);
    void DrawInstanced(const DrawBatch& b);
    // Picks the surface variant for the pass's lights (su_, surfaceProgram_) and sets them.
    void DrawSky(const CameraPass& pass);
    // DrawCamera's steps.
    struct SurfacePass {
        const CameraPass& pass;
        int shadowMode = 0, fogMode = 0, litVariant = 0;
        Surface* bound = nullptr;  // the surface program in use
    };
    void UploadInstances(const CameraPass& pass);
    void DrawShadowMap(const ShadowPass& shadow);
    bool BindAndClearTarget(const CameraPass& pass);  // false when the target cannot be drawn into
    void DrawSurfaces(const CameraPass& pass);
    const SurfaceUniforms* UseSurface(SurfacePass& sub, int shadows);
    void DrawBatches(SurfacePass& sub, const std::vector<DrawBatch>& list);
    void ResolveScene();
    // Draws a target's colour texture over the whole of another frame buffer with the UI
    // program. Copying by a draw keeps the first frame quick on a software rasteriser, where
    // the first glBlitFramebuffer sets up a whole blitting pipeline (well over 100 ms).
    void DrawTargetOver(const FrameTarget& source, unsigned fbo, int width, int height, bool smooth);
    void Prune();
    bool ReadFramebuffer(unsigned fbo, int w, int h, std::vector<uint8_t>& rgba);
    static int DefaultFramebufferDepthBits();

    Window& window_;
    Surface surfaces_[kShadowModes * kFogModes * (kLitVariants + 1)];
    uint64_t passSerial_ = 0;
    GlProgram depth_, ui_, sky_;
    int skyInvViewProj_ = -1, skyCameraPos_ = -1, skyZenith_ = -1, skyHorizon_ = -1, skyGlow_ = -1,
        skyGlowHeight_ = -1, skyToSun_ = -1, skyDisc_ = -1, skyDiscSize_ = -1, skyStars_ = -1, skyCloudCover_ = -1,
        skyCloudLit_ = -1, skyCloudShade_ = -1;
    int depthLightViewProj_ = -1, uiScreen_ = -1, uiTexture_ = -1, uiAlphaOnly_ = -1, uiFlipV_ = -1;
    unsigned instanceVbo_ = 0;
    size_t instanceCapacity_ = 0;
    unsigned shadowFbo_ = 0, shadowTexture_ = 0, dummyShadow_ = 0, white_ = 0;
    int shadowSize_ = 0;
    unsigned uiVao_ = 0, uiVbo_ = 0, uiIbo_ = 0;
    FrameTarget final_, scene_;
    bool useScene_ = false, sceneDirty_ = false, hasFrame_ = false;
    bool keepsFrames_ = true, useFinal_ = true;
    unsigned frameFbo_ = 0;  // what this frame draws into: final_'s, or 0 for the window
    int windowDepthBits_ = 0;
    int frameWidth_ = 0, frameHeight_ = 0;
    int maxSamples_ = 0;
    int programsBuilt_ = 0;  // how many of the programs, in BuildProgram's order
    GlProgramCache cache_;
    std::optional<GlProgramCache::Blob> kept_[4 + kLitVariants];  // read at start, for BuildProgram
    uint64_t keys_[4 + kLitVariants] = {};
    int programsFromCache_ = 0;
    int variantBuildsPerFrame_ = 0;
    int variantBuildsThisFrame_ = 0;
    int surfaceVariantsBuilt_ = 0;
    bool programsFailed_ = false;
    int warmUpsDone_ = 0;
    uint64_t frames_ = 0;
    std::unordered_map<uint64_t, MeshGpu> meshes_;
    std::unordered_map<uint64_t, TextureGpu> textures_;
};

}  // namespace engine
