// The GL renderer on the proof scene, under a real (or virtual) display.
#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

#include <epoxy/gl.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "RenderTestScene.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/LocalLight.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using namespace engine;
using namespace render_test;

namespace {

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    // Sum of red + green + blue over a square of side 2r+1 around (x, y), clipped to the image.
    double Brightness(float fx, float fy, int r = 4) const {
        double sum = 0;
        const int cx = static_cast<int>(fx), cy = static_cast<int>(fy);
        for (int y = std::max(cy - r, 0); y <= std::min(cy + r, height - 1); ++y)
            for (int x = std::max(cx - r, 0); x <= std::min(cx + r, width - 1); ++x)
                sum += At(x, y)[0] + At(x, y)[1] + At(x, y)[2];
        return sum;
    }
};

class GlRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        window_ = OpenWindow();
        if (!window_) {
            if (DisplayRequired()) FAIL() << "no display although one is required";
            GTEST_SKIP() << "no display";
        }
        runtime_ = std::make_unique<Runtime>();
        auto gl = GlRenderer::Create(*window_);
        ASSERT_TRUE(gl) << "GL 3.3 renderer could not start";
        gl_ = gl.get();
        system_ = runtime_->AddSystem<RenderSystem>(Wrap(std::move(gl)));
        scene_ = BuildScene();
        system_->SetUiDrawList(&scene_.ui);
    }
    void TearDown() override {
        runtime_.reset();
        window_.reset();
    }
    virtual std::unique_ptr<Window> OpenWindow() { return OpenTestWindow(); }
    virtual std::unique_ptr<Renderer> Wrap(std::unique_ptr<GlRenderer> gl) { return gl; }
    Image Draw(int frames = 2) {
        for (int i = 0; i < frames; ++i) runtime_->Frame(1.f / 60.f);
        Image img;
        EXPECT_TRUE(gl_->ReadLastFrame(img.rgba, img.width, img.height));
        return img;
    }
    Vector3 OnScreen(const Vector3& world) const {
        return scene_.mainCamera->WorldToScreenPoint(world, kWidth, kHeight);
    }
    // Keeps a copy for a person to look at when COACHWAY_SCREENSHOT_DIR is set.
    void Keep(const std::string& name) {
        if (const char* dir = std::getenv("COACHWAY_SCREENSHOT_DIR"))
            system_->SaveScreenshot(std::string(dir) + "/" + name + ".png");
    }

    std::unique_ptr<Window> window_;
    std::unique_ptr<Runtime> runtime_;
    GlRenderer* gl_ = nullptr;
    RenderSystem* system_ = nullptr;
    Scene scene_;
};

TEST_F(GlRenderTest, ScreenshotFileHoldsTheLitScene) {
    Draw();
    Keep("scene");
    testing_support::TempDir dir;
    const std::string path = dir.str() + "/shot.png";
    ASSERT_TRUE(system_->SaveScreenshot(path));
    int w = 0, h = 0, n = 0;
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(data, nullptr);
    Image img{w, h, std::vector<uint8_t>(data, data + static_cast<size_t>(w) * h * 4)};
    stbi_image_free(data);
    ASSERT_EQ(w, kWidth);
    ASSERT_EQ(h, kHeight);

    std::set<uint32_t> colours;
    for (int y = 0; y < h; y += 3)
        for (int x = 0; x < w; x += 3) {
            const uint8_t* p = img.At(x, y);
            colours.insert(p[0] << 16 | p[1] << 8 | p[2]);
        }
    EXPECT_GT(colours.size(), 200u) << "the picture is flat";

    // The bus's side is red and lit; the sky at the top left is the camera's clear colour.
    const Vector3 side = OnScreen({1.25f, 1.5f, 0});
    const uint8_t* bus = img.At(static_cast<int>(side.x) - 3, static_cast<int>(side.y));
    EXPECT_GT(bus[0], bus[1] + 40);
    EXPECT_GT(bus[0], bus[2] + 40);
    const uint8_t* sky = img.At(4, 4);
    EXPECT_NEAR(sky[0], 0.45 * 255, 3);
    EXPECT_NEAR(sky[1], 0.62 * 255, 3);
    EXPECT_NEAR(sky[2], 0.85 * 255, 3);
}

