// Trigger enter / stay / exit, delivered to both objects and naming each collider's object.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "support/FlatGround.h"

using engine::BoxCollider;
using engine::Collider;
using engine::Component;
using engine::GameObject;
using engine::RigidBody;
using testing_support::FlatGround;

namespace {

class TriggerLog : public engine::Component {
public:
    explicit TriggerLog(std::vector<std::string>* log) : log_(log) {}
    void OnTriggerEnter(Collider& o) override { Add("enter", o); }
    void OnTriggerStay(Collider& o) override { Add("stay", o); }
    void OnTriggerExit(Collider& o) override { Add("exit", o); }
    bool HearsStaticTriggerPairs() const override { return hearsStatic; }
    bool hearsStatic = true;

private:
    void Add(const char* what, Collider& o) {
        log_->push_back(gameObject().name() + " " + what + " " + o.gameObject().name());
    }
    std::vector<std::string>* log_;
};

size_t Count(const std::vector<std::string>& log, const std::string& line) {
    return static_cast<size_t>(std::count(log.begin(), log.end(), line));
}

// A bus body (gravity off, moving along +z) with four small corner colliders on children.
struct BusWithCorners {
    GameObject* bus = nullptr;
    RigidBody* body = nullptr;
    std::vector<GameObject*> corners;

    BusWithCorners(std::vector<std::string>* log, bool cornersAreTriggers) {
        bus = GameObject::Create("Bus");
        bus->SetTag("Player");
        bus->transform().SetPosition({0, 1, -20});
        body = bus->AddComponent<RigidBody>();
        body->SetUseGravity(false);
        const char* names[] = {"FL", "FR", "BL", "BR"};
        const float xs[] = {-1, 1, -1, 1};
        const float zs[] = {3, 3, -3, -3};
        for (int i = 0; i < 4; ++i) {
            GameObject* c = GameObject::Create(names[i], &bus->transform());
            c->transform().SetLocalPosition({xs[i], 0, zs[i]});
            auto* box = c->AddComponent<BoxCollider>();
            box->SetSize({0.2f, 0.2f, 0.2f});
            box->SetTrigger(cornersAreTriggers);
            c->AddComponent<TriggerLog>(log);
            corners.push_back(c);
        }
    }
};

GameObject* MakeZone(std::vector<std::string>* log) {
    GameObject* zone = GameObject::Create("Zone");
    zone->transform().SetPosition({0, 1, 0});
    auto* box = zone->AddComponent<BoxCollider>();
    box->SetSize({4, 2, 8});
    box->SetTrigger(true);
    zone->AddComponent<TriggerLog>(log);
    return zone;
}

}  // namespace

class TriggerCornerTest : public ::testing::TestWithParam<bool> {};

