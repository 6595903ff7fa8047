// Lifecycle order, activation down a hierarchy and end-of-frame destruction.
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "support/Recorder.h"

using engine::GameObject;
using engine::Runtime;
using testing_support::Recorder;
using Log = std::vector<std::string>;

namespace {
constexpr float kFrame = 1.f / 60.f;

// Hooks seen in one frame, minus FixedUpdate (whose count depends on the accumulator).
Log Without(const Log& log, const std::string& hook) {
    // Matches by substring, so it also drops prefixed entries such as "p.FixedUpdate". Passing
    // "Update" would remove FixedUpdate and LateUpdate as well.
    Log out;
    for (const auto& l : log)
        if (l.find(hook) == std::string::npos) out.push_back(l);
    return out;
}
}  // namespace

TEST(RuntimeLifecycle, HooksRunInTheEngineOrder) {
    // Declared before the runtime and so destroyed after it: recorders hold a pointer to this log,
    // which has to outlive them.
    Log log;
    Runtime rt;
    GameObject::Create("a")->AddComponent<Recorder>(&log);
    // No frame has run yet: adding a component to an active object wakes and enables it within the
    // call.
    EXPECT_EQ(log, (Log{"Awake", "OnEnable"}));
    log.clear();
    rt.Frame(0.02f);  // exactly one fixed step
    EXPECT_EQ(log, (Log{"Start", "FixedUpdate", "Update", "LateUpdate"}));
    log.clear();
    rt.Frame(0.02f);
    EXPECT_EQ(log, (Log{"FixedUpdate", "Update", "LateUpdate"}));
}

TEST(RuntimeLifecycle, BuildBatchDefersAwakeUntilFieldsAreSet) {
    Log log;
    Runtime rt;
    {
        // While the scope lives the hooks are held back; its destructor at the closing brace lets
        // them run, with no frame needed.
        Runtime::BuildScope batch;
        GameObject::Create("a")->AddComponent<Recorder>(&log);
        EXPECT_TRUE(log.empty());
    }
    EXPECT_EQ(log, (Log{"Awake", "OnEnable"}));
}

TEST(RuntimeLifecycle, InactiveObjectGetsNoUpdateAndAwakesOnActivation) {
    Log log;
    Runtime rt;
    GameObject* o = GameObject::Create("a");
    // Has to come before AddComponent, which would otherwise run Awake and OnEnable on the spot.
    o->SetActive(false);
    o->AddComponent<Recorder>(&log);
    rt.Frame(kFrame);
    rt.Frame(kFrame);
    EXPECT_TRUE(log.empty());
    o->SetActive(true);
    rt.Frame(kFrame);
    EXPECT_EQ(Without(log, "FixedUpdate"), (Log{"Awake", "OnEnable", "Start", "Update", "LateUpdate"}));
}

TEST(RuntimeLifecycle, DeactivatingAParentDisablesChildrenAndReenablesThem) {
    Log log;
    Runtime rt;
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", &parent->transform());
    GameObject* hidden = GameObject::Create("hidden", &parent->transform());
    // Switched off by its own flag before it gets a recorder, so it has never woken and the
    // parent's return must not wake it.
    hidden->SetActive(false);
    parent->AddComponent<Recorder>(&log, "p");
    child->AddComponent<Recorder>(&log, "c");
    hidden->AddComponent<Recorder>(&log, "h");
    rt.Frame(kFrame);
    log.clear();

    parent->SetActive(false);
    EXPECT_EQ(log, (Log{"p.OnDisable", "c.OnDisable"}));
    EXPECT_FALSE(child->activeInHierarchy());
    // The child's own flag is untouched by the parent's. That is how reactivation can tell the
    // child, which comes back, from the hidden one, which does not.
    EXPECT_TRUE(child->activeSelf());
    log.clear();
    rt.Frame(kFrame);
    EXPECT_TRUE(log.empty());

    parent->SetActive(true);
    EXPECT_EQ(log, (Log{"p.OnEnable", "c.OnEnable"}));  // the hidden child stays asleep
    log.clear();
    rt.Frame(kFrame);
    // Start is missing because it ran in the first frame and re-enabling does not repeat it. The
    // Update pass covers both objects before the LateUpdate pass begins.
    EXPECT_EQ(Without(log, "FixedUpdate"), (Log{"p.Update", "c.Update", "p.LateUpdate", "c.LateUpdate"}));
}

TEST(RuntimeLifecycle, DisabledComponentSkipsUpdatesButObjectStaysActive) {
    Log log;
    Runtime rt;
    auto* r = GameObject::Create("a")->AddComponent<Recorder>(&log);
    rt.Frame(kFrame);
    r->SetEnabled(false);
    log.clear();
    rt.Frame(kFrame);
    EXPECT_TRUE(log.empty());
    r->SetEnabled(true);
    EXPECT_EQ(log, (Log{"OnEnable"}));
}

