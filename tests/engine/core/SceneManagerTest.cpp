// Scene loads, immediate and in the background, and objects kept across them.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/core/Runtime.h"
#include "support/LogCapture.h"

using engine::GameObject;
using engine::Runtime;
using engine::SceneManager;

namespace {
constexpr float kFrame = 1.f / 60.f;

void RegisterTwoScenes() {
    // Each scene leaves one root object named after it, so a lookup by name tells which builder
    // has run and whether its scene is still there.
    SceneManager::Register("Garage", [] { GameObject::Create("GarageRoot"); });
    SceneManager::Register("GamePlay", [] { GameObject::Create("GamePlayRoot"); });
}
}  // namespace

TEST(SceneManager, LoadSceneSwitchesAtTheEndOfTheFrame) {
    Runtime rt;
    RegisterTwoScenes();
    rt.LoadSceneNow("Garage");
    engine::Ref<GameObject> root(GameObject::Find("GarageRoot"));
    // Only asks for the switch; the old scene and its objects stay until the frame ends, so code
    // after this call can still use them.
    SceneManager::LoadScene("GamePlay");
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Garage");
    EXPECT_TRUE(root);
    rt.Frame(kFrame);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "GamePlay");
    EXPECT_FALSE(root);
    EXPECT_NE(GameObject::Find("GamePlayRoot"), nullptr);
}

TEST(SceneManager, KeptObjectsSurviveALoad) {
    Runtime rt;
    RegisterTwoScenes();
    rt.LoadSceneNow("Garage");
    GameObject* kept = GameObject::Create("AudioManager");
    GameObject* child = GameObject::Create("Source", &kept->transform());
    GameObject::DontDestroyOnLoad(child);  // keeps the whole root
    engine::Ref<GameObject> keptRef(kept), childRef(child);
    SceneManager::LoadScene("GamePlay");
    rt.Frame(kFrame);
    EXPECT_TRUE(keptRef);
    EXPECT_TRUE(childRef);
}

TEST(SceneManager, AsyncLoadHoldsAtNinetyPercentUntilAllowed) {
    Runtime rt;
    RegisterTwoScenes();
    rt.LoadSceneNow("Garage");
    auto op = SceneManager::LoadSceneAsync("GamePlay");
    ASSERT_NE(op, nullptr);
    // Set before the first frame, since an allowed load finishes within a few frames and would
    // switch scenes during the loop.
    op->allowSceneActivation = false;
    float last = op->progress;
    for (int i = 0; i < 20; ++i) {
        rt.Frame(kFrame);
        EXPECT_GE(op->progress, last);
        last = op->progress;
    }
    // Preparation fills the first 0.9 of the scale; the rest is added only by the switch itself.
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Garage");

    op->allowSceneActivation = true;
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Garage");  // not in the frame that allowed it
    rt.Frame(kFrame);
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.f);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "GamePlay");
}

TEST(SceneManager, AsyncLoadAllowedFromTheStartCompletesInAFewFrames) {
    Runtime rt;
    RegisterTwoScenes();
    rt.LoadSceneNow("Garage");
    auto op = SceneManager::LoadSceneAsync("GamePlay");
    int frames = 0;
    // The limit of 30 frames turns a load that never finishes into a failed check instead of a
    // hang.
    while (!op->isDone && frames < 30) {
        rt.Frame(kFrame);
        ++frames;
    }
    EXPECT_TRUE(op->isDone);
    EXPECT_GT(frames, 1);
    EXPECT_LT(frames, 10);
}

TEST(SceneManager, UnknownSceneIsRefusedWithAnError) {
    Runtime rt;
    RegisterTwoScenes();
    rt.LoadSceneNow("Garage");
    testing_support::LogCapture log;
    SceneManager::LoadScene("Nowhere");
    // The background call answers null for an unknown name, so a caller has to check before
    // touching the operation.
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
    rt.Frame(kFrame);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Garage");
    EXPECT_TRUE(log.HasErrorContaining("Nowhere"));
}