TEST_P(TriggerCornerTest, EachCornerEntersStaysAndExitsByItsOwnName) {
    std::vector<std::string> log;  // outlives the scene, which sends exits as it goes
    FlatGround scene;
    MakeZone(&log);
    BusWithCorners bus(&log, GetParam());
    bus.body->SetVelocity({0, 0, 10});
    // Drive until the whole bus sits in the zone: the front corners enter first.
    scene.Seconds(1.65f);  // z = -3.5: FL/FR at -0.5, BL/BR at -6.5
    EXPECT_EQ(Count(log, "Zone enter FL"), 1u);
    EXPECT_EQ(Count(log, "Zone enter FR"), 1u);
    EXPECT_EQ(Count(log, "FL enter Zone"), 1u);
    EXPECT_EQ(Count(log, "Zone enter BL"), 0u);
    scene.Seconds(0.35f);  // z = 0: all four inside
    EXPECT_EQ(Count(log, "Zone enter BL"), 1u);
    EXPECT_EQ(Count(log, "Zone enter BR"), 1u);
    bus.body->SetVelocity({0, 0, 0});
    log.clear();
    scene.Steps(10);
    // Stay every fixed step, on both sides.
    for (const char* n : {"FL", "FR", "BL", "BR"}) {
        EXPECT_EQ(Count(log, std::string("Zone stay ") + n), 10u) << n;
        EXPECT_EQ(Count(log, std::string(n) + " stay Zone"), 10u) << n;
    }
    EXPECT_EQ(Count(log, "Zone enter FL"), 0u);
    log.clear();
    bus.body->SetVelocity({0, 0, 10});
    scene.Seconds(1.5f);  // z = 15: every corner out
    for (const char* n : {"FL", "FR", "BL", "BR"}) {
        EXPECT_EQ(Count(log, std::string("Zone exit ") + n), 1u) << n;
        EXPECT_EQ(Count(log, std::string(n) + " exit Zone"), 1u) << n;
    }
    EXPECT_EQ(scene.world->TriggerPairCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(SolidOrTriggerCorners, TriggerCornerTest, ::testing::Values(false, true));

TEST(TriggerTest, DeactivatedColliderSendsItsExitAtOnce) {
    std::vector<std::string> log;  // outlives the scene, which sends exits as it goes
    FlatGround scene;
    MakeZone(&log);
    BusWithCorners bus(&log, false);
    bus.bus->transform().SetPosition({0, 1, 0});
    scene.Steps(2);
    ASSERT_EQ(Count(log, "Zone enter FL"), 1u);
    log.clear();
    bus.corners[0]->SetActive(false);
    EXPECT_EQ(Count(log, "Zone exit FL"), 1u);
    EXPECT_EQ(log.size(), 1u);  // the deactivated side no longer listens
    scene.Steps(3);
    EXPECT_EQ(Count(log, "Zone stay FL"), 0u);
    EXPECT_EQ(Count(log, "Zone stay FR"), 3u);
    // Back again: a fresh enter.
    bus.corners[0]->SetActive(true);
    scene.Steps(1);
    EXPECT_EQ(Count(log, "Zone enter FL"), 1u);
}

TEST(TriggerTest, DestroyedObjectAndDisabledColliderSendExits) {
    std::vector<std::string> log;  // outlives the scene, which sends exits as it goes
    FlatGround scene;
    MakeZone(&log);
    BusWithCorners bus(&log, true);
    bus.bus->transform().SetPosition({0, 1, 0});
    scene.Steps(2);
    log.clear();
    bus.corners[1]->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(Count(log, "Zone exit FR"), 1u);
    EXPECT_EQ(Count(log, "FR exit Zone"), 1u);  // its object is still active and hears it
    GameObject::Destroy(bus.bus);
    scene.Steps(1);  // destruction happens at the end of this frame
    EXPECT_EQ(Count(log, "Zone exit FL"), 1u);
    EXPECT_EQ(Count(log, "Zone exit BL"), 1u);
    EXPECT_EQ(Count(log, "Zone exit BR"), 1u);
    EXPECT_EQ(scene.world->TriggerPairCount(), 0u);
    scene.Steps(2);
}

TEST(TriggerTest, ZoneThatDeactivatesItselfOnEnterIsSafe) {
    class OneShot : public engine::Component {
    public:
        int enters = 0;
        void OnTriggerEnter(Collider&) override {
            ++enters;
            gameObject().SetActive(false);
        }
    };
    std::vector<std::string> log;
    FlatGround scene;
    GameObject* point = GameObject::Create("SavePoint");
    auto* box = point->AddComponent<BoxCollider>();
    box->SetSize({4, 2, 8});
    box->SetTrigger(true);
    auto* shot = point->AddComponent<OneShot>();
    BusWithCorners bus(&log, false);
    bus.bus->transform().SetPosition({0, 0, 0});
    scene.Steps(3);
    EXPECT_EQ(shot->enters, 1);
    EXPECT_EQ(scene.world->TriggerPairCount(), 0u);
}

TEST(TriggerTest, TriggerRidingOnABodyMeetsAnotherBody) {
    std::vector<std::string> log;  // outlives the scene, which sends exits as it goes
    FlatGround scene;
    GameObject* passenger = GameObject::Create("Passenger");
    passenger->transform().SetPosition({0, 1, -5});
    auto* range = passenger->AddComponent<engine::SphereCollider>();
    range->SetRadius(2);
    range->SetTrigger(true);
    auto* prb = passenger->AddComponent<RigidBody>();
    prb->SetUseGravity(false);
    passenger->AddComponent<TriggerLog>(&log);
    BusWithCorners bus(&log, false);
    bus.body->SetVelocity({0, 0, 10});
    scene.Seconds(2);
    EXPECT_GE(Count(log, "Passenger enter FL"), 1u);
    EXPECT_GE(Count(log, "FL enter Passenger"), 1u);
    EXPECT_GE(Count(log, "Passenger stay FL"), 1u);
}

// A crowded stand: passengers whose ranges all overlap. Every pair enters exactly once (for
// both sides, however many contact points it has), then stays on every later step, and a
// passenger led away exits from each of the others.
TEST(TriggerTest, CrowdedRangesEnterOnceAndStayEachStep) {
    std::vector<std::string> log;
    FlatGround scene;
    constexpr int kCrowd = 6;
    std::vector<GameObject*> crowd;
    for (int i = 0; i < kCrowd; ++i) {
        GameObject* p = GameObject::Create("P" + std::to_string(i));
        p->transform().SetPosition({static_cast<float>(i % 3) * 0.8f, 1, static_cast<float>(i / 3) * 0.8f});
        auto* range = p->AddComponent<engine::SphereCollider>();
        range->SetRadius(2);
        range->SetTrigger(true);
        auto* rb = p->AddComponent<RigidBody>();
        rb->SetUseGravity(false);
        p->AddComponent<TriggerLog>(&log);
        crowd.push_back(p);
    }
    scene.Steps(5);
    for (int a = 0; a < kCrowd; ++a)
        for (int b = 0; b < kCrowd; ++b) {
            if (a == b) continue;
            const std::string pa = "P" + std::to_string(a), pb = "P" + std::to_string(b);
            EXPECT_EQ(Count(log, pa + " enter " + pb), 1u) << pa << " " << pb;
            EXPECT_GE(Count(log, pa + " stay " + pb), 3u) << pa << " " << pb;
        }
    log.clear();
    crowd[0]->transform().SetPosition({0, 1, 50});
    scene.Steps(3);
    for (int b = 1; b < kCrowd; ++b) {
        EXPECT_EQ(Count(log, "P0 exit P" + std::to_string(b)), 1u) << b;
        EXPECT_EQ(Count(log, "P" + std::to_string(b) + " exit P0"), 1u) << b;
    }
}

// A step's reports: its entries and stays all come before its exits; within each part the
// order follows the pairs' object ids, so each part is compared sorted.
std::vector<std::string> ByPhase(std::vector<std::string> log) {
    const auto isExit = [](const std::string& line) { return line.find(" exit ") != std::string::npos; };
    const auto firstExit = std::find_if(log.begin(), log.end(), isExit);
    EXPECT_TRUE(std::all_of(firstExit, log.end(), isExit)) << "an enter or stay after an exit";
    std::sort(log.begin(), firstExit);
    std::sort(firstExit, log.end());
    return log;
}

// A pair's manifold comes and goes as a body is put in and out of two zones by game code:
// each step's reports, on the body's side.
TEST(TriggerTest, EnterStayExitFollowTheManifoldsStepByStep) {
    struct Step {
        float x;
        std::vector<std::string> reports;
    };
    const std::vector<Step> steps = {
        {-6, {}},
        {0, {"P enter A"}},
        {0.2f, {"P stay A"}},
        {3, {"P enter B", "P exit A"}},  // from one zone into the other in one step
        {3, {"P stay B"}},
        {1.5f, {"P enter A", "P stay B"}},  // in both at once
        {10, {"P exit A", "P exit B"}},
        {10, {}},
        {0, {"P enter A"}},  // back again: a fresh enter
    };
    std::vector<std::string> log;
    FlatGround scene;
    for (auto [name, x] : {std::pair{"A", 0.f}, std::pair{"B", 3.f}}) {
        GameObject* zone = GameObject::Create(name);
        zone->transform().SetPosition({x, 5, 0});
        auto* box = zone->AddComponent<BoxCollider>();
        box->SetSize({2.8f, 2, 2});
        box->SetTrigger(true);
    }
    GameObject* p = GameObject::Create("P");
    p->transform().SetPosition({-6, 5, 0});
    p->AddComponent<BoxCollider>()->SetSize({0.6f, 0.6f, 0.6f});
    p->AddComponent<RigidBody>()->SetUseGravity(false);
    p->AddComponent<TriggerLog>(&log);
    for (size_t i = 0; i < steps.size(); ++i) {
        log.clear();
        p->transform().SetPosition({steps[i].x, 5, 0});
        scene.Steps(1);
        EXPECT_EQ(ByPhase(log), ByPhase(steps[i].reports)) << "step " << i << " at x = " << steps[i].x;
    }
}

// A trigger moving with a body meets a static solid only when a component of one of the two
// objects hears such pairs; other bodies and static triggers it always meets.
TEST(TriggerTest, MovingTriggerMeetsStaticSolidsOnlyWhenSomeoneHears) {
    struct Case {
        bool triggerHears, wallHears;
        bool meetsStatic;
    };
    for (const Case& c : {Case{false, false, false}, Case{true, false, true}, Case{false, true, true},
                          Case{true, true, true}}) {
        SCOPED_TRACE(testing::Message()
                     << "trigger hears " << c.triggerHears << ", wall hears " << c.wallHears);
        std::vector<std::string> log;
        FlatGround scene;
        GameObject* wall = GameObject::Create("Wall");
        wall->transform().SetPosition({1.5f, 1, 0});
        wall->AddComponent<BoxCollider>()->SetSize({1, 2, 4});
        wall->AddComponent<TriggerLog>(&log)->hearsStatic = c.wallHears;
        GameObject* zone = MakeZone(&log);
        zone->GetComponent<TriggerLog>()->hearsStatic = false;
        GameObject* other = GameObject::Create("Other");
        other->transform().SetPosition({-1, 1, 0});
        other->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
        other->AddComponent<RigidBody>()->SetUseGravity(false);
        GameObject* p = GameObject::Create("Passenger");
        p->transform().SetPosition({0, 1, 0});
        auto* range = p->AddComponent<engine::SphereCollider>();
        range->SetRadius(2);  // reaches the ground, the wall, the zone and the other body
        range->SetTrigger(true);
        p->AddComponent<RigidBody>()->SetUseGravity(false);
        p->AddComponent<TriggerLog>(&log)->hearsStatic = c.triggerHears;
        scene.Steps(2);
        const size_t met = c.meetsStatic ? 1u : 0u;
        EXPECT_EQ(Count(log, "Passenger enter Wall"), met);
        EXPECT_EQ(Count(log, "Wall enter Passenger"), met);
        EXPECT_EQ(Count(log, "Passenger stay Wall"), met);
        EXPECT_EQ(Count(log, "Passenger enter Ground"),
                  c.triggerHears ? 1u : 0u);  // the ground hears nothing
        EXPECT_EQ(Count(log, "Passenger enter Zone"), 1u);
        EXPECT_EQ(Count(log, "Zone enter Passenger"), 1u);
        EXPECT_EQ(Count(log, "Passenger enter Other"), 1u);
        // Passenger-Zone, Passenger-Other and Other-Zone, then the static ones.
        EXPECT_EQ(scene.world->TriggerPairCount(), 3u + met + (c.triggerHears ? 1u : 0u));
    }
}

// Who hears is worked out again when components join or go: a listener added later gets
// the enter at the next step, and the pair ends with an exit once nobody hears it.
TEST(TriggerTest, StaticPairsFollowListenersThatJoinAndGo) {
    class GroundEars : public engine::Component {
    public:
        bool HearsStaticTriggerPairs() const override { return true; }
    };
    std::vector<std::string> log;
    FlatGround scene;
    GameObject* p = GameObject::Create("Passenger");
    p->transform().SetPosition({0, 1, 0});
    auto* range = p->AddComponent<engine::SphereCollider>();
    range->SetRadius(2);
    range->SetTrigger(true);
    p->AddComponent<RigidBody>()->SetUseGravity(false);
    p->AddComponent<TriggerLog>(&log)->hearsStatic = false;
    scene.Steps(2);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(scene.world->TriggerPairCount(), 0u);
    auto* ears = p->AddComponent<GroundEars>();
    scene.Steps(2);
    EXPECT_EQ(log, (std::vector<std::string>{"Passenger enter Ground", "Passenger stay Ground"}));
    log.clear();
    GameObject::Destroy(ears);
    scene.Steps(2);  // marked at once; gone at the end of the frame
    EXPECT_EQ(log, (std::vector<std::string>{"Passenger exit Ground"}));
    EXPECT_EQ(scene.world->TriggerPairCount(), 0u);
}

// A zone moved by game code onto a body asleep on the ground, and away again: neither side is
// awake, yet the pair enters, stays while the zone rests there, and exits.
TEST(TriggerTest, ZoneMovedOntoASleepingBodyEntersAndExits) {
    std::vector<std::string> log;
    FlatGround scene;
    GameObject* box = GameObject::Create("Box");
    box->transform().SetPosition({0, 0.5f, 0});
    box->AddComponent<BoxCollider>();
    auto* body = box->AddComponent<RigidBody>();
    GameObject* zone = MakeZone(&log);
    zone->transform().SetPosition({0, 1, 30});
    scene.Seconds(4);
    ASSERT_TRUE(body->IsSleeping());
    ASSERT_TRUE(log.empty());
    zone->transform().SetPosition({0, 1, 0});
    scene.Steps(1);
    EXPECT_EQ(log, (std::vector<std::string>{"Zone enter Box"}));
    log.clear();
    scene.Steps(3);
    EXPECT_EQ(Count(log, "Zone stay Box"), 3u);
    EXPECT_TRUE(body->IsSleeping());
    log.clear();
    zone->transform().SetPosition({0, 1, -30});
    scene.Steps(1);
    EXPECT_EQ(log, (std::vector<std::string>{"Zone exit Box"}));
    EXPECT_EQ(scene.world->TriggerPairCount(), 0u);
}

// Components without a hook are called once and then passed over; one that has the hook
// hears every report, whatever its neighbours lack.
TEST(TriggerTest, ComponentsWithoutHooksArePassedOver) {
    class EnterOnly : public engine::Component {
    public:
        int enters = 0;
        void OnTriggerEnter(Collider&) override { ++enters; }
    };
    std::vector<std::string> log;
    FlatGround scene;
    GameObject* zone = MakeZone(&log);
    auto* enterOnly = zone->AddComponent<EnterOnly>();
    BusWithCorners bus(&log, true);
    bus.bus->transform().SetPosition({0, 1, 0});
    scene.Steps(3);
    EXPECT_EQ(enterOnly->enters, 4);  // one per corner
    EXPECT_EQ(enterOnly->missingTriggerHooks(), Component::kTriggerStay);
    EXPECT_EQ(zone->GetComponent<TriggerLog>()->missingTriggerHooks(), 0);
    EXPECT_EQ(Count(log, "Zone stay FL"), 2u);
    auto* box = zone->GetComponent<BoxCollider>();
    EXPECT_EQ(box->missingTriggerHooks(), Component::kTriggerEnter | Component::kTriggerStay);
    bus.bus->transform().SetPosition({0, 1, 40});
    scene.Steps(2);  // triggers riding on a body follow it after the step: out at the next one
    EXPECT_EQ(Count(log, "Zone exit FL"), 1u);
    EXPECT_EQ(enterOnly->missingTriggerHooks(), Component::kTriggerStay | Component::kTriggerExit);
}
