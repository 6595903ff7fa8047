/*
 * Draws frames with OpenGL: shadow map, opaque surfaces, sky, transparent surfaces, then the UI. A
 * frame runs BeginFrame, DrawCamera per camera, DrawUi and EndFrame; BeginFrame picks the buffers,
 * and the later calls follow its choice through useScene_, useFinal_ and frameFbo_. Scene pixels
 * pass from scene_ to frameFbo_ in ResolveScene and, when final_ is in use, on to the window in
 * EndFrame. GPU copies of meshes and textures are made at first use, refreshed when the object's
 * version changes and deleted by Prune. PrepareNext builds the basic programs in steps; fogged and
 * lit variants are built on demand.
 */
#include "engine/render/GlRenderer.h"

#include "engine/platform/GlApi.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/GlShaderSources.h"
#include "engine/render/QualitySettings.h"

namespace engine {

namespace {
// Packs the object's slot and generation into one number: index 5, generation 2 gives
// 0x0000000500000002. Keying by identity rather than address means that a new object placed where
// a dead one stood doesn't inherit its GPU copy.
uint64_t KeyOf(const Object& o) {
    return (static_cast<uint64_t>(o.Id().index) << 32) | o.Id().generation;
}
// Splits the key back into index and generation. Once the object is destroyed the registry no
// longer resolves the pair, which lets Prune drop the GPU copy without the object telling the
// renderer.
bool Alive(uint64_t key) {
    return ObjectRegistry::Resolve({static_cast<uint32_t>(key >> 32), static_cast<uint32_t>(key)}) != nullptr;
}
// With a buffer bound, GL reads its pointer arguments as byte offsets into that buffer.
const void* Offset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}
// No transpose: the matrix is stored column by column, as GL wants it. The matching program must
// be in use, since glUniform calls write to the current one.
void SetMatrix(int loc, const Matrix4& m) {
    glUniformMatrix4fv(loc, 1, GL_FALSE, &m[0][0]);
}
// The number becomes FOG_MODE in the shader and the fog part of the surface slot, so 0 has to stay
// the plain, unfogged case that PrepareNext builds. A mode outside the enum also falls back to 0.
int FogModeIndex(const FogParams& f) {
    if (!f.enabled) return 0;
    switch (f.mode) {
        case FogMode::Linear:
            return 1;
        case FogMode::Exponential:
            return 2;
        case FogMode::ExponentialSquared:
            return 3;
    }
    return 0;
}
}  // namespace

// Null when Init fails; the half-made renderer is then destroyed here, which releases what it had
// created.
std::unique_ptr<GlRenderer> GlRenderer::Create(Window& window, const std::string& programCacheDir) {
    std::unique_ptr<GlRenderer> r(new GlRenderer(window, programCacheDir));
    if (!r->Init()) return nullptr;
    return r;
}

// GLSL ES 3.00 sources compile on a desktop context from GL 4.3 on, or earlier with the extension;
// without either, checking the ES dialect would report errors that say nothing about the shaders.
bool GlRenderer::CanCompileEs() {
    return gl::Version() >= 43 || gl::HasExtension("GL_ARB_ES3_compatibility");
}

constexpr int kProgramCount = GlRenderer::kStagedPrograms;
// The dialect this context compiles: GLSL 3.30 on the desktop, GLSL ES 3.00 on WebGL 2.
constexpr ShaderDialect kContextDialect = gl::kShaderDialectEs ? ShaderDialect::Es300 : ShaderDialect::Desktop330;

namespace {
// Local lights each lit surface variant holds, after the one without any.
constexpr int kLitCounts[] = {2, 4, 8};
// SetLocalLights fills arrays of kMaxPerDraw entries, so the largest variant must hold exactly
// that many.
static_assert(kLitCounts[2] == LocalLight::kMaxPerDraw);

struct ProgramSource {
    const char* vertex;
    std::string fragment;
    std::string label;
};
}  // namespace

// The mode switches are preprocessor defines put ahead of the shared fragment text;
// GlProgram::Build puts the version line before them, where GLSL requires it. Lit variant 2 yields
// LOCAL_LIGHTS 4, and variant 0 leaves the name undefined, so the shader can tell it apart from
// the lit ones.
std::string GlRenderer::SurfaceFragment(int shadowMode, int fogMode, int litVariant) {
    std::string defines = "#define SHADOW_MODE " + std::to_string(shadowMode) + "\n#define FOG_MODE " +
                          std::to_string(fogMode) + "\n";
    if (litVariant > 0) defines += "#define LOCAL_LIGHTS " + std::to_string(kLitCounts[litVariant - 1]) + "\n";
    return defines + shaders::kSurfaceFragment;
}

// Variants lie in one flat array with fog counting fastest, then shadow, then lights. With four
// shadow and four fog modes, lights 1, shadow 2, fog 3 is (1 * 4 + 2) * 4 + 3 = 27. The arguments
// aren't checked, so callers keep them within the mode counts.
GlRenderer::Surface& GlRenderer::SurfaceSlot(int shadowMode, int fogMode, int litVariant) {
    return surfaces_[static_cast<size_t>((litVariant * kShadowModes + shadowMode) * kFogModes + fogMode)];
}

namespace {
// In build order: the UI's program first (the splash needs nothing else), then depth and sky,
// then the unfogged surfaces of every shadow mode without local lights (what the showroom
// draws with). Fogged and lit surfaces are built the first time a draw needs them.
const ProgramSource& SourceOf(int step) {
    // Built at the first call and kept, so the returned references stay valid. The order is the
    // same as in ProgramOf: a source moved here without its counterpart there would end up in the
    // wrong program.
    static const std::vector<ProgramSource> sources = [] {
        std::vector<ProgramSource> s = {{shaders::kUiVertex, shaders::kUiFragment, "ui"},
                                        {shaders::kDepthVertex, shaders::kDepthFragment, "depth"},
                                        {shaders::kSkyVertex, shaders::kSkyFragment, "sky"}};
        for (int shadow = 0; shadow < 4; ++shadow)
            s.push_back({shaders::kSurfaceVertex, GlRenderer::SurfaceFragment(shadow, 0, 0),
                         "surface " + std::to_string(shadow) + "/0"});
        return s;
    }();
    return sources[static_cast<size_t>(step)];
}
}  // namespace

// Steps from 3 on are the surfaces: step 5 is shadow mode 2 without fog or lights. The assertion
// ties the number of steps to the number of shadow modes, so adding a mode also means adding its
// source in SourceOf.
GlProgram& GlRenderer::ProgramOf(int step) {
    static_assert(kProgramCount == 3 + kShadowModes);
    switch (step) {
        case 0: return ui_;
        case 1: return depth_;
        case 2: return sky_;
        default: return SurfaceSlot(step - 3, 0, 0).program;
    }
}

void GlRenderer::FindSurfaceUniforms(Surface& s) {
    // A uniform the compiler removed gives -1, and setting that does nothing, so the variants can
    // share this one list even where they don't use the same names. The values are assigned by
    // position and must follow the order of the members in SurfaceUniforms.
    const auto u = [&s](const char* n) { return s.program.Uniform(n); };
    s.u = {u("uViewProj"),       u("uLightViewProj"),  u("uColor"),       u("uTint"),
           u("uGlossiness"),     u("uMetallic"),       u("uMainTex"),     u("uLit"),
           u("uToSun"),          u("uSunColor"),       u("uAmbient"),     u("uCameraPos"),
           u("uShadowStrength"), u("uShadowDistance"), u("uShadowTexel"), u("uShadowMap"),
           u("uFogColor"),       u("uFogParams")};
    s.local = {u("uLocalPos"), u("uLocalDir"), u("uLocalColor")};
    // A freshly linked program has lost the values of earlier passes; 0 makes UseSurface load them
    // again.
    s.pass = 0;
    s.tried = true;
}

