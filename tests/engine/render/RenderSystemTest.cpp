// Culling, batching, sorting and shadow set-up, drawn through the null renderer.
#include <gtest/gtest.h>

#include "RenderTestScene.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RenderSystem.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using namespace engine;
using namespace render_test;

namespace {

// Runs the proof scene through RenderSystem with a NullRenderer and checks the counts, batches and
// order that come out, so no window is needed. Tests take one of two paths: Frame drives the whole
// system and is judged by its stats, while MainPass builds the main camera's pass directly so its
// batches can be examined. Each test starts from a newly built scene with quality and render
// settings reset, then changes it before drawing.
class NullRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        system_ = runtime_.AddSystem<RenderSystem>(std::make_unique<NullRenderer>(kWidth, kHeight));
        scene_ = BuildScene();
        system_->SetUiDrawList(&scene_.ui);
    }
    void Frame() { runtime_.Frame(1.f / 60.f); }
    // The main camera's pass alone.
    CameraPass MainPass() {
        // Uses a queue of its own and collects the scene on each call, so it sees changes made
        // since the last one without a Frame. CollectScene has to come before BuildPass. Batches
        // point at meshes and materials, which must outlive the returned pass.
        RenderQueue q;
        q.CollectScene();
        CameraPass pass;
        q.BuildPass(*scene_.mainCamera, nullptr, kWidth, kHeight, pass);
        return pass;
    }
    // Lays crates 0.8 apart in rows of 40: crate 45 is column 5 of row 1, at x -15 + 4 = -11 and z
    // 4 + 0.8 = 4.8. Returns the last crate, or null when n is 0.
    GameObject* AddCrates(int n, const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& mat) {
        GameObject* last = nullptr;
        for (int i = 0; i < n; ++i) {
            last = GameObject::Create("Crate");
            last->transform().SetLocalPosition({-15.f + (i % 40) * 0.8f, 0.4f, 4.f + (i / 40) * 0.8f});
            last->AddComponent<MeshRenderer>(mesh, mat);
        }
        return last;
    }
    Runtime runtime_;
    RenderSystem* system_ = nullptr;
    Scene scene_;
};

TEST_F(NullRenderTest, AcceptsTheProofScene) {
    Frame();
    const RenderStats& s = system_->stats();
    EXPECT_EQ(s.cameras, 2);
    // The top view (into a texture, without shadows): the two surfaces; the main camera:
    // shadow casters (bus, ground) and the two surfaces; then three UI quads in two batches
    // (render target, plain and plain again merged).
    EXPECT_EQ(s.drawCalls, 2 + (2 + 2) + 2);
    // Bus and ground, once per camera. Shadow casters and UI quads add to the calls but not to
    // this count.
    EXPECT_EQ(s.instances, 4);
    EXPECT_EQ(system_->framesDrawn(), 1u);
}

TEST_F(NullRenderTest, IdenticalMeshAndMaterialShareOneInstancedCall) {
    auto mesh = Mesh::Box();
    auto mat = std::make_shared<Material>("Crate");
    AddCrates(2000, mesh, mat);
    Frame();
    const int base = 2 + (2 + 2) + 2;
    // One more batch per camera for the crates, and one more caster batch for the main one.
    EXPECT_EQ(system_->drawCalls(), base + 3);
    const CameraPass pass = MainPass();
    ASSERT_EQ(pass.opaque.size(), 3u);
    int crateBatches = 0;
    for (const auto& b : pass.opaque)
        if (b.mesh == mesh.get()) {
            ++crateBatches;
            EXPECT_GT(b.instanceCount, 1000u);  // most of the field is in view
        }
    EXPECT_EQ(crateBatches, 1);
}

TEST_F(NullRenderTest, OwnMaterialCopiesLeaveTheSharedBatch) {
    auto mesh = Mesh::Box();
    auto mat = std::make_shared<Material>("Crate");
    AddCrates(100, mesh, mat);
    auto* painted = GameObject::Create("Painted");
    painted->transform().SetLocalPosition({3, 0.5f, -4});
    auto* r = painted->AddComponent<MeshRenderer>(mesh, mat);
    // material() gives this renderer its own copy, and a different material cannot share an
    // instanced call even though the mesh is the same.
    r->material()->SetColor(Color(0, 1, 0));
    const CameraPass pass = MainPass();
    EXPECT_EQ(pass.opaque.size(), 4u);  // ground, bus, crates, the painted one
    // Depth needs no material: all 101 boxes still cast in one call.
    size_t boxCasterBatches = 0;
    for (const auto& b : pass.shadow.casters)
        if (b.mesh == mesh.get()) ++boxCasterBatches;
    EXPECT_EQ(boxCasterBatches, 1u);
}

