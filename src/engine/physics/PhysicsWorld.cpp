#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsEntries.h"
#include "engine/physics/RigidBody.h"

namespace engine {

namespace {

// Broadphase groups: static geometry never pairs with static geometry or static triggers, and
// a trigger moving with a body pairs with a static solid only when a component of one of the
// two hears such pairs (Component::HearsStaticTriggerPairs).
constexpr int kGroupStatic = 1;  // static solid, nobody on it hears moving triggers
constexpr int kGroupBody = 2;
constexpr int kGroupStaticTrigger = 4;
constexpr int kGroupMovingTrigger = 8;   // moving trigger whose object hears static solids
constexpr int kGroupStaticHearing = 16;  // static solid whose object hears moving triggers
constexpr int kGroupQuietTrigger = 32;   // moving trigger whose object does not
// A body without solid colliders (its placeholder sphere) touches nothing and names no collider
// in a contact, so it pairs with nothing; only the world's own rays still meet it.
constexpr int kGroupHollowBody = 64;
constexpr int kGroupRay = 128;
constexpr int kMaskHollowBody = kGroupRay;
constexpr int kMaskAll = kGroupStatic | kGroupBody | kGroupStaticTrigger | kGroupMovingTrigger |
                         kGroupStaticHearing | kGroupQuietTrigger;
constexpr int kMaskStatic = kGroupBody | kGroupMovingTrigger;
constexpr int kMaskStaticHearing = kGroupBody | kGroupMovingTrigger | kGroupQuietTrigger;
constexpr int kMaskBody = kMaskAll;
constexpr int kMaskStaticTrigger = kGroupBody | kGroupMovingTrigger | kGroupQuietTrigger;
constexpr int kMaskMovingTrigger = kMaskAll;
constexpr int kMaskQuietTrigger = kMaskAll & ~kGroupStatic;
constexpr int kLayers = 32;

bool SamePose(const Vector3& p0, const Quaternion& q0, const Vector3& p1, const Quaternion& q1) {
    return glm::length(p0 - p1) < 1e-4f && std::abs(glm::dot(q0, q1)) > 1.f - 1e-7f;
}

// A body moving under physics and still where its last step left it is drawn between steps.
bool DrawnBetweenSteps(const PhysicsBodyEntry& b) {
    const Transform& t = b.body->transform();
    return b.inWorld && b.rb && !b.body->isKinematic() &&
           SamePose(t.position(), t.rotation(), b.lastPos, b.lastRot);
}

// World pose of a collider's shape: the object's pose moved by the scaled centre offset.
void ShapePose(const Collider& c, Vector3& pos, Quaternion& rot) {
    const Transform& t = c.transform();
    rot = t.rotation();
    pos = t.position() + rot * (c.center() * t.lossyScale());
}

btTransform MakeTransform(const Vector3& p, const Quaternion& q) {
    return btTransform(ToBt(q), ToBt(p));
}

std::unique_ptr<btCollisionShape> BuildShape(const Collider::ShapeDesc& d, const Vector3& lossyScale,
                                             bool forBody, std::unique_ptr<btTriangleMesh>& meshOut) {
    const Vector3 s = glm::abs(lossyScale);
    constexpr float kMin = 1e-3f;
    switch (d.kind) {
        case Collider::ShapeDesc::Kind::Box: {
            Vector3 half = glm::max(d.size * s * 0.5f, Vector3(kMin));
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            const float minHalf = std::min({half.x, half.y, half.z});
            box->setMargin(std::min(0.04f, minHalf * 0.2f));
            return box;
        }
        case Collider::ShapeDesc::Kind::Sphere:
            return std::make_unique<btSphereShape>(std::max(kMin, d.radius * std::max({s.x, s.y, s.z})));
        case Collider::ShapeDesc::Kind::Capsule: {
            const int axis = d.direction >= 0 && d.direction <= 2 ? d.direction : 1;
            const float along = s[axis];
            const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            const float r = std::max(kMin, d.radius * across);
            const float cyl = std::max(0.f, d.height * along - 2 * r);
            if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cyl);
            if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cyl);
            return std::make_unique<btCapsuleShape>(r, cyl);
        }
        case Collider::ShapeDesc::Kind::Mesh: {
            if (!d.vertices || !d.indices) return nullptr;
            const auto& v = *d.vertices;
            const auto& idx = *d.indices;
            if (forBody) {
                if (v.empty()) return nullptr;
                auto hull = std::make_unique<btConvexHullShape>();
                for (const Vector3& p : v) hull->addPoint(ToBt(p * s), false);
                hull->recalcLocalAabb();
                return hull;
            }
            auto mesh = std::make_unique<btTriangleMesh>(true, false);
            for (size_t i = 0; i + 2 < idx.size(); i += 3) {
                const uint32_t a = idx[i], b = idx[i + 1], c = idx[i + 2];
                if (a >= v.size() || b >= v.size() || c >= v.size()) continue;
                // No welding of shared corners: Bullet searches every vertex so far for each one,
                // which makes a long road's collider cost seconds to build.
                mesh->addTriangle(ToBt(v[a] * s), ToBt(v[b] * s), ToBt(v[c] * s), false);
            }
            if (mesh->getNumTriangles() == 0) return nullptr;
            auto shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true, true);
            meshOut = std::move(mesh);
            return shape;
        }
    }
    return nullptr;
}

