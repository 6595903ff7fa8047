// Frames are drawn between physics steps: at 50 steps a second and 60 frames, a body at
// constant speed is drawn further on in every frame, while logic keeps the step pose.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace {
// Added after the physics world: sees each body where the renderer draws it.
class DrawnPositions : public engine::RuntimeSystem {
public:
    engine::RigidBody* body = nullptr;
    std::vector<float> z;
    void Render() override {
        if (body) z.push_back(body->transform().position().z);
    }
};
}  // namespace

TEST(SmoothMotion, ABodyAtConstantSpeedIsDrawnFurtherOnEveryFrameAndLogicKeepsTheStepPose) {
    engine::Runtime runtime;
    auto* world = runtime.AddSystem<engine::PhysicsWorld>();
    world->SetGravity({0, 0, 0});
    auto* drawn = runtime.AddSystem<DrawnPositions>();
    engine::GameObject* o = engine::GameObject::Create("Mover");
    o->AddComponent<engine::BoxCollider>();
    auto* body = o->AddComponent<engine::RigidBody>();
    body->SetUseGravity(false);
    runtime.Frame(1.f / 60.f);
    const float speed = 6.f;  // 0.1 m a frame, 0.12 m a step
    body->SetVelocity({0, 0, speed});
    runtime.Frame(1.f / 60.f);
    drawn->body = body;

    std::vector<float> logic;
    for (int i = 0; i < 60; ++i) {
        runtime.Frame(1.f / 60.f);
        logic.push_back(o->transform().position().z);  // after the frame: the step pose again
        // What follows the body (the driving camera) is given the pose the frame drew.
        engine::Vector3 p;
        engine::Quaternion q;
        world->DrawnPose(*body, p, q);
        ASSERT_FALSE(drawn->z.empty());
        EXPECT_NEAR(p.z, drawn->z.back(), 1e-4f);
    }
    ASSERT_EQ(drawn->z.size(), 60u);
    int repeats = 0;
    for (size_t i = 1; i < 60; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(drawn->z[i] - drawn->z[i - 1], speed / 60.f, 0.01f);  // every frame, evenly
        if (logic[i] == logic[i - 1]) ++repeats;
        EXPECT_LE(std::abs(drawn->z[i] - logic[i]), speed * 0.02f + 1e-4f);  // at most a step behind
    }
    EXPECT_GE(repeats, 9);  // one frame in six has no step: the step pose stands still there
}