TEST_F(NullRenderTest, ObjectsOutsideTheViewAreNotDrawn) {
    auto* behind = GameObject::Create("Behind");
    behind->transform().SetLocalPosition({40, 9, -40});  // behind the main camera
    behind->AddComponent<MeshRenderer>(Mesh::Sphere(), std::make_shared<Material>("Ball"));
    auto* hidden = GameObject::Create("Hidden");
    hidden->AddComponent<MeshRenderer>(Mesh::Sphere(), std::make_shared<Material>("Ball"));
    hidden->SetActive(false);
    auto* off = GameObject::Create("Off");
    off->AddComponent<MeshRenderer>(Mesh::Sphere(), std::make_shared<Material>("Ball"))->SetEnabled(false);
    // The instance array holds matrices for surfaces and for casters. Subtracting the number of
    // caster batches leaves the surfaces only because bus and ground are one caster each; with
    // instanced casters the sum of their instance counts would be needed.
    EXPECT_EQ(MainPass().instances.size() - MainPass().shadow.casters.size(), 2u);
    size_t drawn = 0;
    // The loop binds to a member of the returned pass, which keeps that temporary alive until the
    // loop ends. A call that returned a reference from inside the pass would not.
    for (const auto& b : MainPass().opaque) drawn += b.instanceCount;
    EXPECT_EQ(drawn, 2u);
}

// World bounds are kept on each renderer until its world matrix changes: a move, its own or
// a parent's, is culled where the object now is.
TEST_F(NullRenderTest, MovedRenderersAreCulledWhereTheyNowAre) {
    auto* ball = GameObject::Create("Ball");
    ball->transform().SetLocalPosition({3, 1, 2});
    ball->AddComponent<MeshRenderer>(Mesh::Sphere(), std::make_shared<Material>("Ball"));
    RenderQueue q;
    // Queue and pass are reused between calls, so anything left over from the last build would
    // raise the count.
    CameraPass pass;
    const auto drawn = [&] {
        q.CollectScene();
        q.BuildPass(*scene_.mainCamera, nullptr, kWidth, kHeight, pass);
        size_t n = 0;
        for (const auto& b : pass.opaque) n += b.instanceCount;
        return n;
    };
    EXPECT_EQ(drawn(), 3u);
    EXPECT_EQ(drawn(), 3u);
    ball->transform().SetLocalPosition({40, 9, -40});  // behind the main camera
    EXPECT_EQ(drawn(), 2u);
    auto* holder = GameObject::Create("Holder");
    ball->transform().SetParent(&holder->transform(), false);
    ball->transform().SetLocalPosition({3, 1, 2});
    EXPECT_EQ(drawn(), 3u);
    // Adds up to 37 + 3, 8 + 1 and -42 + 2, the same spot behind the camera as before, but the
    // ball's own local position has not changed. Only a check of its world matrix can notice.
    holder->transform().SetLocalPosition({37, 8, -42});  // carries the ball behind the camera
    EXPECT_EQ(drawn(), 2u);
}

// The sun's map is drawn once a frame: a second camera on the window samples it, and views
// into textures have no shadow pass at all.
TEST_F(NullRenderTest, OneShadowPassPerFrame) {
    Frame();
    // A copy, since the next Frame changes the stats being compared.
    const RenderStats one = system_->stats();
    auto* overlay = GameObject::Create("Overlay Camera");
    overlay->transform().SetLocalPosition({14, 9, -16});
    overlay->transform().LookAt({1.5f, 0.5f, 0});
    auto* cam = overlay->AddComponent<Camera>();
    cam->SetDepth(5);
    cam->SetClearFlags(CameraClearFlags::Depth);
    Frame();
    EXPECT_EQ(system_->stats().cameras, 3);
    EXPECT_EQ(system_->stats().drawCalls, one.drawCalls + 2);  // its two surfaces, no casters
    EXPECT_EQ(system_->stats().shadowCasters, one.shadowCasters);
}

TEST_F(NullRenderTest, CullingMaskSkipsLayers) {
    scene_.bus->SetLayer(5);
    scene_.mainCamera->SetCullingMask(~(1u << 5));
    size_t drawn = 0;
    for (const auto& b : MainPass().opaque) drawn += b.instanceCount;
    EXPECT_EQ(drawn, 1u);
}