// Whether a component of the object hears pairs of a moving trigger and a static solid.
bool HearsStaticPairs(const GameObject& o) {
    for (const auto& c : o.components())
        if (!c->destroyPending() && c->HearsStaticTriggerPairs()) return true;
    return false;
}

// The broadphase group and mask of a standalone collider (static solid or trigger).
std::pair<int, int> GroupOf(const Collider& c, bool moving) {
    const bool hears = HearsStaticPairs(c.gameObject());
    if (c.isTrigger()) {
        if (!moving) return {kGroupStaticTrigger, kMaskStaticTrigger};
        return hears ? std::pair{kGroupMovingTrigger, kMaskMovingTrigger}
                     : std::pair{kGroupQuietTrigger, kMaskQuietTrigger};
    }
    return hears ? std::pair{kGroupStaticHearing, kMaskStaticHearing} : std::pair{kGroupStatic, kMaskStatic};
}

const PhysicsTag* TagOf(const btCollisionObject* o) {
    return o ? PhysicsTag::Of(o->getUserPointer()) : nullptr;
}

// Refuses pairs of one body with itself (a bus and its own corner triggers) and pairs of
// layers told to ignore each other.
struct PairFilter : btOverlapFilterCallback {
    const std::array<uint32_t, kLayers>* ignore = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        const PhysicsTag* a = TagOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const PhysicsTag* b = TagOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        if (!a || !b) return true;
        if (a->body && a->body == b->body) return false;
        if (a->layer >= 0 && a->layer < kLayers && b->layer >= 0 && b->layer < kLayers &&
            ((*ignore)[static_cast<size_t>(a->layer)] >> b->layer) & 1u)
            return false;
        return true;
    }
};

struct PairKey {
    uint64_t a = 0, b = 0;
    bool operator<(const PairKey& o) const { return a != o.a ? a < o.a : b < o.b; }
    bool operator==(const PairKey& o) const = default;
};

uint64_t Pack(ObjectId id) {
    return (static_cast<uint64_t>(id.index) << 32) | id.generation;
}

struct PairInfo {
    Ref<Collider> a, b;
    uint32_t regA = 0, regB = 0;
    const btCollisionObject* objA = nullptr;
    const btCollisionObject* objB = nullptr;
};

// One overlapping pair of colliders, at least one of them a trigger; kept sorted by key.
struct Overlap {
    PairKey key;
    PairInfo info;
    bool operator<(const Overlap& o) const { return key < o.key; }
};

enum class TriggerEvent { Enter, Stay, Exit };

struct TriggerDelivery {
    TriggerEvent kind;
    PairInfo info;
};

}  // namespace

// Bullet's default pools hold 4096 manifolds and 4096 pair algorithms, every page written up
// front (about 4 MiB); a scene here keeps a few hundred pairs, and past the pool Bullet takes
// from the heap, so smaller pools change nothing but the memory held.
static btDefaultCollisionConstructionInfo CollisionPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return info;
}

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config{CollisionPools()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;
    std::array<uint32_t, kLayers> ignore{};

    std::vector<std::unique_ptr<PhysicsColliderEntry>> colliders;
    std::vector<std::unique_ptr<PhysicsBodyEntry>> bodies;
    std::vector<Ref<Collider>> pending;                        // colliders whose place must be worked out
    std::vector<std::unique_ptr<btCollisionShape>> graveyard;  // shapes a compound may still name
    std::vector<std::unique_ptr<btTriangleMesh>> meshGraveyard;
    std::vector<Overlap> pairs;  // the last step's overlaps, sorted
    // Scratch of the trigger pass, kept between steps so a steady world allocates nothing.
    std::vector<Overlap> current;
    std::vector<Overlap> found;                       // this step's overlaps before the sort
    std::vector<std::pair<PairKey, uint32_t>> order;  // their keys, sorted, and places in `found`
    std::vector<PairKey> lastKeys;                    // the keys `order` was sorted from, unsorted
    std::vector<std::pair<const btCollisionObject*, const btCollisionObject*>> resting;
    std::vector<std::pair<Collider*, Collider*>> hits;
    std::vector<TriggerDelivery> events;
    btManifoldArray manifolds;
    std::vector<btCollisionObject*> woken;  // static triggers awake for this step only
    bool dirty = false;
    bool unloading = false;
    uint32_t nextRegistration = 1;
    uint64_t steps = 0;
    PhysicsWorld* self = nullptr;
    double sinceStep = 0;  // scaled time not yet stepped, as the frame loop's accumulator
    float fixedDelta = 0.02f;

    void Unplace(PhysicsColliderEntry& e);
    static void Deliver(Collider& self, Collider& other, TriggerEvent kind);
    static bool Registered(const Collider* c, uint32_t registration);
    PhysicsBodyEntry* FindOwner(const Collider& c);
    void ApplyBodySettings(PhysicsBodyEntry& b, const btVector3& inertia);
    void RebuildBody(PhysicsBodyEntry& b);
    void CreateStandalone(PhysicsColliderEntry& e);
    void Place(PhysicsColliderEntry& e);
    void Regroup(PhysicsColliderEntry& e);
    // FixedStep's steps.
    void FollowMovedColliders();
    void FollowMovedBodies();
    void WritePosesBack();
    void FindOverlaps();
    void SortOverlaps();
    void ListTriggerEvents();
    void DeliverTriggerEvents();

    Impl() {
        filter.ignore = &ignore;
        world.getPairCache()->setOverlapFilterCallback(&filter);
        world.setForceUpdateAllAabbs(false);
        world.setGravity(btVector3(0, -9.81f, 0));
    }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
    impl_->self = this;
}

