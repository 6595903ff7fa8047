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
    SceneManager::Register("Garage", [] { GameObject::Create("GarageRoot"); });
    SceneManager::Register("GamePlay", [] { GameObject::Create("GamePlayRoot"); });
}
}  // namespace

TEST(SceneManager, LoadSceneSwitchesAtTheEndOfTheFrame) {
    Runtime rt;
    RegisterTwoScenes();
    rt.LoadSceneNow("Garage");
    engine::Ref<GameObject> root(GameObject::Find("GarageRoot"));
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
    op->allowSceneActivation = false;
    float last = op->progress;
    for (int i = 0; i < 20; ++i) {
        rt.Frame(kFrame);
        EXPECT_GE(op->progress, last);
        last = op->progress;
    }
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
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
    rt.Frame(kFrame);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Garage");
    EXPECT_TRUE(log.HasErrorContaining("Nowhere"));
}

TEST(SceneManager, StagedLoadReportsTheShareOfStepsAndWorkDoneAndWaitsForBoth) {
    Runtime rt;
    RegisterTwoScenes();
    std::atomic<bool> release{false};
    std::vector<std::string> order;
    SceneManager::RegisterStaged("Staged", [&] {
        engine::StagedScene s;
        for (int i = 0; i < 3; ++i) s.prepare.push_back([&order, i] { order.push_back("step" + std::to_string(i)); });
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
    EXPECT_NEAR(seen[1], 0.9f * 2 / 4, 1e-5);
    EXPECT_NEAR(seen[2], 0.9f * 3 / 4, 1e-5);
    EXPECT_NEAR(seen[5], 0.9f * 3 / 4, 1e-5);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Garage");
    release = true;
    for (int i = 0; i < 200 && !op->isDone; ++i) {
        rt.Frame(kFrame);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Staged");
    EXPECT_EQ(order, (std::vector<std::string>{"step0", "step1", "step2", "build"}));
    // An immediate load runs the steps, the work and the build at once.
    order.clear();
    release = true;
    rt.LoadSceneNow("Staged");
    EXPECT_EQ(order, (std::vector<std::string>{"step0", "step1", "step2", "build"}));
}