TEST(RuntimeLifecycle, DestroyTakesEffectAtTheEndOfTheFrame) {
    Log log;
    Runtime rt;
    GameObject* o = GameObject::Create("doomed");
    GameObject* child = GameObject::Create("child", &o->transform());
    auto* r = o->AddComponent<Recorder>(&log);
    engine::Ref<GameObject> ref(o), childRef(child);
    engine::Ref<Recorder> compRef(r);
    rt.Frame(kFrame);
    log.clear();

    GameObject::Destroy(o);
    EXPECT_TRUE(ref);  // still there until the frame ends
    // A lookup by name skips a marked object at once, though the handle above still reaches it.
    EXPECT_EQ(GameObject::Find("doomed"), nullptr);
    EXPECT_TRUE(log.empty());
    rt.Frame(kFrame);
    // It got this frame's updates, then went at the end of it.
    EXPECT_EQ(Without(log, "FixedUpdate"), (Log{"Update", "LateUpdate", "OnDisable", "OnDestroy"}));
    EXPECT_FALSE(ref);
    // Destroy was called on the parent alone; its child goes with it.
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(compRef);
    EXPECT_EQ(rt.ObjectCount(), 0u);
}

TEST(RuntimeLifecycle, ComponentDestroyLeavesTheObject) {
    Log log;
    Runtime rt;
    GameObject* o = GameObject::Create("keeper");
    auto* r = o->AddComponent<Recorder>(&log);
    GameObject::Destroy(r);
    EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
    rt.Frame(kFrame);
    // Destroyed before its first frame, the component gets no Start or Update, yet OnDisable and
    // OnDestroy still pair with the earlier OnEnable and Awake.
    EXPECT_EQ(log, (Log{"Awake", "OnEnable", "OnDisable", "OnDestroy"}));
    EXPECT_EQ(GameObject::Find("keeper"), o);
}

namespace {
// Creates another object from its Update: the newcomer must wait for the next pass.
class Spawner : public engine::Component {
public:
    explicit Spawner(Log* log) : log_(log) {}
    void Update() override {
        // The flag limits this to one newcomer. Without it the second frame would create another,
        // and its Awake and OnEnable would show up in the log that the test compares exactly.
        if (!spawned_) GameObject::Create("late")->AddComponent<Recorder>(log_, "late");
        spawned_ = true;
    }
    Log* log_;
    bool spawned_ = false;
};
}  // namespace

TEST(RuntimeLifecycle, ObjectsCreatedDuringAPassStartOnTheNextPass) {
    Log log;
    Runtime rt;
    GameObject::Create("spawner")->AddComponent<Spawner>(&log);
    rt.Frame(kFrame);
    // Created mid-Update: awake at once, not started, no Update or LateUpdate this frame.
    EXPECT_EQ(log, (Log{"late.Awake", "late.OnEnable"}));
    log.clear();
    rt.Frame(kFrame);
    EXPECT_EQ(Without(log, "FixedUpdate"), (Log{"late.Start", "late.Update", "late.LateUpdate"}));
}

TEST(RuntimeLifecycle, FindAndFindWithTagSeeOnlyActiveObjects) {
    Runtime rt;
    GameObject* bus = GameObject::Create("Bus");
    bus->SetTag("Player");
    GameObject* other = GameObject::Create("Bus");
    other->SetActive(false);
    // Both objects share the name, but the second is inactive, so only the first may be returned.
    EXPECT_EQ(GameObject::Find("Bus"), bus);
    EXPECT_EQ(GameObject::FindWithTag("Player"), bus);
    bus->SetActive(false);
    EXPECT_EQ(GameObject::Find("Bus"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Player"), nullptr);
}

TEST(RuntimeLifecycle, InstantiateBuildsTheTemplateAtThePose) {
    Log log;
    Runtime rt;
    engine::Resources::Register("Passenger", [&log] {
        GameObject* o = GameObject::Create("Passenger");
        o->AddComponent<Recorder>(&log);
        EXPECT_TRUE(log.empty());  // Awake waits for the builder to finish
        return o;
    });
    GameObject* p = GameObject::Instantiate("Passenger", {1, 2, 3}, engine::Euler(0, 90, 0));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(log, (Log{"Awake", "OnEnable"}));
    EXPECT_NEAR(p->transform().position().y, 2.f, 1e-5f);
    // A turn of 90 degrees about y swings forward from +z to +x, so the x part is 1 only if the
    // rotation was applied.
    EXPECT_NEAR(p->transform().forward().x, 1.f, 1e-5f);
    EXPECT_EQ(GameObject::Instantiate("Nobody", {}, {}), nullptr);
}