PhysicsWorld::~PhysicsWorld() {
    Impl& m = *impl_;
    for (auto& b : m.bodies) {
        for (auto& a : b->actions) m.world.removeAction(a.action);
        if (b->inWorld) m.world.removeRigidBody(b->rb.get());
        b->body->world_ = nullptr;
        b->body->entry_ = nullptr;
    }
    for (auto& c : m.colliders) {
        if (c->object) m.world.removeCollisionObject(c->object.get());
        c->collider->world_ = nullptr;
        c->collider->entry_ = nullptr;
    }
}

void PhysicsWorld::BeforeSceneUnload() {
    impl_->unloading = true;
}
void PhysicsWorld::AfterSceneLoad() {
    impl_->unloading = false;
}

Vector3 PhysicsWorld::gravity() const {
    return FromBt(impl_->world.getGravity());
}

void PhysicsWorld::SetGravity(const Vector3& g) {
    impl_->world.setGravity(ToBt(g));
    for (auto& b : impl_->bodies)
        if (b->rb && b->body->useGravity() && !b->body->isKinematic()) b->rb->setGravity(ToBt(g));
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignoreIt) {
    if (a < 0 || a >= kLayers || b < 0 || b >= kLayers) return;
    auto& m = impl_->ignore;
    const auto ua = static_cast<size_t>(a), ub = static_cast<size_t>(b);
    if (ignoreIt) {
        m[ua] |= 1u << b;
        m[ub] |= 1u << a;
    } else {
        m[ua] &= ~(1u << b);
        m[ub] &= ~(1u << a);
    }
}

bool PhysicsWorld::IsLayerCollisionIgnored(int a, int b) const {
    if (a < 0 || a >= kLayers || b < 0 || b >= kLayers) return false;
    return (impl_->ignore[static_cast<size_t>(a)] >> b) & 1u;
}

size_t PhysicsWorld::ColliderCount() const {
    return impl_->colliders.size();
}
size_t PhysicsWorld::BodyCount() const {
    return impl_->bodies.size();
}
size_t PhysicsWorld::TriggerPairCount() const {
    return impl_->pairs.size();
}
uint64_t PhysicsWorld::StepCount() const {
    return impl_->steps;
}
btDiscreteDynamicsWorld* PhysicsWorld::NativeWorld() {
    return &impl_->world;
}

// ---- registration ------------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider& c) {
    if (c.entry_) return;
    Impl& m = *impl_;
    auto e = std::make_unique<PhysicsColliderEntry>();
    e->collider = &c;
    e->index = m.colliders.size();
    e->registration = m.nextRegistration++;
    e->shapeTag.collider = &c;
    c.entry_ = e.get();
    c.world_ = this;
    m.colliders.push_back(std::move(e));
    m.pending.emplace_back(&c);
    m.dirty = true;
}

// Takes a collider out of Bullet (its standalone object or its place in a compound) without
// forgetting it.
void PhysicsWorld::Impl::Unplace(PhysicsColliderEntry& e) {
    Impl& m = *this;
    if (e.object) {
        m.world.removeCollisionObject(e.object.get());
        e.object.reset();
    }
    if (e.owner && !e.standalone) {
        auto& list = e.owner->members;
        list.erase(std::remove(list.begin(), list.end(), &e), list.end());
        e.owner->shapeDirty = true;
        m.dirty = true;
    }
    if (e.shape) {
        m.graveyard.push_back(std::move(e.shape));
        if (e.mesh) m.meshGraveyard.push_back(std::move(e.mesh));
    }
    e.owner = nullptr;
    e.placed = false;
    e.standalone = false;
}

void PhysicsWorld::Impl::Deliver(Collider& self, Collider& other, TriggerEvent kind) {
    const uint8_t hook = kind == TriggerEvent::Enter  ? Component::kTriggerEnter
                         : kind == TriggerEvent::Stay ? Component::kTriggerStay
                                                      : Component::kTriggerExit;
    const auto& comps = self.gameObject().components();
    for (size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        if ((c->missingTriggerHooks() & hook) || !c->isActiveAndEnabled()) continue;
        switch (kind) {
            case TriggerEvent::Enter:
                c->OnTriggerEnter(other);
                break;
            case TriggerEvent::Stay:
                c->OnTriggerStay(other);
                break;
            case TriggerEvent::Exit:
                c->OnTriggerExit(other);
                break;
        }
    }
}