// Gives the program for a variant, building it at the first request. Building stalls the frame, so
// a positive variantBuildsPerFrame_ limits how many are made per frame, and zero lifts the limit.
// Over the limit the plain surface of the same shadow mode stands in: with a limit of 1, a frame
// needing two new variants builds the first and draws the second without fog and local lights
// until a later frame builds it. Null means there is nothing to draw with.
GlRenderer::Surface* GlRenderer::SurfaceFor(int shadowMode, int fogMode, int litVariant) {
    Surface& s = SurfaceSlot(shadowMode, fogMode, litVariant);
    if (!s.tried && (fogMode != 0 || litVariant != 0) && variantBuildsPerFrame_ > 0 &&
        variantBuildsThisFrame_ >= variantBuildsPerFrame_) {
        Surface& plain = SurfaceSlot(shadowMode, 0, 0);  // built at start (see PrepareNext)
        return plain.program.id() ? &plain : nullptr;
    }
    if (!s.tried) {
        // Set before the attempt, so a variant that fails to build logs its error once and isn't
        // compiled again for the next batch.
        s.tried = true;
        if (fogMode != 0 || litVariant != 0) {
            ++variantBuildsThisFrame_;
            ++surfaceVariantsBuilt_;
        }
        const std::string label = "surface " + std::to_string(shadowMode) + "/" + std::to_string(fogMode) + "/" +
                                  std::to_string(litVariant);
        if (s.program.Build(shaders::kSurfaceVertex, SurfaceFragment(shadowMode, fogMode, litVariant),
                            kContextDialect, label))
            FindSurfaceUniforms(s);
        else
            Log::Error("cannot build the renderer's shaders: " + s.program.error());
    }
    return s.program.id() ? &s : nullptr;
}

// Makes one program from its kept binary or its source, then looks up its uniforms. Locations
// belong to a particular link, so they are fetched anew whenever the program is replaced. On
// failure the error is filled in and the uniforms are left alone.
bool GlRenderer::BuildProgram(int step, ShaderDialect dialect, std::string& error) {
    GlProgram& program = ProgramOf(step);
    const ProgramSource& src = SourceOf(step);
    // The kept binary first (the window's own dialect only); the compiler when there is none
    // or the driver refuses it, and what it makes is kept for the next start.
    const bool keepable = dialect == kContextDialect && cache_.enabled();
    bool built = false;
    if (keepable && kept_[step] && program.LoadBinary(kept_[step]->format, kept_[step]->data)) {
        built = true;
        ++programsFromCache_;
    }
    // The binary is used at most once; dropping it frees the memory, and a later rebuild by
    // CheckShaders goes through the compiler.
    kept_[step].reset();
    if (!built) {
        if (!program.Build(src.vertex, src.fragment, dialect, src.label)) {
            error = program.error();
            return false;
        }
        GlProgramCache::Blob blob;
        // A driver that hands out no binary leaves nothing to keep, and the program still works
        // for this run.
        if (keepable && program.GetBinary(blob.format, blob.data)) cache_.Write(keys_[step], std::move(blob));
    }
    if (step == 0) {
        uiScreen_ = ui_.Uniform("uScreen");
        uiTexture_ = ui_.Uniform("uTexture");
        uiAlphaOnly_ = ui_.Uniform("uAlphaOnly");
        uiFlipV_ = ui_.Uniform("uFlipV");
        return true;
    }
    if (step == 1) {
        depthLightViewProj_ = depth_.Uniform("uLightViewProj");
        return true;
    }
    if (step == 2) {
        skyInvViewProj_ = sky_.Uniform("uInvViewProj");
        skyCameraPos_ = sky_.Uniform("uCameraPos");
        skyZenith_ = sky_.Uniform("uSkyZenith");
        skyHorizon_ = sky_.Uniform("uSkyHorizon");
        skyGlow_ = sky_.Uniform("uSkyGlow");
        skyGlowHeight_ = sky_.Uniform("uGlowHeight");
        skyToSun_ = sky_.Uniform("uToSun");
        skyDisc_ = sky_.Uniform("uDisc");
        skyDiscSize_ = sky_.Uniform("uDiscSize");
        skyStars_ = sky_.Uniform("uStars");
        skyCloudCover_ = sky_.Uniform("uCloudCover");
        skyCloudLit_ = sky_.Uniform("uCloudLit");
        skyCloudShade_ = sky_.Uniform("uCloudShade");
        return true;
    }
    FindSurfaceUniforms(SurfaceSlot(step - 3, 0, 0));
    return true;
}

// Stops at the first failure, which leaves a mix: the steps before it hold the new dialect, the
// rest what they had.
bool GlRenderer::BuildPrograms(ShaderDialect dialect, std::string& error) {
    for (Surface& surface : surfaces_) surface.tried = false;  // the others again at first use
    for (int step = 0; step < kProgramCount; ++step)
        if (!BuildProgram(step, dialect, error)) return false;
    return true;
}

// Does one piece of start-up work per call and returns true while some remains. With seven
// programs, one of them built in Init, six calls build the rest and three run the warm-ups; the
// ninth call returns false. A failed build sets programsFailed_, after which further calls return
// false at once, so the same error isn't logged again.
bool GlRenderer::PrepareNext() {
    if (programsFailed_) return false;
    if (programsBuilt_ >= kProgramCount) {
        constexpr int kWarmUps = 3;
        // The counter goes up inside the call, so the test in the return sees the new value: after
        // part 2 it is 3 and the work is over.
        if (warmUpsDone_ < kWarmUps) WarmUp3d(warmUpsDone_++);
        return warmUpsDone_ < kWarmUps;
    }
    std::string error;
    if (!BuildProgram(programsBuilt_, kContextDialect, error)) {
        Log::Error("cannot build the renderer's shaders: " + error);
        programsFailed_ = true;
        return false;
    }
    ++programsBuilt_;
    return true;  // the warm-up draws come after the last program
}

// One triangle through the states DrawCamera sets: the shadow pass (part 0), then the opaque
// (1) and transparent (2) surfaces, so a software rasteriser generates their code before a
// route needs it.
void GlRenderer::WarmUp3d(int part) {
    const QualityLevel& q = QualitySettings::current();
    FrameTarget target;
    // A 4x4 target keeps the cost of filling pixels near nothing; it is made for this call and
    // released at its end.
    EnsureTarget(target, 4, 4, 0);
    // Made at the size of the current quality level, so a first real pass of that size finds the
    // map allocated.
    EnsureShadowMap(q.shadowMapSize);
    const WarmUpTriangle triangle = MakeWarmUpTriangle();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    if (part == 0) WarmUpShadowPass();
    // Linear filtering for several taps, nearest for one: the same two filters that DrawShadowMap
    // chooses between.
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    const GLint filter = q.softShadowTaps > 1 ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    WarmUpSurfacePass(part, q, target.fbo);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    glDeleteVertexArrays(1, &triangle.vao);
    glDeleteBuffers(1, &triangle.vbo);
    glDeleteBuffers(1, &triangle.ibo);
    ReleaseTarget(target);
}

