// A headless physics scene for tests: a runtime with a physics world and a large flat
// static ground at y = 0. Header-only, so only tests that link the
// physics module pull it in. The ground is two triangles: rays and contacts on it are exact.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"

namespace testing_support {

class FlatGround {
public:
    explicit FlatGround(float halfSize = 2000.f) {
        world = runtime.AddSystem<engine::PhysicsWorld>();
        ground = engine::GameObject::Create("Ground");
        const float h = halfSize;
        ground->AddComponent<engine::MeshCollider>()->SetMesh(
            {{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}}, {0, 2, 1, 0, 3, 2});
    }
    // Runs frames of exactly one fixed step each.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) runtime.Frame(runtime.time().fixedDeltaTime);
    }
    void Seconds(float s) { Steps(static_cast<int>(s / runtime.time().fixedDeltaTime + 0.5f)); }

    engine::Runtime runtime;
    engine::PhysicsWorld* world = nullptr;
    engine::GameObject* ground = nullptr;
};

}  // namespace testing_support