bool PhysicsWorld::Impl::Registered(const Collider* c, uint32_t registration) {
    return c && c->entry_ && c->entry_->registration == registration;
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    PhysicsColliderEntry* e = c.entry_;
    if (!e || c.world_ != this) return;
    Impl& m = *impl_;
    m.Unplace(*e);
    // Its overlaps end now; the exits go out once the world no longer knows the collider.
    std::vector<std::pair<Ref<Collider>, uint32_t>> others;
    const ObjectId id = c.Id();
    std::erase_if(m.pairs, [&](const Overlap& o) {
        const PairInfo& p = o.info;
        if (p.a.Id() != id && p.b.Id() != id) return false;
        if (p.a.Id() == id)
            others.emplace_back(p.b, p.regB);
        else
            others.emplace_back(p.a, p.regA);
        return true;
    });
    const size_t slot = e->index;
    if (slot + 1 != m.colliders.size()) {
        std::swap(m.colliders[slot], m.colliders.back());
        m.colliders[slot]->index = slot;
    }
    m.colliders.pop_back();
    c.entry_ = nullptr;
    c.world_ = nullptr;
    if (m.unloading) return;
    for (auto& [ref, reg] : others) {
        Collider* o = ref.Get();
        if (!Impl::Registered(o, reg)) continue;
        Impl::Deliver(*o, c, TriggerEvent::Exit);
        Impl::Deliver(c, *o, TriggerEvent::Exit);
    }
}

void PhysicsWorld::AddBody(RigidBody& b) {
    if (b.entry_) return;
    Impl& m = *impl_;
    auto e = std::make_unique<PhysicsBodyEntry>();
    e->body = &b;
    e->index = m.bodies.size();
    e->registration = m.nextRegistration++;
    e->tag.kind = PhysicsTag::Kind::Body;
    e->tag.body = &b;
    b.entry_ = e.get();
    b.world_ = this;
    m.bodies.push_back(std::move(e));
    m.dirty = true;
}

void PhysicsWorld::RemoveBody(RigidBody& b) {
    PhysicsBodyEntry* e = b.entry_;
    if (!e || b.world_ != this) return;
    Impl& m = *impl_;
    // Actions first: a vehicle must never run on a body that is gone.
    auto actions = std::move(e->actions);
    e->actions.clear();
    for (auto& a : actions) m.world.removeAction(a.action);
    if (e->rb) {
        b.velocity_ = FromBt(e->rb->getLinearVelocity());
        b.angularVelocity_ = FromBt(e->rb->getAngularVelocity());
    }
    if (e->inWorld) m.world.removeRigidBody(e->rb.get());
    // Its colliders find their new place (static, or another body) at the next step.
    for (auto& c : m.colliders) {
        if (c->owner != e) continue;
        m.Unplace(*c);
        m.pending.emplace_back(c->collider);
    }
    const size_t slot = e->index;
    std::unique_ptr<PhysicsBodyEntry> doomed = std::move(m.bodies[slot]);
    if (slot + 1 != m.bodies.size()) {
        m.bodies[slot] = std::move(m.bodies.back());
        m.bodies[slot]->index = slot;
    }
    m.bodies.pop_back();
    b.entry_ = nullptr;
    b.world_ = nullptr;
    m.dirty = true;
    for (auto& a : actions)
        if (a.onDetached) a.onDetached();
}

void PhysicsWorld::MarkBodyDirty(RigidBody& b) {
    if (!b.entry_ || b.world_ != this) return;
    b.entry_->shapeDirty = true;
    impl_->dirty = true;
}

RigidBody* PhysicsWorld::OwnerOf(const Collider& c) {
    if (!c.entry_) return nullptr;
    EnsureStructure();
    return c.entry_ && c.entry_->owner ? c.entry_->owner->body : nullptr;
}

void PhysicsWorld::AttachAction(RigidBody& body, btActionInterface* action,
                                std::function<void()> onDetached) {
    if (!action || body.world_ != this || !body.NativeBody()) return;
    impl_->world.addAction(action);
    body.entry_->actions.push_back({action, std::move(onDetached)});
}

void PhysicsWorld::DetachAction(btActionInterface* action) {
    for (auto& b : impl_->bodies) {
        auto& list = b->actions;
        auto it =
            std::find_if(list.begin(), list.end(), [action](const auto& a) { return a.action == action; });
        if (it != list.end()) {
            impl_->world.removeAction(action);
            list.erase(it);
            return;
        }
    }
}

// ---- structure ---------------------------------------------------------------------------

PhysicsBodyEntry* PhysicsWorld::Impl::FindOwner(const Collider& c) {
    PhysicsWorld& world = *self;
    for (const Transform* t = &c.transform(); t; t = t->parent()) {
        for (RigidBody* rb : t->gameObject().GetComponents<RigidBody>())
            if (rb->entry_ && rb->world_ == &world) return rb->entry_;
    }
    return nullptr;
}