// A triangle with one instance at the origin, bound for drawing.
GlRenderer::WarmUpTriangle GlRenderer::MakeWarmUpTriangle() {
    const MeshVertex vertices[3] = {{{0, 0, 0}, {0, 1, 0}, {0, 0}},
                                    {{1, 0, 0}, {0, 1, 0}, {1, 0}},
                                    {{0, 0, 1}, {0, 1, 0}, {0, 1}}};
    const uint32_t indices[3] = {0, 1, 2};
    const Matrix4 identity(1.f);
    // The caller owns the three GL names in the result and deletes them; the vertex array stays
    // bound on return, as the draws that follow rely on it.
    WarmUpTriangle t;
    glGenVertexArrays(1, &t.vao);
    glGenBuffers(1, &t.vbo);
    glGenBuffers(1, &t.ibo);
    glBindVertexArray(t.vao);
    glBindBuffer(GL_ARRAY_BUFFER, t.vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof(vertices), vertices, GL_STATIC_DRAW);
    // A vertex array records the element buffer bound while it is current, so this comes after
    // glBindVertexArray.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, t.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(indices), indices, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(offsetof(MeshVertex, uv)));
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // The buffer is shared with the real passes, so the noted capacity must stay true: it grows to
    // one matrix if it was smaller and keeps its size otherwise.
    instanceCapacity_ = std::max(instanceCapacity_, sizeof(Matrix4));
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(Matrix4), &identity);
    // A matrix attribute takes four locations, 3 to 6, with a column in each. A divisor of 1 moves
    // on once per instance instead of once per vertex.
    for (GLuint i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(3 + i);
        glVertexAttribDivisor(3 + i, 1);
        glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Matrix4), Offset(i * sizeof(Vector4)));
    }
    return t;
}

// Repeats the states of DrawShadowMap with an identity matrix, since the generated code depends on
// the states as well as the program. The two must be changed together, or the warm-up prepares
// code that the real pass doesn't use.
void GlRenderer::WarmUpShadowPass() {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, 4, 4);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.f);
    glUseProgram(depth_.id());
    SetMatrix(depthLightViewProj_, Matrix4(1.f));
    glDrawElementsInstanced(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr, 1);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Sets up the states of DrawSurfaces for the plain surface, then draws the triangle for part 1 as
// opaque and for part 2 as blended. Part 0 draws nothing here, as its work was done in
// WarmUpShadowPass. The program must exist by now, which PrepareNext sees to by warming up after
// the last program.
void GlRenderer::WarmUpSurfacePass(int part, const QualityLevel& q, unsigned fbo) {
    const Matrix4 identity(1.f);
    const auto draw = [] { glDrawElementsInstanced(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr, 1); };
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, 4, 4);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 4, 4);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    // The taps choose the mode: 1 or fewer gives 1, 2 to 4 give 2, more give 3. DrawSurfaces has
    // the same limits, so the warmed program is the one it picks for that many taps.
    const int shadowMode = q.softShadowTaps <= 1 ? 1 : q.softShadowTaps <= 4 ? 2 : 3;
    const Surface& surface = SurfaceSlot(shadowMode, 0, 0);
    const SurfaceUniforms& su = surface.u;
    glUseProgram(surface.program.id());
    SetMatrix(su.viewProj, identity);
    SetMatrix(su.lightViewProj, identity);
    glUniform1i(su.mainTex, 0);
    glUniform1i(su.shadowMap, 1);
    glUniform1i(su.lit, 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, white_);
    if (part == 1) draw();
    if (part == 2) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        draw();
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
}

// Finishes the start-up work in one go when a camera needs 3D before PrepareNext has got through
// it; that frame pays for the remaining builds and warm-ups. Later calls cost a few comparisons.
// False means that a program failed, and DrawCamera then skips its pass.
bool GlRenderer::Ensure3dPrograms() {
    while (PrepareNext()) {
    }
    return !programsFailed_ && programsBuilt_ >= kProgramCount;
}

// Compiles the whole set for a dialect and reports the first error. The fixed programs are
// overwritten on the way, hence the rebuild at the end for the window's own dialect; the variants
// are compiled into a temporary program that goes away after its turn.
bool GlRenderer::CheckShaders(ShaderDialect dialect, std::string& error) {
    bool ok = BuildPrograms(dialect, error);
    // Variant 0 is the one without lights, so the loop includes kLitVariants itself; testing ok in
    // the conditions stops all three loops at the first failure.
    for (int lit = 0; ok && lit <= kLitVariants; ++lit)
        for (int shadow = 0; ok && shadow < kShadowModes; ++shadow)
            for (int fog = 0; ok && fog < kFogModes; ++fog) {
                GlProgram variant;
                ok = variant.Build(shaders::kSurfaceVertex, SurfaceFragment(shadow, fog, lit), dialect, "surface");
                if (!ok) error = variant.error();
            }
    // Back to the programs this context draws with.
    std::string ignored;
    // A failure here shuts 3D off through programsFailed_ and doesn't change the result, which
    // speaks for the tested dialect.
    programsFailed_ = !BuildPrograms(kContextDialect, ignored);
    programsBuilt_ = kProgramCount;
    return ok;
}

// In steps: the context's version checked, the kept programs read, the UI's program built,
// the shared textures and the UI's vertex array made, the UI's drawing states exercised once.
bool GlRenderer::Init() {
    if (gl::Version() < 33) {
        Log::Error("the renderer needs GL 3.3; this context offers " + std::to_string(gl::Version()));
        return false;
    }
    // Only the UI's program before the first frame (the splash is UI alone); the 3D ones are
    // built one a frame after frames without meshes, or when a camera first needs them.
    if (cache_.enabled()) ReadKeptPrograms();
    std::string error;
    if (!BuildProgram(0, kContextDialect, error)) {
        Log::Error("cannot build the renderer's shaders: " + error);
        return false;
    }
    // Step 0 is done, so PrepareNext goes on with step 1.
    programsBuilt_ = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
    glGenBuffers(1, &instanceVbo_);
    MakeSharedTextures();
    MakeUiVertexArray();
    // Needs the UI's program, the white texture and the vertex array, so it follows all three.
    WarmUpUi();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // One check covers the start as a whole. It must come before DefaultFramebufferDepthBits,
    // which empties the error queue and would hide a failure.
    const GLenum initError = glGetError();
    if (initError != GL_NO_ERROR) Log::Error("GL error " + std::to_string(initError) + " while the renderer started");
    // Whether 3D can be drawn straight into the window (see SetKeepsFrames).
    windowDepthBits_ = DefaultFramebufferDepthBits();
    return initError == GL_NO_ERROR;
}

void GlRenderer::ReadKeptPrograms() {
    // The few kept programs are read now, so no frame reads a file.
    const auto text = [](GLenum name) {
        const auto* t = reinterpret_cast<const char*>(glGetString(name));
        return std::string(t ? t : "");
    };
    // The driver's vendor, renderer and version are part of the key, so after a driver update or a
    // change of graphics card the lookup misses and the programs are compiled again. An
    // unavailable string counts as empty.
    const std::string driver = text(GL_VENDOR) + "|" + text(GL_RENDERER) + "|" + text(GL_VERSION);
    const std::string preamble = GlProgram::Preamble(kContextDialect);
    for (int step = 0; step < kProgramCount; ++step) {
        keys_[step] = GlProgramCache::Key({driver, preamble, SourceOf(step).vertex, SourceOf(step).fragment});
        kept_[step] = cache_.Read(keys_[step]);
    }
}