TEST_F(GlRenderTest, The3dProgramsAreBuiltOneACallAfterStartOrWhenAPassFirstDraws) {
    // The UI's program is built at start, the other kept ones one a call, then the three
    // warm-up draws, the last of which says nothing is left.
    for (int i = 0; i < engine::GlRenderer::kStagedPrograms - 1 + 2; ++i) EXPECT_TRUE(gl_->PrepareNext()) << i;
    EXPECT_FALSE(gl_->PrepareNext());
    EXPECT_FALSE(gl_->PrepareNext());
    const Image img = Draw(1);
    const Vector3 side = OnScreen({1.25f, 1.5f, 0});
    const uint8_t* bus = img.At(static_cast<int>(side.x) - 3, static_cast<int>(side.y));
    EXPECT_GT(bus[0], bus[1] + 40);
    // (Every other test here draws meshes in its first frame, before any PrepareNext: the
    // programs are then built by the first pass that draws.)
}

TEST_F(GlRenderTest, TurningShadowsOffLightsTheShadowedGround) {
    const Image on = Draw();
    Keep("shadows-on");
    QualitySettings::SetShadows(ShadowQuality::Disable);
    const Image off = Draw();
    Keep("shadows-off");
    for (const Vector3& p : kShadowPoints) {
        const Vector3 s = OnScreen(p);
        ASSERT_GT(s.z, 0);
        EXPECT_LT(on.Brightness(s.x, s.y), off.Brightness(s.x, s.y) * 0.8) << "at " << p.x << "," << p.z;
    }
    // Ground in the open sun looks the same either way.
    const Vector3 open = OnScreen({-5, 0, -6});
    EXPECT_NEAR(on.Brightness(open.x, open.y), off.Brightness(open.x, open.y),
                off.Brightness(open.x, open.y) * 0.03);
}

TEST_F(GlRenderTest, HardOnlyModeStillCastsTheShadow) {
    QualitySettings::SetShadows(ShadowQuality::HardOnly);
    const Image hard = Draw();
    QualitySettings::SetShadows(ShadowQuality::Disable);
    const Image off = Draw();
    const Vector3 s = OnScreen(kShadowPoints[1]);
    EXPECT_LT(hard.Brightness(s.x, s.y), off.Brightness(s.x, s.y) * 0.8);
}

TEST_F(GlRenderTest, TopViewCameraAppearsInTheUiImage) {
    const Image img = Draw();
    Image top;
    ASSERT_TRUE(gl_->ReadRenderTarget(*scene_.topView, top.rgba, top.width, top.height));
    ASSERT_EQ(top.width, kTopViewSize);
    // Straight down on the bus: red in the middle, ground around it.
    const uint8_t* mid = top.At(kTopViewSize / 2, kTopViewSize / 2);
    EXPECT_GT(mid[0], mid[1] + 40);
    const uint8_t* edge = top.At(4, kTopViewSize / 2);
    EXPECT_GT(edge[1], edge[2]);
    // The UI quad shows the texture pixel for pixel.
    double diff = 0;
    for (int y = 0; y < kTopViewSize; ++y)
        for (int x = 0; x < kTopViewSize; ++x)
            for (int c = 0; c < 3; ++c)
                diff += std::abs(int(top.At(x, y)[c]) - int(img.At(static_cast<int>(kTopViewX) + x,
                                                                   static_cast<int>(kTopViewY) + y)[c]));
    EXPECT_LT(diff / (kTopViewSize * kTopViewSize * 3), 2.0);
    // The bus's long axis runs along the image's vertical: red above and below the middle too.
    EXPECT_GT(top.At(kTopViewSize / 2, kTopViewSize / 2 - 20)[0], 150);
    // Beside it lies the ground (the view into a texture has no shadows, so it is sunlit).
    const uint8_t* side = top.At(kTopViewSize / 2 + 20, kTopViewSize / 2);
    EXPECT_LT(side[0], side[1] + 40);
}

