// A headless physics scene for tests: a runtime with a physics world and a large flat
// static ground whose top face is at y = 0. Header-only, so only tests that link the
// physics module pull it in.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"

namespace testing_support {

class FlatGround {
public:
    explicit FlatGround(float halfSize = 2000.f) {
        world = runtime.AddSystem<engine::PhysicsWorld>();
        ground = engine::GameObject::Create("Ground");
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<engine::BoxCollider>()->SetSize({halfSize * 2, 1, halfSize * 2});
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