// A white pixel for untextured surfaces and a depth pixel for the shadow sampler.
void GlRenderer::MakeSharedTextures() {
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    const uint8_t whitePixel[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, whitePixel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    // Sampled when shadows are off, so the shadow sampler always has a depth texture.
    glGenTextures(1, &dummyShadow_);
    glBindTexture(GL_TEXTURE_2D, dummyShadow_);
    const float one = 1.f;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT32F, 1, 1, 0, GL_DEPTH_COMPONENT, GL_FLOAT, &one);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // The stored depth of 1 passes the comparison for references from 0 to 1, so a lookup in this
    // texture reads as fully lit.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
}

// Records the UiVertex layout once: position, uv and colour at locations 0 to 2. The element
// buffer is recorded along with it, so DrawUi and DrawTargetOver can refill the index buffer after
// binding just this vertex array. The array buffer binding isn't part of that record, which is why
// both bind uiVbo_ themselves.
void GlRenderer::MakeUiVertexArray() {
    glGenVertexArrays(1, &uiVao_);
    glGenBuffers(1, &uiVbo_);
    glGenBuffers(1, &uiIbo_);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), Offset(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), Offset(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), Offset(offsetof(UiVertex, color)));
    glBindVertexArray(0);
}

// The code for the UI's states (drawn over a buffer of ours and over the window, and a buffer
// copied to the window), made now rather than in the first frame: a software rasteriser
// generates it at the first draw of each.
void GlRenderer::WarmUpUi() {
    const UiVertex dot[3] = {{{0, 0}, {0, 0}, Color::White()}, {{1, 0}, {1, 0}, Color::White()},
                             {{0, 1}, {0, 1}, Color::White()}};
    glUseProgram(ui_.id());
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(dot), dot, GL_STREAM_DRAW);
    const uint32_t dotIndices[3] = {0, 1, 2};
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(dotIndices), dotIndices, GL_STREAM_DRAW);
    FrameTarget dotTarget;
    EnsureTarget(dotTarget, 4, 4, 0);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUniform2f(uiScreen_, 4.f, 4.f);
    glBindTexture(GL_TEXTURE_2D, white_);
    for (const unsigned fbo : {dotTarget.fbo, 0u}) {  // the window's back buffer: the first frame covers it
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glViewport(0, 0, 4, 4);
        glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr);
    }
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    // The third state, a buffer copied to the window; it needs the small target, so the release
    // comes after it.
    DrawTargetOver(dotTarget, 0, 4, 4, false);
    ReleaseTarget(dotTarget);
}

// The GL context must still be current. The shader programs aren't listed here because GlProgram
// deletes its own in its destructor, and the program cache waits in its destructor for writes
// under way.
GlRenderer::~GlRenderer() {
    for (auto& [key, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [key, t] : textures_) {
        glDeleteTextures(1, &t.texture);
        if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
        if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    }
    ReleaseTarget(final_);
    ReleaseTarget(scene_);
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
    glDeleteTextures(1, &dummyShadow_);
    glDeleteTextures(1, &white_);
    glDeleteBuffers(1, &instanceVbo_);
    glDeleteVertexArrays(1, &uiVao_);
    glDeleteBuffers(1, &uiVbo_);
    glDeleteBuffers(1, &uiIbo_);
}

int GlRenderer::width() const {
    return window_.width();
}
int GlRenderer::height() const {
    return window_.height();
}

// The colour buffer's name is a renderbuffer when there are samples and a texture otherwise, so
// samples has to be intact at this point. The final reset zeroes the names, so a second release
// does nothing.
void GlRenderer::ReleaseTarget(FrameTarget& t) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.color && t.samples > 0) glDeleteRenderbuffers(1, &t.color);
    if (t.color && t.samples == 0) glDeleteTextures(1, &t.color);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    t = {};
}

// Reuses the target when size and sample count match and otherwise builds it anew, so it can be
// called each frame. On a rebuild the old pixels are lost and the new frame buffer stays bound; on
// reuse the binding isn't touched, so callers bind for themselves.
void GlRenderer::EnsureTarget(FrameTarget& t, int w, int h, int samples) {
    if (t.fbo && t.width == w && t.height == h && t.samples == samples) return;
    ReleaseTarget(t);
    t.width = w;
    t.height = h;
    t.samples = samples;
    glGenFramebuffers(1, &t.fbo);
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    // Zero samples here means ordinary storage. Colour and depth must have the same number of
    // samples, or the frame buffer is incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    if (samples > 0) {
        glGenRenderbuffers(1, &t.color);
        glBindRenderbuffer(GL_RENDERBUFFER, t.color);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
    } else {
        // A texture, because DrawTargetOver samples it; a multisampled target is resolved with a
        // blit and can do with a renderbuffer.
        glGenTextures(1, &t.color);
        glBindTexture(GL_TEXTURE_2D, t.color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    }
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("the frame buffer of " + std::to_string(w) + "x" + std::to_string(h) + " is incomplete");
}

// Keeps one shadow map that cameras share, reallocated in place when the size changes. The filters
// aren't set here: the callers set them, since they depend on how soft the shadows are to be.
void GlRenderer::EnsureShadowMap(int size) {
    if (shadowTexture_ && shadowSize_ == size) return;
    if (!shadowTexture_) glGenTextures(1, &shadowTexture_);
    if (!shadowFbo_) glGenFramebuffers(1, &shadowFbo_);
    shadowSize_ = size;
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    // Sixteen bits resolve a few millimetres over the light's depth range, which the depth bias
    // covers, at half the memory of 24 (which the driver keeps in 32).
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Comparison turns a lookup into a lit-or-not answer, as the shadow sampler requires; with
    // linear filtering the answers of neighbouring texels may be blended.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    // No colour buffer is attached, so drawing and reading colour are turned off; otherwise the
    // frame buffer could count as incomplete.
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
}

// Finds or makes the GPU copy of a mesh. The layout is recorded once, and the data is sent again
// when the mesh's version differs from the one last uploaded, so a mesh edited without a new
// version would keep its old shape on screen.
GlRenderer::MeshGpu* GlRenderer::Upload(const Mesh& mesh) {
    MeshGpu& m = meshes_[KeyOf(mesh)];
    if (!m.vao) {
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ibo);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              Offset(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              Offset(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(offsetof(MeshVertex, uv)));
        // Locations 3 to 6 take the instance matrix. Just the enabling and the divisor are
        // recorded here; DrawInstanced sets the pointers, because they move with the first
        // instance of the batch.
        for (GLuint i = 0; i < 4; ++i) {
            glEnableVertexAttribArray(3 + i);
            glVertexAttribDivisor(3 + i, 1);
        }
    }
    if (m.version != mesh.version()) {
        // The index buffer binding belongs to the vertex array, so binding that first makes the
        // second glBufferData reach this mesh's indices and not another's.
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices().size() * sizeof(MeshVertex)),
                     mesh.vertices().data(), GL_STATIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh.indices().size() * sizeof(uint32_t)), mesh.indices().data(),
                     GL_STATIC_DRAW);
        m.version = mesh.version();
    }
    return &m;
}