TEST_F(GlRenderTest, UiQuadsDrawOverTheScene) {
    const Image img = Draw();
    const uint8_t* panel = img.At(static_cast<int>(kPanelX + 10), static_cast<int>(kPanelY + 10));
    EXPECT_EQ(panel[0], 0);
    EXPECT_EQ(panel[1], 0);
    EXPECT_EQ(panel[2], 255);
    // Half-white glass brightens what lies under it, without hiding it.
    scene_.ui.Clear();
    const Image bare = Draw();
    const int gx = static_cast<int>(kGlassX + 30), gy = static_cast<int>(kGlassY + 30);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(img.At(gx, gy)[c], (bare.At(gx, gy)[c] + 255) / 2.0, 3.0);
}

TEST_F(GlRenderTest, FogBlendsDistantGroundTowardTheFogColour) {
    RenderSettings::SetFogColor({1, 1, 1, 1});
    RenderSettings::SetFogDensity(0.05f);
    const Image foggy = Draw();
    RenderSettings::SetFog(false);
    const Image clear = Draw();
    const Vector3 far = OnScreen({-20, 0, 30});
    ASSERT_GT(far.z, 0);
    EXPECT_GT(foggy.Brightness(far.x, far.y), clear.Brightness(far.x, far.y) * 1.3);
}

TEST_F(GlRenderTest, WithOneVariantBuildAFrameFoggedAndLitProgramsComeOverFramesThenTheFogShows) {
    // Fog and a lamp: every pass needs its fogged, lit programs, none of them built at start.
    RenderSettings::SetFogColor({1, 1, 1, 1});
    RenderSettings::SetFogDensity(0.05f);
    GameObject* lamp = GameObject::Create("Lamp");
    lamp->transform().SetLocalPosition({-6, 4, -6});
    lamp->transform().SetLocalRotation(Euler(90, 0, 0));
    lamp->AddComponent<LocalLight>()->SetRange(8);
    gl_->SetVariantBuildsPerFrame(1);
    std::vector<int> built;
    for (int i = 0; i < 8; ++i) {
        Draw(1);
        built.push_back(gl_->surfaceVariantsBuilt());
    }
    ASSERT_EQ(built.front(), 1);
    for (size_t i = 1; i < built.size(); ++i) EXPECT_LE(built[i] - built[i - 1], 1) << i;
    EXPECT_GE(built.back(), 2);  // more than one frame's worth, so the budget held some back
    EXPECT_EQ(built[built.size() - 2], built.back());  // and all came
    const Image foggy = Draw(1);
    RenderSettings::SetFog(false);
    const Image clear = Draw();
    const Vector3 far = OnScreen({-20, 0, 30});
    ASSERT_GT(far.z, 0);
    EXPECT_GT(foggy.Brightness(far.x, far.y), clear.Brightness(far.x, far.y) * 1.3);
}

TEST_F(GlRenderTest, ASpotLightsTheGroundInsideItsConeAndReach) {
    // A dark scene: the moon's light and a little ambient.
    scene_.sun->SetIntensity(0.05f);
    RenderSettings::SetAmbientLight({0.05f, 0.05f, 0.05f, 1});
    RenderSettings::SetFog(false);
    GameObject* lamp = GameObject::Create("Lamp");
    lamp->transform().SetLocalPosition({-6, 4, -6});
    lamp->transform().SetLocalRotation(Euler(90, 0, 0));  // straight down
    auto* spot = lamp->AddComponent<LocalLight>();
    spot->SetConeAngles(30, 50);  // a pool about 3.7 m across on the ground
    spot->SetRange(8);
    spot->SetIntensity(3);
    const Image lit = Draw();
    Keep("spot");
    spot->SetEnabled(false);
    const Image dark = Draw();
    const auto at = [&](const Image& img, const Vector3& p) {
        const Vector3 s = OnScreen(p);
        EXPECT_GT(s.z, 0);
        return img.Brightness(s.x, s.y, 2);
    };
    const Vector3 under{-6, 0, -6}, edge{-6, 0, -6 + 1.2f}, outside{-6, 0, -6 + 4.f};
    EXPECT_GT(at(lit, under), at(dark, under) * 4);
    // A soft edge: still lit, less than the middle.
    EXPECT_GT(at(lit, edge), at(dark, edge) * 1.5);
    EXPECT_LT(at(lit, edge), at(lit, under));
    EXPECT_NEAR(at(lit, outside), at(dark, outside), at(dark, outside) * 0.05 + 30);
    // Out of reach: raised above its range, the lamp lights nothing.
    spot->SetEnabled(true);
    lamp->transform().SetLocalPosition({-6, 9, -6});
    const Image far = Draw();
    EXPECT_NEAR(at(far, under), at(dark, under), at(dark, under) * 0.05 + 30);
}