TEST_F(NullRenderTest, TransparentSurfacesComeLastFarthestFirst) {
    auto glass = std::make_shared<Material>("Glass", Color(0.6f, 0.8f, 1, 0.3f));
    glass->SetRenderMode(RenderMode::Transparent);
    auto smoke = std::make_shared<Material>("Smoke");
    smoke->SetColor("_TintColor", Color(1, 1, 1, 0.2f));
    smoke->SetRenderMode(RenderMode::Transparent);
    smoke->SetShading(Shading::Unlit);
    auto pane = Mesh::Box({1, 1, 0.05f});
    // Far to near (larger z is farther from this camera): glass, glass, smoke, glass. The first
    // two are neighbours and share a call.
    const std::pair<float, std::shared_ptr<Material>> panes[] = {
        {2, glass}, {-6, glass}, {8, glass}, {-2, smoke}};
    // The panes are created out of depth order, so the result must come from sorting: z 8 and 2
    // share a glass call, then smoke at -2, then glass at -6. Merging that last pane with the
    // first two would draw it before the smoke behind it.
    for (const auto& [z, mat] : panes) {
        auto* o = GameObject::Create("Pane");
        o->transform().SetLocalPosition({3, 1, z});
        o->AddComponent<MeshRenderer>(pane, mat);
    }
    const CameraPass pass = MainPass();
    ASSERT_EQ(pass.transparent.size(), 3u);
    EXPECT_EQ(pass.transparent[0].material, glass.get());
    EXPECT_EQ(pass.transparent[0].instanceCount, 2u);
    EXPECT_EQ(pass.transparent[1].material, smoke.get());
    EXPECT_EQ(pass.transparent[2].material, glass.get());
    const Vector3 cam = scene_.mainCamera->transform().position();
    const Vector3 fwd = scene_.mainCamera->transform().forward();
    float previous = 1e9f;
    for (const auto& b : pass.transparent)
        for (uint32_t i = 0; i < b.instanceCount; ++i) {
            // Column 3 of the instance matrix is the world position, projected here on the
            // camera's forward axis. The depth must fall within a batch as well as between
            // batches.
            const float d = glm::dot(Vector3(pass.instances[b.firstInstance + i][3]) - cam, fwd);
            EXPECT_LT(d, previous);
            previous = d;
        }
    // Glass casts no shadow.
    for (const auto& b : pass.shadow.casters) EXPECT_NE(b.mesh, pane.get());
}

struct ShadowCase {
    const char* name;
    ShadowQuality mode;
    LightShadows light;
    float distance;
    bool enabled;
    bool soft;
};

// Takes only the parameter interface, because TestWithParam would bring in a second
// ::testing::Test base beside the fixture's.
class ShadowModeTest : public NullRenderTest, public ::testing::WithParamInterface<ShadowCase> {};

TEST_P(ShadowModeTest, ModeAndLightDecideTheShadowPass) {
    const ShadowCase& c = GetParam();
    // These settings are global. They are changed after SetUp, whose BuildScene resets them, so
    // one case does not leak into the next.
    QualitySettings::SetShadows(c.mode);
    QualitySettings::SetShadowDistance(c.distance);
    scene_.sun->SetShadows(c.light);
    const CameraPass pass = MainPass();
    EXPECT_EQ(pass.shadow.enabled, c.enabled);
    if (c.enabled) {
        EXPECT_EQ(pass.shadow.soft, c.soft);
        EXPECT_EQ(pass.shadow.casters.size(), 2u);
        EXPECT_EQ(pass.shadow.mapSize, QualitySettings::current().shadowMapSize);
    } else {
        EXPECT_TRUE(pass.shadow.casters.empty());
    }
}