// Gives the GL texture for a draw. The white pixel stands in for no texture, an unusable render
// target, an empty size and pixels that don't match the size, so the draw goes ahead in plain
// colour. A new or changed texture is bound to the active unit on the way, so callers select unit
// 0 first.
unsigned GlRenderer::TextureFor(const Texture* texture) {
    if (!texture) return white_;
    if (texture->isRenderTarget()) {
        TextureGpu* t = RenderTargetFor(*texture);
        return t ? t->texture : white_;
    }
    const size_t expected = static_cast<size_t>(std::max(texture->width(), 0)) *
                            static_cast<size_t>(std::max(texture->height(), 0)) * texture->bytesPerPixel();
    // GL reads as many bytes as the size implies, so a shorter array would be read past its end. A
    // 4x4 texture of 4 bytes per pixel needs 4 * 4 * 4 = 64 bytes.
    if (expected == 0 || texture->pixels().size() != expected) return white_;
    TextureGpu& t = textures_[KeyOf(*texture)];
    if (!t.texture) {
        glGenTextures(1, &t.texture);
        glBindTexture(GL_TEXTURE_2D, t.texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    // A texture that served as a render target holds what was drawn into it, not its own pixels,
    // so it is uploaded whatever its version.
    if (t.version != texture->version() || t.renderTarget) {
        glBindTexture(GL_TEXTURE_2D, t.texture);
        // Rows are packed without padding. GL's default alignment of 4 would misread
        // one-byte-per-pixel rows whose width isn't a multiple of 4.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        if (texture->alphaOnly() && !gl::kHasTextureSwizzle) {
            // WebGL has no swizzle: the coverage goes out as white with that alpha.
            std::vector<uint8_t> rgba(texture->pixels().size() * 4, 255);
            for (size_t i = 0; i < texture->pixels().size(); ++i) rgba[i * 4 + 3] = texture->pixels()[i];
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, rgba.data());
        } else if (texture->alphaOnly()) {
            // A quarter of the memory of RGBA; sampled as (1, 1, 1, coverage).
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, texture->width(), texture->height(), 0, GL_RED,
                         GL_UNSIGNED_BYTE, texture->pixels().data());
            const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
            glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
        } else {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, texture->pixels().data());
        }
        t.version = texture->version();
        t.width = texture->width();
        t.height = texture->height();
        t.renderTarget = false;
    }
    return t.texture;
}

// Gives a texture the colour and depth storage to be drawn into, and keeps it while the size stays
// the same. A size of zero or less, or a side over 16384, gives null. A new or resized target
// starts cleared, and the version is noted without uploading the texture's pixels.
GlRenderer::TextureGpu* GlRenderer::RenderTargetFor(const Texture& texture) {
    const int w = texture.width(), h = texture.height();
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384) return nullptr;
    TextureGpu& t = textures_[KeyOf(texture)];
    if (t.texture && t.renderTarget && t.width == w && t.height == h) return &t;
    // The GL names are kept over a resize; just the storage behind them is replaced.
    if (!t.texture) glGenTextures(1, &t.texture);
    if (!t.fbo) glGenFramebuffers(1, &t.fbo);
    if (!t.depth) glGenRenderbuffers(1, &t.depth);
    glBindTexture(GL_TEXTURE_2D, t.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    // Never drawn yet: black, not whatever the memory held.
    glViewport(0, 0, w, h);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    t.width = w;
    t.height = h;
    t.renderTarget = true;
    t.version = texture.version();
    return &t;
}

// Chooses the buffers from the quality level and from what the frame holds. A frame with meshes at
// 4 samples draws into scene_, resolves into final_ and is then copied to the window. Without
// multisampling and at a scale of 0.5 it draws into a half-size scene_ that is stretched straight
// onto the window, unless frames are kept. A menu without meshes needs no scene_ and, again unless
// frames are kept, draws into the window directly.
void GlRenderer::BeginFrame() {
    current_ = {};
    variantBuildsThisFrame_ = 0;
    frameWidth_ = std::max(window_.width(), 1);
    frameHeight_ = std::max(window_.height(), 1);
    const QualityLevel& q = QualitySettings::current();
    // Capped at what the driver offers. If the cap leaves 1, the frame counts as not multisampled
    // and the resolution scale applies again.
    const int samples = q.antiAliasing > 1 ? std::min(q.antiAliasing, maxSamples_) : 0;
    // A multisampled buffer resolves only at its own size, so anti-aliasing draws at full size.
    const float scale = samples > 1 ? 1.f : std::clamp(q.resolutionScale, 0.1f, 1.f);
    // Clears and UI alone (a menu) draw straight into the frame: no scene buffer to allocate.
    useScene_ = frameHasMeshes_ && (samples > 1 || scale < 1.f);
    // The frame goes straight into the window's back buffer unless it must be read back (that
    // buffer is undefined after the swap), multisampling must be resolved (a blit into the
    // window costs a software rasteriser a tenth of a second the first time), or 3D is drawn
    // at full size into a window without a depth buffer.
    const bool depthInWindow = frameHasMeshes_ && !useScene_;
    useFinal_ = keepsFrames_ || (useScene_ && samples > 1) || (depthInWindow && windowDepthBits_ == 0);
    if (useFinal_) {
        EnsureTarget(final_, frameWidth_, frameHeight_, 0);
    } else {
        // A full-size buffer isn't held in memory while frames don't need it.
        ReleaseTarget(final_);
    }
    frameFbo_ = useFinal_ ? final_.fbo : 0;
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
    // Clears respect the scissor box, and one left from earlier drawing would leave a part
    // uncleared.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, frameWidth_, frameHeight_);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (useScene_) {
        // A 1280x720 frame at scale 0.75 gives a 960x540 scene. At least one pixel remains, as
        // storage of size 0 can't be drawn into.
        EnsureTarget(scene_, std::max(1, static_cast<int>(std::lround(frameWidth_ * scale))),
                     std::max(1, static_cast<int>(std::lround(frameHeight_ * scale))),
                     samples > 1 ? samples : 0);
        glBindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
        glViewport(0, 0, scene_.width, scene_.height);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // There is nothing to copy until a window camera draws; ResolveScene skips a frame whose flag
    // stays false.
    sceneDirty_ = false;
}

// Draws one batch with the pass's matrices in instanceVbo_, so UploadInstances has to run before
// it. The caller has set the program and the textures. Draw calls and triangles are counted for
// shadow casters too, so a mesh that both casts and is seen counts twice.
void GlRenderer::DrawInstanced(const DrawBatch& b) {
    if (b.instanceCount == 0 || b.range.indexCount == 0 || !b.mesh) return;
    MeshGpu* m = Upload(*b.mesh);
    glBindVertexArray(m->vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const size_t base = static_cast<size_t>(b.firstInstance) * sizeof(Matrix4);
    // The pointers are moved to the batch's first matrix, since GL 3.3 draws have no base
    // instance. With first instance 10 and 64-byte matrices the columns start at 640, 656, 672 and
    // 688.
    for (GLuint i = 0; i < 4; ++i)
        glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Matrix4),
                              Offset(base + i * sizeof(Vector4)));
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(b.range.indexCount), GL_UNSIGNED_INT,
                            Offset(static_cast<size_t>(b.range.firstIndex) * sizeof(uint32_t)),
                            static_cast<GLsizei>(b.instanceCount));
    ++current_.drawCalls;
    // 36 indices and 10 instances make 12 * 10 = 120 triangles.
    current_.triangles += static_cast<int64_t>(b.range.indexCount / 3) * b.instanceCount;
}