TEST_F(GlRenderTest, ASkyboxCameraDrawsTheSkyGradientBehindTheScene) {
    SkyGradient sky;
    sky.zenith = {0, 0.8f, 0, 1};
    sky.horizon = {0.8f, 0, 0, 1};
    sky.glow = {0, 0, 0.5f, 1};
    sky.glowHeight = 0.2f;
    RenderSettings::SetSky(sky);
    scene_.mainCamera->SetClearFlags(CameraClearFlags::Skybox);
    const Image img = Draw();
    Keep("sky");
    const Matrix4 inv =
        glm::inverse(scene_.mainCamera->projectionMatrix(static_cast<float>(kWidth) / kHeight) *
                     scene_.mainCamera->worldToCameraMatrix());
    const Vector3 eye = scene_.mainCamera->transform().position();
    for (const auto& [px, py] : {std::pair{4, 4}, std::pair{kWidth / 2, 6}, std::pair{kWidth - 5, 20}}) {
        const Vector4 far = inv * Vector4((px + 0.5f) / kWidth * 2 - 1, 1 - (py + 0.5f) / kHeight * 2, 1, 1);
        const Color want = sky.At(glm::normalize(Vector3(far) / far.w - eye));
        const uint8_t* got = img.At(px, py);
        EXPECT_NEAR(got[0], want.r * 255, 4) << px << "," << py;
        EXPECT_NEAR(got[1], want.g * 255, 4) << px << "," << py;
        EXPECT_NEAR(got[2], want.b * 255, 4) << px << "," << py;
    }
    // The bus still stands in front of it.
    const Vector3 side = OnScreen({1.25f, 1.5f, 0});
    const uint8_t* bus = img.At(static_cast<int>(side.x) - 3, static_cast<int>(side.y));
    EXPECT_GT(bus[0], bus[1] + 40);
}

TEST_F(GlRenderTest, NullRendererCountsTheSameDrawCalls) {
    scene_.mainCamera->SetClearFlags(CameraClearFlags::Skybox);
    Draw();
    const RenderStats gl = system_->stats();
    EXPECT_GT(gl.drawCalls, 0);
    EXPECT_EQ(gl.cameras, 2);
    NullRenderer null(kWidth, kHeight);
    RenderQueue queue;
    queue.CollectScene();
    CameraPass pass;
    null.BeginFrame();
    queue.BuildPass(*scene_.topCamera, scene_.topView.get(), kTopViewSize, kTopViewSize, pass,
                    RenderQueue::Shadows::None);
    null.DrawCamera(pass);
    queue.BuildPass(*scene_.mainCamera, nullptr, kWidth, kHeight, pass);
    null.DrawCamera(pass);
    null.DrawUi(scene_.ui);
    null.EndFrame();
    EXPECT_EQ(null.stats().drawCalls, gl.drawCalls);
    EXPECT_EQ(null.stats().instances, gl.instances);
    EXPECT_EQ(null.stats().shadowCasters, gl.shadowCasters);
}

TEST_F(GlRenderTest, ThousandsOfIdenticalBoxesTakeFewDrawCalls) {
    auto mesh = Mesh::Box({0.6f, 0.8f, 0.6f});
    auto mat = std::make_shared<Material>("Crate", Color(0.7f, 0.6f, 0.3f));
    for (int i = 0; i < 2000; ++i) {
        auto* o = GameObject::Create("Crate");
        o->transform().SetLocalPosition({-15.f + (i % 40) * 0.8f, 0.4f, 4.f + (i / 40) * 0.8f});
        o->AddComponent<MeshRenderer>(mesh, mat);
    }
    Draw(1);
    Keep("crates");
    // Surfaces of ground, bus and crates for both cameras, their casters for the main one
    // (the top view into a texture has no shadows); then two UI batches.
    EXPECT_EQ(system_->drawCalls(), 3 + (3 + 3) + 2);
    EXPECT_GT(system_->stats().instances, 1000);
    EXPECT_GT(system_->stats().shadowCasters, 1000);
}