void PhysicsWorld::Impl::ApplyBodySettings(PhysicsBodyEntry& b, const btVector3& inertia) {
    Impl& m = *this;
    RigidBody& c = *b.body;
    btRigidBody& rb = *b.rb;
    int flags = rb.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (c.isKinematic()) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (b.members.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    rb.setCollisionFlags(flags);
    if (c.isKinematic()) {
        rb.setMassProps(0, btVector3(0, 0, 0));
        rb.setActivationState(DISABLE_DEACTIVATION);
    } else {
        rb.setMassProps(std::max(c.mass(), 1e-4f), inertia);
        if (rb.getActivationState() == DISABLE_DEACTIVATION) rb.forceActivationState(ACTIVE_TAG);
        rb.activate(true);
    }
    rb.updateInertiaTensor();
    int rbFlags = rb.getFlags();
    if (c.useGravity() && !c.isKinematic()) {
        rb.setFlags(rbFlags & ~BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(m.world.getGravity());
    } else {
        rb.setFlags(rbFlags | BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(btVector3(0, 0, 0));
    }
    rb.setAngularFactor(c.freezeRotation() ? 0.f : 1.f);
    rb.setDamping(std::clamp(c.drag(), 0.f, 0.99f), std::clamp(c.angularDrag(), 0.f, 0.99f));
}

void PhysicsWorld::Impl::RebuildBody(PhysicsBodyEntry& b) {
    Impl& m = *this;
    RigidBody& c = *b.body;
    if (b.inWorld) {
        m.world.removeRigidBody(b.rb.get());
        b.inWorld = false;
    }
    const Transform& t = c.transform();
    const Vector3 bodyPos = t.position();
    const Quaternion bodyRot = t.rotation();
    const Quaternion inv = glm::inverse(bodyRot);
    auto compound = std::make_unique<btCompoundShape>();
    for (PhysicsColliderEntry* e : b.members) {
        Vector3 p;
        Quaternion q;
        ShapePose(*e->collider, p, q);
        const Vector3 rel = inv * (p - bodyPos) - c.centerOfMass();
        compound->addChildShape(MakeTransform(rel, inv * q), e->shape.get());
    }
    if (!b.placeholder) b.placeholder = std::make_unique<btSphereShape>(0.05f);
    btCollisionShape* shape =
        b.members.empty() ? static_cast<btCollisionShape*>(b.placeholder.get()) : compound.get();
    const float mass = std::max(c.mass(), 1e-4f);
    btVector3 inertia(0, 0, 0);
    shape->calculateLocalInertia(mass, inertia);
    const btTransform pose = MakeTransform(bodyPos + bodyRot * c.centerOfMass(), bodyRot);
    if (!b.rb) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_friction = 0.6f;
        b.rb = std::make_unique<btRigidBody>(info);
        b.rb->setUserPointer(&b.tag);
        b.rb->setWorldTransform(pose);
        b.rb->setInterpolationWorldTransform(pose);
        b.rb->setLinearVelocity(ToBt(c.velocity_));
        b.rb->setAngularVelocity(ToBt(c.angularVelocity_));
    } else {
        b.rb->setCollisionShape(shape);
    }
    b.tag.layer = c.gameObject().layer();
    ApplyBodySettings(b, inertia);
    b.compound = std::move(compound);  // the old one goes now that nothing names it
    if (b.members.empty())
        m.world.addRigidBody(b.rb.get(), kGroupHollowBody, kMaskHollowBody);
    else
        m.world.addRigidBody(b.rb.get(), kGroupBody, kMaskBody);
    if (!c.useGravity() || c.isKinematic()) b.rb->setGravity(btVector3(0, 0, 0));
    b.inWorld = true;
    b.shapeDirty = false;
    b.lastPos = bodyPos;
    b.lastRot = bodyRot;
    b.prevPos = bodyPos;
    b.prevRot = bodyRot;
}

void PhysicsWorld::Impl::CreateStandalone(PhysicsColliderEntry& e) {
    Impl& m = *this;
    const bool trigger = e.collider->isTrigger();
    const bool moving = e.owner != nullptr;
    e.tag.kind = trigger ? PhysicsTag::Kind::Trigger : PhysicsTag::Kind::StaticCollider;
    e.tag.collider = e.collider;
    e.tag.body = moving ? e.owner->body : nullptr;
    e.tag.layer = e.collider->gameObject().layer();
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(e.shape.get());
    obj->setUserPointer(&e.tag);
    int flags = 0;
    if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    flags |= moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    obj->setCollisionFlags(flags);
    Vector3 p;
    Quaternion q;
    ShapePose(*e.collider, p, q);
    obj->setWorldTransform(MakeTransform(p, q));
    e.lastPos = p;
    e.lastRot = q;
    std::tie(e.group, e.mask) = GroupOf(*e.collider, moving);
    e.listenVersion = e.collider->gameObject().componentsVersion();
    m.world.addCollisionObject(obj.get(), e.group, e.mask);
    obj->setActivationState(moving ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    m.world.updateSingleAabb(obj.get());
    e.object = std::move(obj);
}

// A component joined or left the collider's object: when that changes who hears static pairs,
// the object goes back into the broadphase under its new group (its pairs are found again).
void PhysicsWorld::Impl::Regroup(PhysicsColliderEntry& e) {
    e.listenVersion = e.collider->gameObject().componentsVersion();
    const auto [group, mask] = GroupOf(*e.collider, e.owner != nullptr);
    if (group == e.group && mask == e.mask) return;
    e.group = group;
    e.mask = mask;
    btCollisionObject* obj = e.object.get();
    const int activation = obj->getActivationState();
    world.removeCollisionObject(obj);
    world.addCollisionObject(obj, group, mask);
    obj->forceActivationState(activation);
    world.updateSingleAabb(obj);
}

void PhysicsWorld::Impl::Place(PhysicsColliderEntry& e) {
    PhysicsBodyEntry* owner = FindOwner(*e.collider);
    const bool standalone = e.collider->isTrigger() || !owner;
    if (e.placed && e.owner == owner && e.standalone == standalone) return;
    Unplace(e);
    e.shape = BuildShape(e.collider->Shape(), e.collider->transform().lossyScale(), !standalone, e.mesh);
    e.owner = owner;
    e.placed = true;
    e.standalone = standalone;
    if (!e.shape) return;  // nothing to collide with (an empty mesh)
    e.shape->setUserPointer(&e.shapeTag);
    if (standalone) {
        CreateStandalone(e);
    } else {
        owner->members.push_back(&e);
        owner->shapeDirty = true;
    }
}

void PhysicsWorld::EnsureStructure() {
    Impl& m = *impl_;
    if (!m.dirty) return;
    m.dirty = false;
    std::vector<Ref<Collider>> todo;
    todo.swap(m.pending);
    for (auto& b : m.bodies) {
        if (!b->newlyAdded) continue;
        b->newlyAdded = false;
        b->shapeDirty = true;
        for (Collider* c : b->body->gameObject().GetComponentsInChildren<Collider>()) todo.emplace_back(c);
    }
    for (const auto& ref : todo) {
        Collider* c = ref.Get();
        if (c && c->entry_ && c->world_ == this) m.Place(*c->entry_);
    }
    for (auto& b : m.bodies)
        if (b->shapeDirty) m.RebuildBody(*b);
    m.graveyard.clear();
    m.meshGraveyard.clear();
}

// ---- the step ----------------------------------------------------------------------------

namespace {

// The collider a contact point names on one side: a compound's child by the point's index,
// else the shape's or the object's own.
Collider* ColliderAt(const btCollisionObject* o, int index) {
    const btCollisionShape* shape = o->getCollisionShape();
    if (shape->isCompound()) {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        if (index < 0 || index >= compound->getNumChildShapes()) return nullptr;
        const PhysicsTag* t = PhysicsTag::Of(compound->getChildShape(index)->getUserPointer());
        return t ? t->collider : nullptr;
    }
    if (const PhysicsTag* t = PhysicsTag::Of(shape->getUserPointer())) return t->collider;
    const PhysicsTag* t = TagOf(o);
    return t && t->kind != PhysicsTag::Kind::Body ? t->collider : nullptr;
}

// Touching collider pairs from the contacts the step's own narrow phase left in the pair's
// manifolds, as (collider on `first`, collider on the other object).
void HitsFromManifolds(const btManifoldArray& manifolds, const btCollisionObject* first,
                       std::vector<std::pair<Collider*, Collider*>>& hits) {
    for (int i = 0; i < manifolds.size(); ++i) {
        const btPersistentManifold* pm = manifolds[i];
        const btCollisionObject* b0 = pm->getBody0();
        const btCollisionObject* b1 = pm->getBody1();
        for (int k = 0; k < pm->getNumContacts(); ++k) {
            const btManifoldPoint& cp = pm->getContactPoint(k);
            if (cp.getDistance() > 0) continue;
            Collider* c0 = ColliderAt(b0, cp.m_index0);
            Collider* c1 = ColliderAt(b1, cp.m_index1);
            if (!c0 || !c1) continue;
            if (b0 == first)
                hits.emplace_back(c0, c1);
            else
                hits.emplace_back(c1, c0);
        }
    }
}

}  // namespace

void PhysicsWorld::BeginFrame() {
    impl_->sinceStep += Time::deltaTime();
}

void PhysicsWorld::DrawnPose(const RigidBody& body, Vector3& position, Quaternion& rotation) const {
    const PhysicsBodyEntry* b = body.entry_;
    position = body.transform().position();
    rotation = body.transform().rotation();
    if (!b || !DrawnBetweenSteps(*b)) return;
    const float alpha = static_cast<float>(std::clamp(impl_->sinceStep / impl_->fixedDelta, 0.0, 1.0));
    position = glm::mix(b->prevPos, b->lastPos, alpha);
    rotation = glm::slerp(b->prevRot, b->lastRot, alpha);
}

void PhysicsWorld::Render() {
    for (auto& b : impl_->bodies) {
        if (!DrawnBetweenSteps(*b)) continue;  // moved by game code since its step: drawn there
        Vector3 p;
        Quaternion q;
        DrawnPose(*b->body, p, q);
        if (SamePose(p, q, b->lastPos, b->lastRot)) continue;
        b->body->transform().SetPositionAndRotation(p, q);
        b->drawnMoved = true;
        b->drawnPos = b->body->transform().position();
        b->drawnRot = b->body->transform().rotation();
    }
}

void PhysicsWorld::EndFrame() {
    // As the frame loop does after too many steps: never more than one step behind.
    impl_->sinceStep = std::min(impl_->sinceStep, static_cast<double>(impl_->fixedDelta));
    for (auto& b : impl_->bodies) {
        if (!b->drawnMoved) continue;
        b->drawnMoved = false;
        Transform& t = b->body->transform();
        // Unless game code moved it since, the object goes back to its step pose.
        if (SamePose(t.position(), t.rotation(), b->drawnPos, b->drawnRot))
            t.SetPositionAndRotation(b->lastPos, b->lastRot);
    }
}

// FixedStep's steps, in order.

// Game code may have moved objects since the last step: bodies and statics follow.
void PhysicsWorld::Impl::FollowMovedColliders() {
    for (auto& c : colliders) {
        if (c->object && c->listenVersion != c->collider->gameObject().componentsVersion()) Regroup(*c);
        if (!c->object || c->owner) continue;
        Vector3 p;
        Quaternion q;
        ShapePose(*c->collider, p, q);
        if (SamePose(p, q, c->lastPos, c->lastRot)) continue;
        c->object->setWorldTransform(MakeTransform(p, q));
        world.updateSingleAabb(c->object.get());
        c->lastPos = p;
        c->lastRot = q;
        // A static trigger moved onto a sleeping body: awake for this step, so the step's own
        // narrow phase fills the pair's manifold (a static object joins no island and wakes
        // nobody); it sleeps again after the trigger pass.
        if (c->collider->isTrigger() && !c->object->isActive()) {
            c->object->setActivationState(ACTIVE_TAG);
            woken.push_back(c->object.get());
        }
    }
}

void PhysicsWorld::Impl::FollowMovedBodies() {
    for (auto& b : bodies) {
        if (!b->inWorld) continue;
        RigidBody& c = *b->body;
        const Transform& t = c.transform();
        const Vector3 p = t.position();
        const Quaternion q = t.rotation();
        if (c.isKinematic()) {
            b->rb->setWorldTransform(MakeTransform(p + q * c.centerOfMass(), q));
        } else if (!SamePose(p, q, b->lastPos, b->lastRot)) {
            const btTransform pose = MakeTransform(p + q * c.centerOfMass(), q);
            b->rb->setWorldTransform(pose);
            b->rb->setInterpolationWorldTransform(pose);
            b->rb->activate(true);
        }
        b->lastPos = p;
        b->lastRot = q;
        b->prevPos = p;  // a moved object is drawn from where it was put, not swept there
        b->prevRot = q;
        if (c.pendingForce_ != Vector3(0) || c.pendingTorque_ != Vector3(0)) {
            b->rb->applyCentralForce(ToBt(c.pendingForce_));
            b->rb->applyTorque(ToBt(c.pendingTorque_));
            b->rb->activate(true);
            c.pendingForce_ = Vector3(0);
            c.pendingTorque_ = Vector3(0);
        }
    }
}

// Bodies write their poses back; triggers that ride on bodies follow their objects.
void PhysicsWorld::Impl::WritePosesBack() {
    for (auto& b : bodies) {
        if (!b->inWorld || b->body->isKinematic() || !b->rb->isActive()) continue;
        RigidBody& c = *b->body;
        const btTransform& w = b->rb->getWorldTransform();
        const Quaternion q = FromBt(w.getRotation());
        Transform& t = c.transform();
        t.SetPositionAndRotation(FromBt(w.getOrigin()) - q * c.centerOfMass(), q);
        b->lastPos = t.position();
        b->lastRot = t.rotation();
    }
    for (auto& c : colliders) {
        if (!c->object || !c->owner) continue;
        Vector3 p;
        Quaternion q;
        ShapePose(*c->collider, p, q);
        c->object->setWorldTransform(MakeTransform(p, q));
    }
}

// Overlaps now, into `found`. The step's narrow phase has already found the contacts of every
// pair with an awake side (triggers take part in it without a response, and a static trigger
// moved since the last step is awake for it): they are read from the pair's manifolds, not
// tested again.
void PhysicsWorld::Impl::FindOverlaps() {
    current.clear();
    resting.clear();
    btBroadphasePairArray& array = world.getPairCache()->getOverlappingPairArray();
    const int n = array.size();
    for (int i = 0; i < n; ++i) {
        btBroadphasePair& pair = array[i];
        const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        const PhysicsTag* t0 = TagOf(o0);
        const PhysicsTag* t1 = TagOf(o1);
        if (!t0 || !t1) continue;
        if (t0->kind != PhysicsTag::Kind::Trigger && t1->kind != PhysicsTag::Kind::Trigger) continue;
        if (o0 > o1) {
            std::swap(o0, o1);
            std::swap(t0, t1);
        }
        hits.clear();
        if (!o0->isActive() && !o1->isActive()) {
            // Both asleep and neither moved, so the step skipped the pair: what overlapped still does.
            resting.emplace_back(o0, o1);
            continue;
        }
        manifolds.resize(0);
        if (pair.m_algorithm) pair.m_algorithm->getAllContactManifolds(manifolds);
        HitsFromManifolds(manifolds, o0, hits);
        // A pair touches at several points: one hit per collider pair before the sort.
        if (hits.size() > 1) {
            std::sort(hits.begin(), hits.end());
            hits.erase(std::unique(hits.begin(), hits.end()), hits.end());
        }
        for (auto [c0, c1] : hits) {
            if (!c0->entry_ || !c1->entry_ || c0 == c1) continue;
            uint64_t k0 = Pack(c0->Id()), k1 = Pack(c1->Id());
            PairInfo info{c0, c1, c0->entry_->registration, c1->entry_->registration, o0, o1};
            if (k0 > k1) {
                std::swap(k0, k1);
                info = PairInfo{c1, c0, c1->entry_->registration, c0->entry_->registration, o1, o0};
            }
            found.push_back({PairKey{k0, k1}, info});
        }
    }
    if (!resting.empty()) {
        std::sort(resting.begin(), resting.end());
        for (const Overlap& o : pairs) {
            const auto objs = std::minmax(o.info.objA, o.info.objB);
            if (std::binary_search(resting.begin(), resting.end(),
                                   std::make_pair(objs.first, objs.second)))
                found.push_back(o);
        }
    }
}

// One entry per collider pair, in key order, into `current`: the sort moves small keys, not
// whole entries. The pair cache keeps its order from step to step, so when this step found the
// same keys in the same places as the last one (a crowd standing still) the last order still holds.
void PhysicsWorld::Impl::SortOverlaps() {
    bool sameAsLast = found.size() == order.size();
    for (size_t i = 0; sameAsLast && i < found.size(); ++i) sameAsLast = found[i].key == lastKeys[i];
    if (!sameAsLast) {
        order.clear();
        lastKeys.clear();
        for (size_t i = 0; i < found.size(); ++i) {
            order.push_back({found[i].key, static_cast<uint32_t>(i)});
            lastKeys.push_back(found[i].key);
        }
        std::sort(order.begin(), order.end(),
                  [](const auto& x, const auto& y) { return x.first < y.first; });
    }
    for (size_t i = 0; i < order.size(); ++i)
        if (i == 0 || !(order[i].first == order[i - 1].first))
            current.push_back(found[order[i].second]);
    found.clear();
}

// Both lists are sorted: one walk tells entries, stays and exits apart. Entries and stays go
// out first, in key order, then the exits; this step's overlaps become the last step's.
void PhysicsWorld::Impl::ListTriggerEvents() {
    events.clear();
    size_t exits = 0;
    for (size_t i = 0, j = 0; i < current.size() || j < pairs.size();) {
        if (j == pairs.size() || (i < current.size() && current[i].key < pairs[j].key)) {
            events.push_back({TriggerEvent::Enter, current[i++].info});
        } else if (i == current.size() || pairs[j].key < current[i].key) {
            pairs[exits++] = pairs[j++];  // gone: kept at the front of the old list for now
        } else {
            events.push_back({TriggerEvent::Stay, current[i++].info});
            ++j;
        }
    }
    for (size_t k = 0; k < exits; ++k) events.push_back({TriggerEvent::Exit, pairs[k].info});
    std::swap(pairs, current);
    for (btCollisionObject* o : woken) o->setActivationState(ISLAND_SLEEPING);
    woken.clear();
}

// Handlers may remove colliders (which edits `pairs`, never `events`).
void PhysicsWorld::Impl::DeliverTriggerEvents() {
    for (const TriggerDelivery& ev : events) {
        Collider* a = ev.info.a.Get();
        Collider* b = ev.info.b.Get();
        if (!Impl::Registered(a, ev.info.regA) || !Impl::Registered(b, ev.info.regB)) continue;
        Impl::Deliver(*a, *b, ev.kind);
        if (!Impl::Registered(a, ev.info.regA) || !Impl::Registered(b, ev.info.regB)) continue;
        Impl::Deliver(*b, *a, ev.kind);
    }
}

void PhysicsWorld::FixedStep(float dt) {
    Impl& m = *impl_;
    EnsureStructure();
    m.fixedDelta = dt;
    m.sinceStep = std::max(0.0, m.sinceStep - dt);
    m.FollowMovedColliders();
    m.FollowMovedBodies();
    m.world.stepSimulation(dt, 0, dt);
    ++m.steps;
    m.WritePosesBack();
    m.FindOverlaps();
    m.SortOverlaps();
    m.ListTriggerEvents();
    m.DeliverTriggerEvents();
}

// ---- queries -----------------------------------------------------------------------------

namespace {

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, bool triggers)
        : ClosestRayResultCallback(from, to), hitTriggers(triggers) {
        m_collisionFilterGroup = kGroupBody | kGroupRay;
        m_collisionFilterMask = -1;
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;  // exact on large boxes
    }
    bool hitTriggers;
    int child = -1;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!(m_collisionFilterGroup & proxy->m_collisionFilterMask)) return false;
        const PhysicsTag* t = TagOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (!t) return false;
        if (t->kind == PhysicsTag::Kind::Trigger) return hitTriggers;
        return true;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

}  // namespace

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                           RaycastHit& hit, bool hitTriggers) {
    const float len = glm::length(direction);
    if (len < 1e-6f || !(maxDistance > 0) || !std::isfinite(maxDistance)) return false;
    EnsureStructure();
    const Vector3 dir = direction / len;
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
    RayCallback cb(from, to, hitTriggers);
    impl_->world.rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    const PhysicsTag* t = TagOf(cb.m_collisionObject);
    Collider* c = nullptr;
    if (t && t->kind == PhysicsTag::Kind::Body) {
        const auto* shape = cb.m_collisionObject->getCollisionShape();
        if (shape->isCompound() && cb.child >= 0) {
            const auto* compound = static_cast<const btCompoundShape*>(shape);
            if (cb.child < compound->getNumChildShapes())
                if (const PhysicsTag* ct =
                        PhysicsTag::Of(compound->getChildShape(cb.child)->getUserPointer()))
                    c = ct->collider;
        }
    } else if (t) {
        c = t->collider;
    }
    hit.point = FromBt(cb.m_hitPointWorld);
    hit.normal = FromBt(cb.m_hitNormalWorld);
    hit.distance = cb.m_closestHitFraction * maxDistance;
    hit.collider = c;
    return true;
}

}  // namespace engine
