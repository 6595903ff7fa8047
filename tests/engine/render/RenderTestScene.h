// The renderer's proof scene: a lit bus-sized box on a ground plane under a low sun that
// throws its shadow to the +X side, fog, a main camera, a second camera looking straight down
// into a texture, and a UI draw list that shows that texture and a few plain quads.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/UiDrawList.h"

namespace render_test {

using namespace engine;

constexpr int kWidth = 640;
constexpr int kHeight = 360;
constexpr int kTopViewSize = 128;
// Where the UI shows the top view, in window pixels.
constexpr float kTopViewX = 496, kTopViewY = 16;
// A plain opaque UI quad and a half-transparent one.
constexpr float kPanelX = 16, kPanelY = 280, kPanelW = 120, kPanelH = 60;
constexpr float kGlassX = 160, kGlassY = 280, kGlassW = 120, kGlassH = 60;

struct Scene {
    GameObject* bus = nullptr;
    GameObject* ground = nullptr;
    Camera* mainCamera = nullptr;
    Camera* topCamera = nullptr;
    Light* sun = nullptr;
    std::shared_ptr<Texture> topView;
    UiDrawList ui;
};

// Ground points that lie in the bus's shadow with the sun built below.
inline const Vector3 kShadowPoints[] = {{3.0f, 0, -3.f}, {3.0f, 0, 0}, {3.0f, 0, 3.f}};

inline Scene BuildScene() {
    QualitySettings::Reset();
    RenderSettings::Reset();
    Scene s;
    auto* sunObj = GameObject::Create("Sun");
    sunObj->transform().SetLocalRotation(Euler(40, 90, 0));  // shines toward +X, 40 degrees down
    s.sun = sunObj->AddComponent<Light>();
    s.sun->SetIntensity(1.1f);

    s.ground = GameObject::Create("Ground");
    auto groundMat = std::make_shared<Material>("Ground", Color(0.55f, 0.6f, 0.5f));
    s.ground->AddComponent<MeshRenderer>(Mesh::Plane(80, 80), groundMat);

    s.bus = GameObject::Create("Bus");
    s.bus->transform().SetLocalPosition({0, 1.5f, 0});
    auto busMat = std::make_shared<Material>("Body", Color(0.85f, 0.15f, 0.1f));
    busMat->SetFloat("_Glossiness", 0.6f);
    s.bus->AddComponent<MeshRenderer>(Mesh::Box({2.5f, 3.f, 12.f}), busMat);

    auto* camObj = GameObject::Create("Main Camera");
    camObj->SetTag("MainCamera");
    camObj->transform().SetLocalPosition({14, 9, -16});
    camObj->transform().LookAt({1.5f, 0.5f, 0});
    s.mainCamera = camObj->AddComponent<Camera>();
    s.mainCamera->SetFieldOfView(50);

    auto* topObj = GameObject::Create("Top Camera");
    topObj->transform().SetLocalPosition({0, 40, 0});
    topObj->transform().SetLocalRotation(Euler(90, 0, 0));
    s.topCamera = topObj->AddComponent<Camera>();
    s.topCamera->SetFieldOfView(30);
    s.topCamera->SetBackgroundColor({1, 0, 1, 1});
    s.topView = std::make_shared<Texture>(kTopViewSize, kTopViewSize);
    s.topCamera->SetTargetTexture(s.topView);

    RenderSettings::SetFog(true);
    RenderSettings::SetFogMode(FogMode::ExponentialSquared);
    RenderSettings::SetFogDensity(0.012f);

    s.ui.AddQuad({kTopViewX, kTopViewY}, {kTopViewSize, kTopViewSize}, Color::White(), s.topView.get());
    s.ui.AddQuad({kPanelX, kPanelY}, {kPanelW, kPanelH}, Color(0, 0, 1, 1));
    s.ui.AddQuad({kGlassX, kGlassY}, {kGlassW, kGlassH}, Color(1, 1, 1, 0.5f));
    return s;
}

// Opens a window for the GL tests, or says why the test cannot run.
inline std::unique_ptr<Window> OpenTestWindow() {
    return Window::Open({"render test", kWidth, kHeight, false, false});
}

inline bool DisplayRequired() {
    return std::getenv("COACHWAY_REQUIRE_DISPLAY") != nullptr;
}

}  // namespace render_test