// Soft shadows need both the quality mode and the light to allow them; HardOnly turns a soft light
// hard. Disable, a light set to None or a distance of 0 each switches the pass off alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShadowModeTest,
    ::testing::Values(ShadowCase{"AllSoft", ShadowQuality::All, LightShadows::Soft, 70, true, true},
                      ShadowCase{"AllHard", ShadowQuality::All, LightShadows::Hard, 70, true, false},
                      ShadowCase{"HardOnly", ShadowQuality::HardOnly, LightShadows::Soft, 70, true, false},
                      ShadowCase{"Off", ShadowQuality::Disable, LightShadows::Soft, 70, false, false},
                      ShadowCase{"LightCastsNone", ShadowQuality::All, LightShadows::None, 70, false, false},
                      ShadowCase{"ZeroDistance", ShadowQuality::All, LightShadows::Soft, 0, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NullRenderTest, CastersFarOutsideTheShadowVolumeAreLeftOut) {
    QualitySettings::SetShadowDistance(20);
    auto* far = GameObject::Create("Far");
    far->transform().SetLocalPosition({-300, 0.5f, 400});
    far->AddComponent<MeshRenderer>(Mesh::Box(), std::make_shared<Material>("Far"));
    size_t casters = 0;
    for (const auto& b : MainPass().shadow.casters) casters += b.instanceCount;
    EXPECT_EQ(casters, 2u);
}

TEST_F(NullRenderTest, CamerasDrawTargetsFirstThenByDepth) {
    // Give the window camera a lower depth than the texture camera: the texture still goes first.
    scene_.mainCamera->SetDepth(-5);
    scene_.topCamera->SetDepth(10);
    auto* overlay = GameObject::Create("Overlay")->AddComponent<Camera>();
    overlay->SetDepth(3);
    overlay->SetClearFlags(CameraClearFlags::Depth);
    // Notes each pass in drawing order, then hands it to the base class so it is handled as usual.
    struct Recorder : NullRenderer {
        std::vector<const Texture*> targets;
        std::vector<CameraClearFlags> clears;
        void DrawCamera(const CameraPass& p) override {
            targets.push_back(p.target);
            clears.push_back(p.clear);
            NullRenderer::DrawCamera(p);
        }
    };
    auto rec = std::make_unique<Recorder>();
    // The pointer is taken before the move, after which rec is empty and the system owns the
    // recorder.
    Recorder* r = rec.get();
    Runtime::Current().AddSystem<RenderSystem>(std::move(rec));
    Frame();
    ASSERT_EQ(r->targets.size(), 3u);
    EXPECT_EQ(r->targets[0], scene_.topView.get());
    EXPECT_EQ(r->targets[1], nullptr);
    // Both window cameras have a null target, so their clear flags tell them apart: the main
    // camera at depth -5, then the overlay at 3.
    EXPECT_EQ(r->clears[1], CameraClearFlags::SolidColor);
    EXPECT_EQ(r->clears[2], CameraClearFlags::Depth);
}

TEST_F(NullRenderTest, WithoutCountingNothingIsPrepared) {
    system_->SetCounting(false);
    int asked = 0;
    system_->SetUiProvider([&]() -> const UiDrawList* {
        ++asked;
        return &scene_.ui;
    });
    Frame();
    EXPECT_EQ(system_->framesDrawn(), 1u);
    EXPECT_EQ(asked, 1);  // the UI is still asked for, as every frame
    EXPECT_EQ(system_->stats().drawCalls, 0);
    system_->SetCounting(true);
    Frame();
    EXPECT_EQ(system_->stats().drawCalls, 2 + (2 + 2) + 2);
}

TEST_F(NullRenderTest, UiProviderIsAskedEveryFrameAndWinsOverTheList) {
    int asked = 0;
    UiDrawList provided;
    provided.AddQuad({0, 0}, {10, 10}, Color::White());
    system_->SetUiProvider([&]() -> const UiDrawList* {
        ++asked;
        return &provided;
    });
    Frame();
    Frame();
    EXPECT_EQ(asked, 2);
    // The provided list has one quad and so one call, where the list set in SetUp would have added
    // two.
    EXPECT_EQ(system_->drawCalls(), 2 + (2 + 2) + 1);
}

TEST_F(NullRenderTest, ScreenshotWithoutAPictureFailsAndSaysSo) {
    Frame();
    testing_support::LogCapture log;
    testing_support::TempDir dir;
    EXPECT_FALSE(system_->SaveScreenshot(dir.str() + "/shot.png"));
    EXPECT_TRUE(log.HasErrorContaining("no frame"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "shot.png"));
}

TEST_F(NullRenderTest, DestroyedRenderersLeaveTheScene) {
    GameObject::Destroy(scene_.bus);
    // The destroy is complete by the end of this frame, so only the ground is left to collect.
    // scene_.bus must not be used after it.
    Frame();
    size_t drawn = 0;
    for (const auto& b : MainPass().opaque) drawn += b.instanceCount;
    EXPECT_EQ(drawn, 1u);
}

}  // namespace

// A renderer drawn early (a cab's dashboard in front of the camera) comes before the rest of
// the opaque scene, which keeps its order; its instances stay with its own batch.
TEST_F(NullRenderTest, RenderersDrawnEarlyComeFirstAndTheRestKeepTheirOrder) {
    const CameraPass before = MainPass();
    ASSERT_GE(before.opaque.size(), 2u);
    auto mesh = Mesh::Box();
    auto mat = std::make_shared<Material>("Dashboard");
    GameObject* last = AddCrates(3, mesh, mat);
    last->GetComponent<MeshRenderer>()->SetDrawnEarly(true);
    const CameraPass pass = MainPass();
    ASSERT_EQ(pass.opaque.size(), before.opaque.size() + 2);  // the early crate batches apart
    EXPECT_EQ(pass.opaque[0].material, mat.get());
    EXPECT_EQ(pass.opaque[0].instanceCount, 1u);
    EXPECT_EQ(pass.instances[pass.opaque[0].firstInstance], last->transform().localToWorldMatrix());
    for (size_t i = 0; i < before.opaque.size(); ++i) {
        EXPECT_EQ(pass.opaque[i + 1].material, before.opaque[i].material);
        EXPECT_EQ(pass.opaque[i + 1].mesh, before.opaque[i].mesh);
    }
    EXPECT_EQ(pass.opaque.back().material, mat.get());
    EXPECT_EQ(pass.opaque.back().instanceCount, 2u);
}