// In steps: the pass's instance matrices uploaded, the sun's shadow map drawn, the target
// bound and cleared, then the opaque surfaces, the sky and the transparent ones.
void GlRenderer::DrawCamera(const CameraPass& pass) {
    // Counted before the checks, so a camera with an empty viewport or failed programs shows in
    // the statistics although nothing is drawn.
    ++current_.cameras;
    if (pass.viewport.width <= 0 || pass.viewport.height <= 0) return;
    // A camera that only clears (the splash's) needs no 3D program.
    const bool draws = !pass.opaque.empty() || !pass.transparent.empty() || !pass.shadow.casters.empty();
    if (draws && !Ensure3dPrograms()) return;
    // Shadow casters and surfaces read their matrices from this one upload, so it precedes the
    // shadow map.
    UploadInstances(pass);
    glEnable(GL_DEPTH_TEST);
    // Equal depth passes, so the sky, drawn at the far plane, shows where the buffer still holds
    // its cleared value.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    // Drawn before the target is bound, because it binds its own frame buffer and viewport. With
    // reuseMap set, the map stays as the last shadow pass drew it.
    if (pass.shadow.enabled && !pass.shadow.reuseMap && draws) DrawShadowMap(pass.shadow);
    if (!BindAndClearTarget(pass)) return;
    if (!draws) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    DrawSurfaces(pass);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

// Starts a pass with fresh storage: glBufferData with no data lets the driver hand out new memory
// rather than wait for draws that still read the old matrices. The capacity at least doubles when
// it has to grow: with room for 100 matrices, 120 need 7680 bytes, and 12800 are taken.
void GlRenderer::UploadInstances(const CameraPass& pass) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const size_t bytes = pass.instances.size() * sizeof(Matrix4);
    if (bytes > instanceCapacity_) instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), pass.instances.data());
}

