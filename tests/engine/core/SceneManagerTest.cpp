// Scene loads, immediate and in the background, and objects kept across them.
#include <gtest/gtest.h>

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
