// Frame time of a town-sized scene under the GL renderer: 2,000 meshes (buildings, trees,
// posts) with the sun's shadows at 1280x720, at each quality level, and the draw calls it
// takes. Needs a display (Xvfb with Mesa's llvmpipe is what the figures in the notes use).
#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"

namespace {

using namespace engine;

// Builds one synthetic town and times whole frames of it twice, once drawn by the GL renderer into
// a window and once prepared for a null renderer that needs no display. Both benchmarks set the
// process-wide quality settings before building the scene, then run untimed frames before the
// timed ones. Because the scene and the shadow settings are shared, the gap between the two
// results is roughly what drawing adds.
constexpr int kMeshes = 2000;

void BuildTown() {
    auto* sun = GameObject::Create("Sun");
    sun->transform().SetLocalRotation(Euler(45, 60, 0));
    sun->AddComponent<Light>();
    auto* ground = GameObject::Create("Ground");
    ground->AddComponent<MeshRenderer>(Mesh::Plane(400, 400),
                                       std::make_shared<Material>("Grass", Color(0.4f, 0.6f, 0.3f)));

    // Four shapes and four paints are shared by all props through their pointers, so props with
    // the same pair can be batched by the renderer.
    const std::shared_ptr<Mesh> shapes[] = {Mesh::Box({6, 8, 6}), Mesh::Cylinder(0.6f, 5, 12),
                                            Mesh::Box({0.3f, 3, 0.3f}), Mesh::Sphere(1.5f, 12, 8)};
    const std::shared_ptr<Material> paints[] = {
        std::make_shared<Material>("Brick", Color(0.7f, 0.35f, 0.25f)),
        std::make_shared<Material>("Plaster", Color(0.9f, 0.85f, 0.7f)),
        std::make_shared<Material>("Bark", Color(0.4f, 0.3f, 0.2f)),
        std::make_shared<Material>("Leaves", Color(0.2f, 0.5f, 0.2f)),
    };
    // Starts at 1 because the ground is already one mesh: 1 + 1,999 props make kMeshes.
    for (int i = 1; i < kMeshes; ++i) {
        auto* o = GameObject::Create("Prop");
        const int kind = i % 4;
        // A grid of 45 columns, 7 m apart. Prop 100 is in column 10, row 2, so x = -150 + 70 = -80
        // and z = -20 + 14 = -6; its kind is 0, the 8 m box, which is centred at y = 4 to stand on
        // the ground.
        o->transform().SetLocalPosition({-150.f + static_cast<float>(i % 45) * 7.f, kind == 0 ? 4.f : 2.f,
                                         -20.f + static_cast<float>(i / 45) * 7.f});
        // Adding i / 4 shifts the paint every four props, so each shape appears in every paint.
        // Prop 5 has kind 1 and takes paint (1 + 1) % 4 = 2, Bark.
        o->AddComponent<MeshRenderer>(shapes[kind], paints[(i / 4 + kind) % 4]);
    }
    auto* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetLocalPosition({0, 25, -60});
    cam->transform().LookAt({0, 0, 60});
    cam->AddComponent<Camera>()->SetFarClipPlane(500);
}

void BM_RenderTown(benchmark::State& state) {
    auto window = Window::Open({"bench", 1280, 720, false, false});
    if (!window) {
        state.SkipWithError("no display");
        return;
    }
    {
        // The inner scope destroys the runtime, and the renderer it owns, while the window is
        // still open.
        Runtime runtime;
        auto gl = GlRenderer::Create(*window);
        if (!gl) {
            state.SkipWithError("no GL 3.3");
            return;
        }
        // Taken before the move below, which leaves gl empty; the render system owns the renderer
        // from then on.
        GlRenderer* renderer = gl.get();
        auto* system = runtime.AddSystem<RenderSystem>(std::move(gl));
        QualitySettings::Reset();
        QualitySettings::SetQualityLevel(static_cast<int>(state.range(0)));
        // Set after the level, so these values hold at every level and the shadow load stays
        // comparable.
        QualitySettings::SetShadows(ShadowQuality::All);
        QualitySettings::SetShadowDistance(100);
        // With vertical sync on, the loop would measure the display's refresh rate instead of the
        // work.
        QualitySettings::SetVSyncCount(0);
        RenderSettings::SetFog(true);
        BuildTown();
        for (int i = 0; i < 3; ++i) runtime.Frame(1.f / 60.f);  // uploads and warm-up
        for (auto _ : state) {
            runtime.Frame(1.f / 60.f);
            // GL calls may return before the drawing is done, so the frame is finished inside the
            // timed part.
            renderer->Finish();
        }
        const RenderStats& s = system->stats();
        state.counters["meshes"] = kMeshes;
        state.counters["drawCalls"] = s.drawCalls;
        state.counters["drawnInstances"] = s.instances;
        state.counters["shadowCasters"] = s.shadowCasters;
    }
}
// Runs levels 0 to 3. Wall time is used because drawing can happen outside the benchmark's own
// thread, where its CPU time would miss it.
BENCHMARK(BM_RenderTown)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The same scene through the null renderer: the CPU's share (culling, batching, shadow fit).
void BM_PrepareTownHeadless(benchmark::State& state) {
    Runtime runtime;
    auto* system = runtime.AddSystem<RenderSystem>(std::make_unique<NullRenderer>(1280, 720));
    QualitySettings::Reset();
    QualitySettings::SetShadows(ShadowQuality::All);
    QualitySettings::SetShadowDistance(100);
    BuildTown();
    runtime.Frame(1.f / 60.f);
    for (auto _ : state) runtime.Frame(1.f / 60.f);
    state.counters["meshes"] = kMeshes;
    state.counters["drawCalls"] = system->stats().drawCalls;
}
BENCHMARK(BM_PrepareTownHeadless)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
