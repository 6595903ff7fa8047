/*
 * Checks how physics and the object hierarchy keep each other up to date, using small scenes on a
 * flat ground. Each test builds its own scene, places objects through their transforms, adds
 * colliders and usually a RigidBody, advances the world by steps or seconds, and reads the result
 * back from the transform, the body or a raycast. A collider without a body acts as static
 * geometry; adding a body makes the object move. Steps last 0.02 s, which the expected distances
 * rely on.
 */
#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "support/FlatGround.h"

using engine::BoxCollider;
using engine::GameObject;
using engine::RigidBody;
using engine::Vector3;
using testing_support::FlatGround;

TEST(PhysicsWorldTest, BodyFallsAndComesToRestOnTheGround) {
    FlatGround scene;
    GameObject* box = GameObject::Create("Box");
    box->transform().SetPosition({0, 3, 0});
    box->AddComponent<BoxCollider>();
    auto* rb = box->AddComponent<RigidBody>();
    rb->SetMass(10);
    // Free fall at 9.81 m/s² covers about 0.2 m in this time and reaches about 2 m/s, so both
    // limits below leave a wide margin.
    scene.Seconds(0.2f);
    EXPECT_LT(box->transform().position().y, 2.9f);
    EXPECT_LT(rb->velocity().y, -1.f);
    scene.Seconds(3);
    // The box rests with its centre half its height above the ground surface at y = 0, hence 0.5
    // for a box of the default size.
    EXPECT_NEAR(box->transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(glm::length(rb->velocity()), 0.f, 0.05f);
}

TEST(PhysicsWorldTest, GravityOffKeepsTheGivenVelocity) {
    FlatGround scene;
    GameObject* o = GameObject::Create("Walker");
    o->transform().SetPosition({0, 5, 0});
    o->AddComponent<engine::CapsuleCollider>();
    auto* rb = o->AddComponent<RigidBody>();
    rb->SetUseGravity(false);
    rb->SetVelocity({1.5f, 0, 0});
    scene.Seconds(1);
    EXPECT_NEAR(o->transform().position().x, 1.5f, 0.02f);
    // The height tolerance is far tighter than the one for x, since even a brief pull of gravity
    // would show up here.
    EXPECT_NEAR(o->transform().position().y, 5.f, 1e-4f);
}

// A position set by game code has to win over the pose the simulation holds. The next step starts
// from the new place and adds one step of motion: 100 + 2 * 0.02 = 100.04. If the old pose were
// written back instead, z would be near 0.24.
TEST(PhysicsWorldTest, TransformMovedByGameCodeMovesTheBodyAndKeepsItsVelocity) {
    FlatGround scene;
    GameObject* o = GameObject::Create("Bus");
    o->transform().SetPosition({0, 10, 0});
    o->AddComponent<BoxCollider>();
    auto* rb = o->AddComponent<RigidBody>();
    rb->SetUseGravity(false);
    rb->SetVelocity({0, 0, 2});
    scene.Steps(5);
    o->transform().SetPosition({100, 10, 100});
    scene.Steps(1);
    EXPECT_NEAR(o->transform().position().x, 100.f, 1e-3f);
    EXPECT_NEAR(o->transform().position().z, 100.04f, 1e-3f);
    EXPECT_NEAR(rb->velocity().z, 2.f, 1e-4f);
}

TEST(PhysicsWorldTest, KinematicBodyFollowsItsTransformAndPushesOthers) {
    FlatGround scene;
    GameObject* pusher = GameObject::Create("Pusher");
    pusher->transform().SetPosition({-2, 0.5f, 0});
    pusher->AddComponent<BoxCollider>();
    pusher->AddComponent<RigidBody>()->SetKinematic(true);
    GameObject* crate = GameObject::Create("Crate");
    crate->transform().SetPosition({0, 0.5f, 0});
    crate->AddComponent<BoxCollider>();
    crate->AddComponent<RigidBody>();
    scene.Steps(5);
    // The pusher moves in small steps because a single jump would put it inside the crate rather
    // than push it. Fifty moves of 0.04 m take it from x = -2 to 0. The gap between the facing
    // sides is 1 m, so contact starts about halfway.
    for (int i = 0; i < 50; ++i) {
        pusher->transform().Translate({0.04f, 0, 0});
        scene.Steps(1);
    }
    EXPECT_NEAR(pusher->transform().position().x, 0.f, 1e-4f);
    // The pusher's front face ends at x = 0.5, so a crate that was really pushed has its centre
    // well beyond that.
    EXPECT_GT(crate->transform().position().x, 0.5f);
}

TEST(PhysicsWorldTest, BodiesAddedAndRemovedAtRunTime) {
    FlatGround scene;
    GameObject* p = GameObject::Create("Passenger");
    p->transform().SetPosition({0, 1, 0});
    p->AddComponent<engine::CapsuleCollider>();
    scene.Steps(2);
    // The ground and the capsule are both in the world, yet the count is zero: static colliders
    // are not counted as bodies.
    EXPECT_EQ(scene.world->BodyCount(), 0u);
    auto* rb = p->AddComponent<RigidBody>();
    rb->SetUseGravity(false);
    rb->SetVelocity({0, 0, 1});
    scene.Seconds(1);
    EXPECT_EQ(scene.world->BodyCount(), 1u);
    EXPECT_NEAR(p->transform().position().z, 1.f, 0.03f);
    // Destroys only the component, not the object. The collider stays and must become static again
    // at the place the body had reached, which the raycast below confirms.
    GameObject::Destroy(rb);
    scene.Seconds(1);
    EXPECT_EQ(scene.world->BodyCount(), 0u);
    // Back to a static collider: it stays where it was left.
    EXPECT_NEAR(p->transform().position().z, 1.f, 0.03f);
    engine::RaycastHit hit;
    ASSERT_TRUE(scene.world->Raycast({0, 1, 5}, {0, 0, -1}, 10, hit));
    EXPECT_EQ(&hit.collider->gameObject(), p);
}

// The hit names the collider's own object, here the child, and not the parent that carries the
// body. No step runs before the first ray, so queries must already see colliders that have just
// been added.
TEST(PhysicsWorldTest, RaycastNamesTheChildColliderOfACompoundAndSkipsTriggers) {
    FlatGround scene;
    GameObject* bus = GameObject::Create("Bus");
    bus->transform().SetPosition({0, 2, 0});
    auto* rb = bus->AddComponent<RigidBody>();
    rb->SetUseGravity(false);
    GameObject* front = GameObject::Create("Front", &bus->transform());
    front->transform().SetLocalPosition({0, 0, 3});
    front->AddComponent<BoxCollider>();
    GameObject* zone = GameObject::Create("Zone");
    zone->transform().SetPosition({0, 2, 8});
    zone->AddComponent<BoxCollider>()->SetTrigger(true);
    engine::RaycastHit hit;
    ASSERT_TRUE(scene.world->Raycast({0, 2, 20}, {0, 0, -1}, 30, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Front");
    // The front box is centred at z = 3 with its near face at 3.5, so a ray from z = 20 travels
    // 16.5. The trigger at z = 8 is closer but is passed over unless the last argument asks for
    // triggers.
    EXPECT_NEAR(hit.distance, 16.5f, 0.05f);
    ASSERT_TRUE(scene.world->Raycast({0, 2, 20}, {0, 0, -1}, 30, hit, true));
    EXPECT_EQ(hit.collider->gameObject().name(), "Zone");
    ASSERT_TRUE(scene.world->Raycast({50, 10, 0}, {0, -1, 0}, 30, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Ground");
    EXPECT_NEAR(hit.point.y, 0.f, 1e-3f);
    EXPECT_FALSE(scene.world->Raycast({50, 10, 0}, {0, 1, 0}, 30, hit));
    // A zero direction cannot be normalised; it counts as a miss.
    EXPECT_FALSE(scene.world->Raycast({50, 10, 0}, {0, 0, 0}, 30, hit));
}

TEST(PhysicsWorldTest, MeshColliderFromTrianglesDropsBadIndices) {
    FlatGround scene;
    GameObject* road = GameObject::Create("Road");
    road->transform().SetPosition({0, 1, 0});
    auto* mesh = road->AddComponent<engine::MeshCollider>();
    // With four vertices the index 9 is out of range, so the third triangle is dropped and the
    // first two still form the square. Both are wound so that their normals point up, towards the
    // ray.
    mesh->SetMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2, 0, 9, 1});
    engine::RaycastHit hit;
    ASSERT_TRUE(scene.world->Raycast({0, 5, 0}, {0, -1, 0}, 10, hit));
    EXPECT_EQ(hit.collider, mesh);
    // The road lies 1 m above the ground, so a height of 1 proves that the mesh was hit and not
    // the ground under it.
    EXPECT_NEAR(hit.point.y, 1.f, 1e-3f);
}

TEST(PhysicsWorldTest, IgnoredLayersPassThrough) {
    FlatGround scene;
    scene.world->IgnoreLayerCollision(0, 5);
    // The pair is set as (0, 5) and asked as (5, 0): the rule holds in either order.
    EXPECT_TRUE(scene.world->IsLayerCollisionIgnored(5, 0));
    GameObject* ghost = GameObject::Create("Ghost");
    ghost->SetLayer(5);
    ghost->transform().SetPosition({0, 2, 0});
    ghost->AddComponent<engine::SphereCollider>();
    ghost->AddComponent<RigidBody>();
    scene.Seconds(1.5f);
    // The ghost can only get below the ground surface at y = 0 by falling through it; with
    // collisions on it would come to rest above.
    EXPECT_LT(ghost->transform().position().y, -1.f);
}