TEST(SceneManager, StagedLoadReportsTheShareOfStepsAndWorkDoneAndWaitsForBoth) {
    Runtime rt;
    RegisterTwoScenes();
    // Atomic because the test's thread sets it while a worker polls it.
    std::atomic<bool> release{false};
    std::vector<std::string> order;
    SceneManager::RegisterStaged("Staged", [&] {
        engine::StagedScene s;
        // The index is captured by value: the steps run after this loop has ended.
        for (int i = 0; i < 3; ++i) s.prepare.push_back([&order, i] { order.push_back("step" + std::to_string(i)); });
        // In a background load this runs on a worker thread and touches only the atomic flag;
        // order has no lock and is left to the steps and the build.
        s.background.push_back([&release] {
            while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
        s.build = [&order] {
            order.push_back("build");
            GameObject::Create("StagedRoot");
        };
        return s;
    });
    rt.LoadSceneNow("Garage");
    auto op = SceneManager::LoadSceneAsync("Staged");
    std::vector<float> seen;
    for (int i = 0; i < 6; ++i) {
        rt.Frame(kFrame);
        seen.push_back(op->progress);
    }
    // Three steps of four parts, one a frame; then held until the worker's task is done.
    EXPECT_NEAR(seen[0], 0.9f * 1 / 4, 1e-5);
    // The four parts are three steps and one background task, so two finished steps give 0.9 * 2 /
    // 4 = 0.45.
    EXPECT_NEAR(seen[1], 0.9f * 2 / 4, 1e-5);
    EXPECT_NEAR(seen[2], 0.9f * 3 / 4, 1e-5);
    // Still 0.675 after six frames: with no steps left, only the worker could add the last
    // quarter, and it is waiting on the flag.
    EXPECT_NEAR(seen[5], 0.9f * 3 / 4, 1e-5);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Garage");
    release = true;
    for (int i = 0; i < 200 && !op->isDone; ++i) {
        rt.Frame(kFrame);
        // Frames pass simulated time only, so the real pause gives the worker a chance to see the
        // flag and finish.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Staged");
    EXPECT_EQ(order, (std::vector<std::string>{"step0", "step1", "step2", "build"}));
    // An immediate load runs the steps, the work and the build at once.
    order.clear();
    // The immediate load waits for the background task within the call, so a false flag here would
    // block it for good.
    release = true;
    rt.LoadSceneNow("Staged");
    EXPECT_EQ(order, (std::vector<std::string>{"step0", "step1", "step2", "build"}));
}

namespace {
// Notes when it wakes and starts, by its object's name.
struct WakeNote : engine::Component {
    // Has to be set before Awake runs, which follows it without a null check.
    std::vector<std::string>* notes = nullptr;
    void Awake() override { notes->push_back("awake " + gameObject().name()); }
    void OnEnable() override { notes->push_back("enable " + gameObject().name()); }
};
GameObject* NotedObject(const std::string& name, std::vector<std::string>& notes) {
    GameObject* o = GameObject::Create(name);
    // Sets the pointer after AddComponent has returned, so it works only where waking is deferred,
    // as it is in a scene's build steps. On an active object outside a batch, Awake would already
    // have run with a null pointer.
    o->AddComponent<WakeNote>()->notes = &notes;
    return o;
}
void RegisterBuiltAhead(std::vector<std::string>& notes) {
    SceneManager::RegisterStaged("Ahead", [&notes] {
        engine::StagedScene s;
        s.buildAhead.push_back([&notes] { NotedObject("First", notes); });
        s.buildAhead.push_back([&notes] { NotedObject("Second", notes); });
        s.build = [&notes] { NotedObject("Last", notes); };
        return s;
    });
}
}  // namespace

TEST(SceneManager, BuiltAheadObjectsStayDormantThroughTheOldSceneAndWakeInOrderAtTheSwitch) {
    Runtime rt;
    RegisterTwoScenes();
    std::vector<std::string> notes;
    RegisterBuiltAhead(notes);
    rt.LoadSceneNow("Garage");
    auto op = SceneManager::LoadSceneAsync("Ahead");
    op->allowSceneActivation = false;
    rt.Frame(kFrame);
    // Only the two buildAhead steps count as parts: one done gives 0.9 / 2 = 0.45. The final build
    // runs at the switch and has no share.
    EXPECT_NEAR(op->progress, 0.9f * 1 / 2, 1e-5);  // one build step a frame
    rt.Frame(kFrame);
    for (int i = 0; i < 3; ++i) rt.Frame(kFrame);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    // Made but not woken, and the old scene plays on beside them.
    EXPECT_NE(GameObject::Find("Second"), nullptr);
    EXPECT_NE(GameObject::Find("GarageRoot"), nullptr);
    EXPECT_TRUE(notes.empty());
    op->allowSceneActivation = true;
    rt.Frame(kFrame);
    ASSERT_TRUE(op->isDone);
    EXPECT_EQ(GameObject::Find("GarageRoot"), nullptr);
    EXPECT_NE(GameObject::Find("First"), nullptr);
    EXPECT_EQ(notes, (std::vector<std::string>{"awake First", "enable First", "awake Second", "enable Second",
                                               "awake Last", "enable Last"}));
    // An immediate load makes the same objects in the same order, at once.
    notes.clear();
    rt.LoadSceneNow("Ahead");
    EXPECT_EQ(notes, (std::vector<std::string>{"awake First", "enable First", "awake Second", "enable Second",
                                               "awake Last", "enable Last"}));
}

TEST(SceneManager, AnOvertakenLoadTakesItsBuiltAheadObjectsAway) {
    Runtime rt;
    RegisterTwoScenes();
    std::vector<std::string> notes;
    RegisterBuiltAhead(notes);
    rt.LoadSceneNow("Garage");
    auto op = SceneManager::LoadSceneAsync("Ahead");
    op->allowSceneActivation = false;
    rt.Frame(kFrame);
    // One frame has run one build step, so First exists and Second does not yet. A weak handle can
    // still be asked after the object is gone.
    engine::Ref<GameObject> first(GameObject::Find("First"));
    ASSERT_TRUE(first);
    SceneManager::LoadScene("GamePlay");
    rt.Frame(kFrame);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "GamePlay");
    EXPECT_FALSE(first);
    EXPECT_TRUE(notes.empty());  // never woken
    // A new background load of the same scene starts from nothing as well.
    op = SceneManager::LoadSceneAsync("Ahead");
    rt.Frame(kFrame);
    // Overtakes a load of the same scene that has already made its First; if that one stayed
    // behind, the count below would be 2.
    op = SceneManager::LoadSceneAsync("Ahead");
    for (int i = 0; i < 10 && !op->isDone; ++i) rt.Frame(kFrame);
    ASSERT_TRUE(op->isDone);
    int firsts = 0;
    // Walks the whole list because Find returns a single object and would hide a duplicate.
    for (const auto& o : rt.objects())
        if (o && o->name() == "First") ++firsts;
    EXPECT_EQ(firsts, 1);
}
