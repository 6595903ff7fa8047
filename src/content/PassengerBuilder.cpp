/*
 * Builds walking people out of simple meshes and registers one factory per look under the look's
 * name. A factory call makes the figure, gives it a two-state animation driven by the "walk" flag,
 * then adds the body, the trigger sphere and the game components. The names that come back are the
 * keys to the registered factories, so the two must stay the same.
 */
#include "content/PassengerBuilder.h"

#include "content/SceneKit.h"
#include "engine/anim/Animator.h"
#include "engine/core/Resources.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "game/route/SeatReserved.h"
#include "game/route/lookAt.h"
#include "game/route/passengerMoveAndSite.h"

namespace content {

namespace {
// One passenger's appearance; `height` is in metres and scales the lengths of the torso, head and
// legs, while widths stay fixed.
struct Look {
    std::string name;
    bool female;
    Color shirt, trousers, skin;
    float height;
};

GameObject* BuildPassenger(const Look& look) {
    GameObject* p = GameObject::Create(look.name);
    const float h = look.height;
    auto shirt = SharedMaterial("Shirt" + look.name, look.shirt);
    auto legs = SharedMaterial("Trousers" + look.name, look.trousers);
    auto skin = SharedMaterial("Skin" + look.name, look.skin);
    // The object's origin is at hip height, where spawn points put it.
    AddMesh(&p->transform(), "Torso", engine::Mesh::Capsule(0.22f, 0.75f * h, 10, 4), shirt,
            {0, 0.32f * h, 0});
    AddMesh(&p->transform(), "Head", engine::Mesh::Sphere(0.13f * h, 10, 8), skin, {0, 0.78f * h, 0});
    // The hips are empty pivots: the walk turns them, and each leg hangs from its own, so it
    // swings from the top and not about its middle.
    GameObject* hipL = GameObject::Create("HipL", &p->transform());
    GameObject* hipR = GameObject::Create("HipR", &p->transform());
    hipL->transform().SetLocalPosition({-0.1f, 0, 0});
    hipR->transform().SetLocalPosition({0.1f, 0, 0});
    if (look.female)
        AddMesh(&p->transform(), "Skirt", engine::Mesh::Cylinder(0.25f, 0.3f, 10), legs, {0, -0.05f, 0});
    // The centre is half a leg below the hip, which puts the leg's top at the pivot. At 1.8 m tall
    // the leg is 0.9 m long and centred 0.45 m down.
    AddBox(&hipL->transform(), "LegL", {0.12f, 0.5f * h, 0.14f}, legs, {0, -0.25f * h, 0});
    AddBox(&hipR->transform(), "LegR", {0.12f, 0.5f * h, 0.14f}, legs, {0, -0.25f * h, 0});

    auto* anim = p->AddComponent<engine::Animator>();
    anim->AddState("Idle");
    auto& walk = anim->AddState("Walk");
    walk.loop = true;
    walk.length = 0.8f;
    // The first and last keys are equal, so the loop closes without a jump. The other hip has the
    // opposite signs, which keeps the legs half a cycle apart.
    walk.Rotation(hipL, {{0, {28, 0, 0}}, {0.4f, {-28, 0, 0}}, {0.8f, {28, 0, 0}}}, engine::Ease::EaseInOut);
    walk.Rotation(hipR, {{0, {-28, 0, 0}}, {0.4f, {28, 0, 0}}, {0.8f, {-28, 0, 0}}}, engine::Ease::EaseInOut);
    anim->SetDefaultState("Idle");
    anim->AddRule("walk", true, "Walk");

    auto* body = p->AddComponent<engine::RigidBody>();
    body->SetMass(70);
    body->SetUseGravity(false);  // walkers move by velocity alone, at their path's height
    // Contacts can't tip the figure over.
    body->SetFreezeRotation(true);
    auto* sense = p->AddComponent<engine::SphereCollider>();
    sense->SetRadius(6.f);
    // As a trigger the 6 m sphere only detects what enters it; a solid one would push things away.
    sense->SetTrigger(true);

    p->AddComponent<game::passengerMoveAndSite>()->isFeMale = look.female;
    p->AddComponent<game::SeatReserved>();
    p->AddComponent<game::lookAt>();
    return p;
}
}  // namespace

std::vector<std::string> RegisterPassengerTemplates() {
    const std::vector<Look> looks = {
        {"PassengerMan", false, {0.2f, 0.35f, 0.7f}, {0.2f, 0.2f, 0.25f}, {0.85f, 0.65f, 0.5f}, 1.8f},
        {"PassengerWoman", true, {0.8f, 0.25f, 0.35f}, {0.35f, 0.2f, 0.45f}, {0.7f, 0.5f, 0.38f}, 1.65f},
        {"PassengerStudent", false, {0.95f, 0.75f, 0.2f}, {0.3f, 0.3f, 0.6f}, {0.55f, 0.4f, 0.3f}, 1.6f},
        {"PassengerElder", true, {0.3f, 0.6f, 0.45f}, {0.5f, 0.45f, 0.4f}, {0.8f, 0.62f, 0.5f}, 1.55f},
    };
    std::vector<std::string> names;
    for (const Look& look : looks) {
        // The look is captured by value because `looks` is gone once this function returns, while
        // the factory is called later.
        engine::Resources::Register(look.name, [look] { return BuildPassenger(look); });
        names.push_back(look.name);
    }
    return names;
}

}  // namespace content