// Each level draws the scene and its shadow: one tap, four and nine are programs of their own.
TEST_F(GlRenderTest, EachQualityLevelDraws) {
    for (int level = 0; level < QualitySettings::kLevelCount; ++level) {
        QualitySettings::SetQualityLevel(level);
        QualitySettings::SetShadows(ShadowQuality::All);
        const Image img = Draw(1);
        ASSERT_EQ(img.width, kWidth) << "level " << level;
        const Vector3 side = OnScreen({1.25f, 1.5f, 0});
        const uint8_t* bus = img.At(static_cast<int>(side.x) - 3, static_cast<int>(side.y));
        EXPECT_GT(bus[0], bus[1] + 40) << "level " << level;
        QualitySettings::SetShadows(ShadowQuality::Disable);
        const Image off = Draw(1);
        const Vector3 s = OnScreen(kShadowPoints[1]);
        EXPECT_LT(img.Brightness(s.x, s.y), off.Brightness(s.x, s.y) * 0.8) << "level " << level;
    }
}

TEST_F(GlRenderTest, FramesOfUiAloneNeverAllocateTheMultisampledBuffer) {
    QualitySettings::SetQualityLevel(QualitySettings::kLevelCount - 1);  // the one that multisamples
    ASSERT_GT(QualitySettings::current().antiAliasing, 1);
    const std::vector<MeshRenderer*> meshes = MeshRenderer::Enabled();
    for (MeshRenderer* m : meshes) m->SetEnabled(false);
    Draw(3);
    EXPECT_FALSE(gl_->hasSceneBuffer());
    for (MeshRenderer* m : meshes) m->SetEnabled(true);
    Draw(1);
    EXPECT_TRUE(gl_->hasSceneBuffer());
    QualitySettings::SetQualityLevel(2);
}

TEST_F(GlRenderTest, ShadersAlsoBuildAsGlslEs) {
    if (!GlRenderer::CanCompileEs()) GTEST_SKIP() << "this driver cannot compile GLSL ES";
    std::string error;
    EXPECT_TRUE(gl_->CheckShaders(ShaderDialect::Es300, error)) << error;
    // Drawing still works with the desktop programs restored.
    const Image img = Draw(1);
    EXPECT_EQ(img.At(static_cast<int>(kPanelX + 10), static_cast<int>(kPanelY + 10))[2], 255);
}

TEST_F(GlRenderTest, ResizedWindowDrawsAtTheNewSize) {
    window_->SetSize(400, 300);
    window_->PumpEvents();
    const Image img = Draw(1);
    EXPECT_EQ(img.width, window_->width());
    EXPECT_EQ(img.height, window_->height());
    EXPECT_EQ(Screen::width(), window_->width());
}

// Reads the window's back buffer just before each swap: what a frame drawn straight into
// the window shows there (after the swap that buffer is undefined).
class BackBufferPeek : public Renderer {
public:
    explicit BackBufferPeek(std::unique_ptr<GlRenderer> gl) : gl_(std::move(gl)) {}
    const char* name() const override { return gl_->name(); }
    int width() const override { return gl_->width(); }
    int height() const override { return gl_->height(); }
    void BeginFrame() override {
        gl_->SetFrameHasMeshes(frameHasMeshes_);
        gl_->BeginFrame();
    }
    void DrawCamera(const CameraPass& pass) override { gl_->DrawCamera(pass); }
    void DrawUi(const UiDrawList& list) override { gl_->DrawUi(list); }
    void EndFrame() override {
        const int w = gl_->width(), h = gl_->height();
        std::vector<uint8_t> raw(static_cast<size_t>(w) * h * 4);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
        window = {w, h, std::vector<uint8_t>(raw.size())};
        const size_t row = static_cast<size_t>(w) * 4;
        for (int y = 0; y < h; ++y)
            std::copy_n(raw.data() + static_cast<size_t>(h - 1 - y) * row, row, window.rgba.data() + y * row);
        gl_->EndFrame();
        stats_ = gl_->stats();
    }
    void SetVSync(int count) override { gl_->SetVSync(count); }
    bool ReadLastFrame(std::vector<uint8_t>& rgba, int& w, int& h) override { return gl_->ReadLastFrame(rgba, w, h); }
    bool ReadRenderTarget(const Texture& t, std::vector<uint8_t>& rgba, int& w, int& h) override {
        return gl_->ReadRenderTarget(t, rgba, w, h);
    }
    bool PrepareNext() override { return gl_->PrepareNext(); }