// Renders the casters' depth as seen from the light. Culling is off so that both sides of a
// triangle cast, and the polygon offset pushes depths away from the light so that a lit surface
// doesn't shadow itself. The filter is set at each drawing, as passes with hard and soft shadows
// share the texture.
void GlRenderer::DrawShadowMap(const ShadowPass& sp) {
    EnsureShadowMap(sp.mapSize);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, shadowSize_, shadowSize_);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.f);
    glUseProgram(depth_.id());
    SetMatrix(depthLightViewProj_, sp.lightViewProj);
    for (const DrawBatch& b : sp.casters) {
        DrawInstanced(b);
        current_.shadowCasters += static_cast<int>(b.instanceCount);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    const GLint filter = sp.soft ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

// Binds the camera's texture, the scene buffer or the frame, then limits viewport and scissor to
// the camera's rectangle and clears as its flags say. With CameraClearFlags::Nothing the earlier
// contents stay. False means that the target texture has no usable size.
bool GlRenderer::BindAndClearTarget(const CameraPass& pass) {
    PixelRect vp = pass.viewport;
    if (pass.target) {
        TextureGpu* t = RenderTargetFor(*pass.target);
        if (!t) return false;
        glBindFramebuffer(GL_FRAMEBUFFER, t->fbo);
    } else if (useScene_) {
        glBindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
        const float sx = static_cast<float>(scene_.width) / static_cast<float>(frameWidth_);
        const float sy = static_cast<float>(scene_.height) / static_cast<float>(frameHeight_);
        // The edges are rounded rather than the width, so neighbouring views meet without gap or
        // overlap. At scale 0.5 a view at x 333, 333 wide, runs from 166.5, rounded to 167, to
        // 333, so it is 166 wide; rounding the width by itself would give 167 and reach into the
        // next view.
        const int x0 = static_cast<int>(std::lround(vp.x * sx)),
                  y0 = static_cast<int>(std::lround(vp.y * sy));
        vp = {x0, y0, static_cast<int>(std::lround((vp.x + vp.width) * sx)) - x0,
              static_cast<int>(std::lround((vp.y + vp.height) * sy)) - y0};
        sceneDirty_ = true;
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
    }
    glViewport(vp.x, vp.y, vp.width, vp.height);
    // glClear ignores the viewport; the scissor box is what keeps it inside this camera's
    // rectangle.
    glEnable(GL_SCISSOR_TEST);
    glScissor(vp.x, vp.y, vp.width, vp.height);
    if (pass.clear == CameraClearFlags::SolidColor) {
        glClearColor(pass.clearColor.r, pass.clearColor.g, pass.clearColor.b, pass.clearColor.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (pass.clear == CameraClearFlags::Skybox) {
        glClear(GL_DEPTH_BUFFER_BIT);  // the sky covers every pixel the surfaces leave
    } else if (pass.clear == CameraClearFlags::Depth) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    return true;
}

void GlRenderer::DrawSurfaces(const CameraPass& pass) {
    // The scene is authored +Z forward and the view flips it into GL's -Z, which turns the
    // outside of every triangle clockwise on screen.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    const ShadowPass& sp = pass.shadow;
    const bool haveMap = sp.enabled && shadowTexture_ != 0;
    // The shadow mode is 0 without a map, 1 for hard shadows or a single tap, 2 for up to 4 taps
    // and 3 beyond that. The fog and light variants hold for the whole pass; a batch can just
    // lower the shadow mode to 0.
    SurfacePass sub{.pass = pass,
                    .shadowMode = !haveMap ? 0 : !sp.soft || sp.softTaps <= 1 ? 1 : sp.softTaps <= 4 ? 2 : 3,
                    .fogMode = FogModeIndex(pass.fog),
                    .litVariant = LitVariantFor(pass.localLights)};
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, haveMap ? shadowTexture_ : dummyShadow_);
    glActiveTexture(GL_TEXTURE0);
    // A new number tells UseSurface that the values held by the programs belong to an earlier
    // pass.
    ++passSerial_;
    // Opaque surfaces go first so that their depths hide what lies behind, the sky fills the rest,
    // and transparent surfaces blend over both.
    DrawBatches(sub, pass.opaque);
    if (pass.clear == CameraClearFlags::Skybox) {
        DrawSky(pass);
        sub.bound = nullptr;  // the sky's program is bound now
    }
    if (!pass.transparent.empty()) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent surfaces are tested against the opaque depths but don't write their own, so
        // one doesn't cut away another behind it. Writing is turned on again afterwards because a
        // depth clear obeys this mask too.
        glDepthMask(GL_FALSE);
        DrawBatches(sub, pass.transparent);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
}

// Each program takes this pass's values the first time a batch of the pass uses it.
const GlRenderer::SurfaceUniforms* GlRenderer::UseSurface(SurfacePass& sub, int shadows) {
    // Uniform values live in the program, so going back to one used earlier in the pass needs just
    // glUseProgram. When batches with and without shadows alternate, two programs take turns and
    // each is filled once per pass. Null tells the caller to skip the batch.
    Surface* s = SurfaceFor(shadows, sub.fogMode, sub.litVariant);
    if (!s) return nullptr;
    if (s == sub.bound) return &s->u;
    sub.bound = s;
    glUseProgram(s->program.id());
    if (s->pass == passSerial_) return &s->u;
    s->pass = passSerial_;
    const CameraPass& pass = sub.pass;
    const ShadowPass& sp = pass.shadow;
    const SurfaceUniforms& su = s->u;
    SetMatrix(su.viewProj, pass.projection * pass.view);
    SetMatrix(su.lightViewProj, sp.lightViewProj);
    glUniform3f(su.toSun, pass.toSun.x, pass.toSun.y, pass.toSun.z);
    // Without a sun the shader gets black, which removes the sun's light without needing another
    // variant.
    const Color sun = pass.hasSun ? pass.sunColor : Color::Black();
    glUniform3f(su.sunColor, sun.r, sun.g, sun.b);
    glUniform3f(su.ambient, pass.ambient.r, pass.ambient.g, pass.ambient.b);
    glUniform3f(su.cameraPos, pass.cameraPosition.x, pass.cameraPosition.y, pass.cameraPosition.z);
    glUniform1f(su.shadowStrength, sp.strength);
    glUniform1f(su.shadowDistance, std::max(sp.distance, 1e-3f));
    // The map size is held at 1 or more to keep the division defined; 2048 gives a texel of about
    // 0.00049.
    glUniform1f(su.shadowTexel, 1.f / static_cast<float>(std::max(sp.mapSize, 1)));
    glUniform3f(su.fogColor, pass.fog.color.r, pass.fog.color.g, pass.fog.color.b);
    glUniform3f(su.fogParams, pass.fog.density, pass.fog.start, pass.fog.end);
    glUniform1i(su.mainTex, 0);
    glUniform1i(su.shadowMap, 1);
    SetLocalLights(*s, sub.litVariant, pass.localLights);
    return &s->u;
}

// Draws the batches in the order given, which matters for blending. The values set here belong to
// the material and change from batch to batch, while UseSurface has set those of the pass. The
// material is read without a check, so a batch must have one.
void GlRenderer::DrawBatches(SurfacePass& sub, const std::vector<DrawBatch>& list) {
    for (const DrawBatch& b : list) {
        // A batch that takes no shadows asks for mode 0, with the pass's fog and lights unchanged.
        const SurfaceUniforms* su = UseSurface(sub, b.receiveShadows ? sub.shadowMode : 0);
        if (!su) continue;
        const Material& m = *b.material;
        const Color c = m.color(), t = m.tintColor();
        glUniform4f(su->color, c.r, c.g, c.b, c.a);
        glUniform4f(su->tint, t.r, t.g, t.b, t.a);
        glUniform1f(su->glossiness, m.glossiness());
        glUniform1f(su->metallic, m.metallic());
        glUniform1i(su->lit, m.shading() == Shading::Lit ? 1 : 0);
        glBindTexture(GL_TEXTURE_2D, TextureFor(m.mainTexture().get()));
        DrawInstanced(b);
        current_.instances += static_cast<int>(b.instanceCount);
    }
}

// Picks the smallest variant with room for the lights: none gives 0, 1 or 2 lights give 1, 3 or 4
// give 2, and 5 or more give 3. Counts above kMaxPerDraw are cut, as no variant holds more.
int GlRenderer::LitVariantFor(const std::vector<LocalLightParams>& lights) {
    const int count = std::min(static_cast<int>(lights.size()), LocalLight::kMaxPerDraw);
    int v = 0;
    while (v < kLitVariants && count > (v == 0 ? 0 : kLitCounts[v - 1])) ++v;
    return v;
}

// Packs the lights into three arrays of four floats per light and sends as many slots as the
// variant has. The fourth numbers carry range, cosOuter and cosInner. With 3 lights in a variant
// of 4, the last slot is sent too, since it would otherwise keep a light of an earlier pass.
// Beyond the maximum the lights at the end of the list are dropped.
void GlRenderer::SetLocalLights(const Surface& s, int litVariant, const std::vector<LocalLightParams>& lights) {
    if (litVariant == 0) return;
    const int count = std::min(static_cast<int>(lights.size()), LocalLight::kMaxPerDraw);
    // Slots past the pass's lights stay dark: no colour, no reach.
    const int slots = kLitCounts[litVariant - 1];
    float pos[LocalLight::kMaxPerDraw * 4] = {};
    float dir[LocalLight::kMaxPerDraw * 4] = {};
    float color[LocalLight::kMaxPerDraw * 4] = {};
    // A tiny range in place of 0 keeps a division by it defined in the unused slots.
    for (int i = 0; i < slots; ++i) pos[i * 4 + 3] = 1e-3f;
    for (int i = 0; i < count; ++i) {
        const LocalLightParams& l = lights[static_cast<size_t>(i)];
        const float p[] = {l.position.x,  l.position.y, l.position.z, l.range,   l.direction.x, l.direction.y,
                           l.direction.z, l.cosOuter,   l.color.r,    l.color.g, l.color.b,     l.cosInner};
        std::memcpy(pos + i * 4, p, sizeof(float) * 4);
        std::memcpy(dir + i * 4, p + 4, sizeof(float) * 4);
        std::memcpy(color + i * 4, p + 8, sizeof(float) * 4);
    }
    glUniform4fv(s.local.pos, slots, pos);
    glUniform4fv(s.local.dir, slots, dir);
    glUniform4fv(s.local.color, slots, color);
}

void GlRenderer::DrawSky(const CameraPass& pass) {
    // At the far plane behind what was drawn; the depth buffer keeps the surfaces' depths.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glUseProgram(sky_.id());
    // The inverse lets the shader turn a position on the screen back into a place in the world.
    SetMatrix(skyInvViewProj_, glm::inverse(pass.projection * pass.view));
    glUniform3f(skyCameraPos_, pass.cameraPosition.x, pass.cameraPosition.y, pass.cameraPosition.z);
    const SkyGradient& g = pass.sky;
    glUniform3f(skyZenith_, g.zenith.r, g.zenith.g, g.zenith.b);
    glUniform3f(skyHorizon_, g.horizon.r, g.horizon.g, g.horizon.b);
    glUniform3f(skyGlow_, g.glow.r, g.glow.g, g.glow.b);
    glUniform1f(skyGlowHeight_, std::max(g.glowHeight, 1e-3f));
    // Normalising a zero vector would divide by zero and spread NaN; straight up is used instead.
    const Vector3 toSun = glm::length(g.toSun) > 0 ? glm::normalize(g.toSun) : Vector3{0, 1, 0};
    glUniform3f(skyToSun_, toSun.x, toSun.y, toSun.z);
    glUniform3f(skyDisc_, g.disc.r, g.disc.g, g.disc.b);
    glUniform1f(skyDiscSize_, std::clamp(g.discSize, 0.f, 0.99999f));
    glUniform1f(skyStars_, std::max(g.stars, 0.f));
    glUniform1f(skyCloudCover_, std::clamp(g.cloudCover, 0.f, 1.f));
    glUniform3f(skyCloudLit_, g.cloudLit.r, g.cloudLit.g, g.cloudLit.b);
    glUniform3f(skyCloudShade_, g.cloudShade.r, g.cloudShade.g, g.cloudShade.b);
    glBindVertexArray(uiVao_);  // any vertex array: the triangle comes from the vertex index
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++current_.drawCalls;
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    // Culling has to be on again for the transparent surfaces that follow.
    glEnable(GL_CULL_FACE);
}

// Brings the scene buffer into the frame after the cameras and before the UI, so the UI is drawn
// over it at full size. DrawUi and EndFrame both call it: the flag makes the second call do
// nothing, and that call serves frames in which DrawUi wasn't called. A window camera drawn after
// DrawUi would raise the flag again, and the copy would cover the UI.
void GlRenderer::ResolveScene() {
    if (!useScene_ || !sceneDirty_) return;
    glDisable(GL_SCISSOR_TEST);
    if (scene_.samples > 0) {
        // Only a blit resolves samples.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frameFbo_);
        glBlitFramebuffer(0, 0, scene_.width, scene_.height, 0, 0, frameWidth_, frameHeight_,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
    } else {
        DrawTargetOver(scene_, frameFbo_, frameWidth_, frameHeight_, true);
    }
    sceneDirty_ = false;
}

// Copies a target with a textured rectangle through the UI's program. The source must be
// single-sampled, as its colour is bound as a texture, and it mustn't be the buffer drawn into.
// The UI's vertex and index buffers are overwritten, so DrawUi has to upload its own data after
// this call, not before.
void GlRenderer::DrawTargetOver(const FrameTarget& source, unsigned fbo, int width, int height, bool smooth) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glUseProgram(ui_.id());
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    glUniform2f(uiScreen_, w, h);
    glUniform1i(uiTexture_, 0);
    glUniform1i(uiAlphaOnly_, 0);
    glUniform1i(uiFlipV_, 1);  // a target is stored bottom row first, as the UI shows render targets
    const Color white = Color::White();
    const UiVertex quad[4] = {{{0, 0}, {0, 0}, white}, {{w, 0}, {1, 0}, white},
                              {{w, h}, {1, 1}, white}, {{0, h}, {0, 1}, white}};
    const uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source.color);
    // Smooth filtering is for a scene that is stretched to the frame; at equal size, nearest
    // copies the pixels unchanged.
    const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(indices), indices, GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
}

// Draws the UI's batches in list order over the finished scene, with the vertices uploaded once
// for all of them. Depth testing is off, so the order alone decides what lies on top.
void GlRenderer::DrawUi(const UiDrawList& list) {
    ResolveScene();
    if (list.batches.empty() || list.vertices.empty()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
    glViewport(0, 0, frameWidth_, frameHeight_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(ui_.id());
    glUniform2f(uiScreen_, static_cast<float>(frameWidth_), static_cast<float>(frameHeight_));
    glUniform1i(uiTexture_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(UiVertex)),
                 list.vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices.size() * sizeof(uint32_t)),
                 list.indices.data(), GL_STREAM_DRAW);
    const auto indexCount = static_cast<uint32_t>(list.indices.size());
    const auto vertexCount = static_cast<uint32_t>(list.vertices.size());
    for (const UiBatch& b : list.batches) {
        // Subtracting avoids the overflow that firstIndex + indexCount could have. Of 12 indices,
        // a batch that starts at 6 may hold 6; one with 7 is skipped.
        if (b.indexCount == 0 || b.firstIndex >= indexCount || b.indexCount > indexCount - b.firstIndex)
            continue;
        // An index past the vertices would read outside the buffer; such a batch is skipped.
        bool valid = true;
        for (uint32_t i = b.firstIndex; i < b.firstIndex + b.indexCount && valid; ++i)
            valid = list.indices[i] < vertexCount;
        if (!valid) continue;
        glBindTexture(GL_TEXTURE_2D, TextureFor(b.texture));
        glUniform1i(uiAlphaOnly_, b.alphaOnlyTexture ? 1 : 0);
        glUniform1i(uiFlipV_, b.texture && b.texture->isRenderTarget() ? 1 : 0);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                       Offset(static_cast<size_t>(b.firstIndex) * sizeof(uint32_t)));
        ++current_.drawCalls;
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

// Completes the frame: the scene is resolved, final_ is copied to the window if it is in use, and
// the buffers are swapped. The frame can be read afterwards just when it went through final_,
// which hasFrame_ records. The statistics are published here in one go, so a reader doesn't see
// half-counted numbers during the next frame.
void GlRenderer::EndFrame() {
    ResolveScene();
    if (useFinal_) DrawTargetOver(final_, 0, frameWidth_, frameHeight_, false);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    window_.Swap();
    hasFrame_ = useFinal_;
    stats_ = current_;
    // The search through the maps is made in one frame out of 300, so the copies of dead objects
    // may stay for that long.
    if (++frames_ % 300 == 0) Prune();
}

// Deletes the GPU copies whose object no longer exists. erase returns the next entry, so the
// iterator moves on in one branch or the other, not in both.
void GlRenderer::Prune() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (Alive(it->first)) {
            ++it;
            continue;
        }
        glDeleteVertexArrays(1, &it->second.vao);
        glDeleteBuffers(1, &it->second.vbo);
        glDeleteBuffers(1, &it->second.ibo);
        it = meshes_.erase(it);
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (Alive(it->first)) {
            ++it;
            continue;
        }
        glDeleteTextures(1, &it->second.texture);
        if (it->second.fbo) glDeleteFramebuffers(1, &it->second.fbo);
        if (it->second.depth) glDeleteRenderbuffers(1, &it->second.depth);
        it = textures_.erase(it);
    }
}