    Image window;  // the back buffer as the last frame left it, top row first

private:
    std::unique_ptr<GlRenderer> gl_;
};

// A window with a depth buffer, as a run that takes no pictures opens.
class GlDirectTest : public GlRenderTest {
protected:
    std::unique_ptr<Window> OpenWindow() override {
        WindowSettings s{"render test", kWidth, kHeight, false, false};
        s.depthBuffer = true;
        return Window::Open(s);
    }
    std::unique_ptr<Renderer> Wrap(std::unique_ptr<GlRenderer> gl) override {
        auto peek = std::make_unique<BackBufferPeek>(std::move(gl));
        peek_ = peek.get();
        return peek;
    }
    BackBufferPeek* peek_ = nullptr;
};

TEST_F(GlDirectTest, FramesDrawnStraightIntoTheWindowMatchTheKeptOnes) {
    ASSERT_GT(gl_->windowDepthBits(), 0);
    const Image kept = Draw();
    EXPECT_TRUE(gl_->hasFrameBuffer());

    gl_->SetKeepsFrames(false);
    for (int i = 0; i < 2; ++i) runtime_->Frame(1.f / 60.f);
    EXPECT_FALSE(gl_->hasFrameBuffer()) << "the window-sized buffer is given back";
    Image none;
    EXPECT_FALSE(gl_->ReadLastFrame(none.rgba, none.width, none.height)) << "nothing is kept to read";
    const Image& direct = peek_->window;
    ASSERT_EQ(direct.width, kept.width);
    ASSERT_EQ(direct.height, kept.height);
    size_t differing = 0;
    for (size_t i = 0; i < kept.rgba.size(); i += 4)
        for (int c = 0; c < 3; ++c)
            if (std::abs(kept.rgba[i + c] - direct.rgba[i + c]) > 2) {
                ++differing;
                break;
            }
    EXPECT_EQ(differing, 0u) << "of " << kept.rgba.size() / 4 << " pixels";
    // The scene's parts as the kept picture has them: the lit red bus, the blue panel.
    const Vector3 side = OnScreen({1.25f, 1.5f, 0});
    const uint8_t* bus = direct.At(static_cast<int>(side.x) - 3, static_cast<int>(side.y));
    EXPECT_GT(bus[0], bus[1] + 40);
    EXPECT_EQ(direct.At(static_cast<int>(kPanelX + 10), static_cast<int>(kPanelY + 10))[2], 255);

    // Multisampling is resolved through the renderer's own buffer whatever the setting.
    QualitySettings::SetQualityLevel(QualitySettings::kLevelCount - 1);
    runtime_->Frame(1.f / 60.f);
    EXPECT_TRUE(gl_->hasFrameBuffer());
    QualitySettings::SetQualityLevel(2);
    runtime_->Frame(1.f / 60.f);
    EXPECT_FALSE(gl_->hasFrameBuffer());
}

TEST_F(GlRenderTest, WithoutADepthBufferInTheWindow3dStillGoesThroughItsOwnBuffer) {
    gl_->SetKeepsFrames(false);
    const Image img = Draw();  // readable: the frame went through the renderer's buffer
    EXPECT_TRUE(gl_->hasFrameBuffer());
    const Vector3 side = OnScreen({1.25f, 1.5f, 0});
    const uint8_t* bus = img.At(static_cast<int>(side.x) - 3, static_cast<int>(side.y));
    EXPECT_GT(bus[0], bus[1] + 40);
    // UI alone needs no depth: straight into the window.
    const std::vector<MeshRenderer*> meshes = MeshRenderer::Enabled();
    for (MeshRenderer* m : meshes) m->SetEnabled(false);
    runtime_->Frame(1.f / 60.f);
    EXPECT_FALSE(gl_->hasFrameBuffer());
    for (MeshRenderer* m : meshes) m->SetEnabled(true);
}

}  // namespace