// Reads a frame buffer as RGBA with the top row first. GL gives the bottom row first, so the rows
// are copied in reverse: of 3 rows, row 0 comes from row 2. glReadPixels into memory waits until
// the drawing is done, which makes this costly in the middle of play.
bool GlRenderer::ReadFramebuffer(unsigned fbo, int w, int h, std::vector<uint8_t>& rgba) {
    if (w <= 0 || h <= 0) return false;
    const size_t row = static_cast<size_t>(w) * 4;
    std::vector<uint8_t> raw(row * static_cast<size_t>(h));
    // Old errors are cleared so that the check at the end speaks for this read alone.
    while (glGetError() != GL_NO_ERROR) {
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    rgba.resize(raw.size());
    for (int y = 0; y < h; ++y)
        std::memcpy(rgba.data() + static_cast<size_t>(y) * row,
                    raw.data() + static_cast<size_t>(h - 1 - y) * row, row);
    return glGetError() == GL_NO_ERROR;
}

// Asks the window's own frame buffer how many depth bits it has; 0 makes BeginFrame draw full-size
// 3D through final_. Older errors are drained first, as they would be taken for a refusal. Frame
// buffer 0 stays bound.
int GlRenderer::DefaultFramebufferDepthBits() {
    while (glGetError() != GL_NO_ERROR) {
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GLint type = GL_NONE, bits = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
    if (type != GL_NONE)
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &bits);
    // A driver that will not say is taken to have none: frames then go through a buffer of ours.
    if (glGetError() != GL_NO_ERROR) bits = 0;
    return bits;
}

// False when the last frame went straight to the window, whose contents are undefined after the
// swap. To be sure of a readable frame, keepsFrames_ must be set before its BeginFrame.
bool GlRenderer::ReadLastFrame(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (!hasFrame_) return false;
    width = final_.width;
    height = final_.height;
    return ReadFramebuffer(final_.fbo, width, height, rgba);
}

// Looks up with find, not [], so asking about a texture that wasn't drawn into makes no entry. The
// size reported is that of the GPU storage, which may differ from the texture's if that has
// changed since.
bool GlRenderer::ReadRenderTarget(const Texture& target, std::vector<uint8_t>& rgba, int& width,
                                  int& height) {
    auto it = textures_.find(KeyOf(target));
    if (it == textures_.end() || !it->second.renderTarget) return false;
    width = it->second.width;
    height = it->second.height;
    return ReadFramebuffer(it->second.fbo, width, height, rgba);
}

// Blocks until GL has carried out the commands sent so far.
void GlRenderer::Finish() {
    glFinish();
}

}  // namespace engine
