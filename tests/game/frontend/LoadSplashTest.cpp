// The splash: "00%" first, real progress from the menu's preparation steps, the full bar held
// for half a second before the menu takes over, also when the load is ready at once.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/PrefManager.h"
#include "game/frontend/LoadSplash.h"

using engine::GameObject;

namespace {
constexpr float kFrame = 1.f / 60.f;

struct Seen {
    std::string text;
    float fill;
    std::string scene;
};

// Runs a splash whose "Garage" has `steps` preparation steps and records every frame.
std::vector<Seen> RunSplash(int steps) {
    engine::PlayerPrefs::OpenInMemory();
    engine::Runtime rt;
    engine::SceneManager::Register("Splash", [] {
        GameObject* o = GameObject::Create("Splash");
        auto* bar = GameObject::Create("FillBar", &o->transform())->AddComponent<engine::Image>();
        bar->SetFillAmount(0);
        auto* text = GameObject::Create("progressText", &o->transform())->AddComponent<engine::Text>();
        auto* s = o->AddComponent<game::LoadSplash>();
        s->FillBar = bar;
        s->progressText = text;
    });
    engine::SceneManager::RegisterStaged("Garage", [steps] {
        engine::StagedScene s;
        for (int i = 0; i < steps; ++i) s.prepare.push_back([] {});
        s.build = [] { GameObject::Create("Menu"); };
        return s;
    });
    rt.LoadSceneNow("Splash");
    std::vector<Seen> seen;
    for (int i = 0; i < 200 && rt.activeScene() == "Splash"; ++i) {
        rt.Frame(kFrame);
        GameObject* bar = GameObject::Find("FillBar");
        GameObject* text = GameObject::Find("progressText");
        seen.push_back({text ? text->GetComponent<engine::Text>()->text() : "",
                        bar ? bar->GetComponent<engine::Image>()->fillAmount() : -1, rt.activeScene()});
    }
    EXPECT_EQ(game::PrefManager::IsSplash(), 1);
    return seen;
}

// Frames that showed "100%" with a full bar before the menu.
int FullFrames(const std::vector<Seen>& seen) {
    int n = 0;
    for (const Seen& s : seen) n += s.scene == "Splash" && s.text == "100%" && s.fill == 1.f;
    return n;
}
}  // namespace

TEST(LoadSplash, PercentTextHasTwoDigitsAtLeast) {
    EXPECT_EQ(game::LoadSplash::PercentText(0), "00%");
    EXPECT_EQ(game::LoadSplash::PercentText(0.07f), "07%");
    EXPECT_EQ(game::LoadSplash::PercentText(0.225f), "23%");  // rounded, not cut
    EXPECT_EQ(game::LoadSplash::PercentText(0.9f), "90%");
    EXPECT_EQ(game::LoadSplash::PercentText(1), "100%");
}

TEST(LoadSplash, ShowsRealProgressThenHoldsTheFullBarBeforeTheMenu) {
    const auto seen = RunSplash(6);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().scene, "Garage");
    // First frame: the sequence waits a frame, so nothing is written yet; then "00%" appears.
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen[1].text, "00%");
    EXPECT_FLOAT_EQ(seen[1].fill, 0);
    // Each preparation step is a sixth of 90%: 15%, 30%, ... in order, never going back; the
    // poll that finds the load ready shows "100%" at once.
    std::vector<std::string> texts;
    float last = 0;
    for (const Seen& s : seen) {
        if (s.scene != "Splash") continue;
        if (texts.empty() || texts.back() != s.text) texts.push_back(s.text);
        EXPECT_GE(s.fill, last);
        last = s.fill;
    }
    const std::vector<std::string> expected = {"", "00%", "15%", "30%", "45%", "60%", "75%", "100%"};
    EXPECT_EQ(texts, expected);
    // 0.5 s at 60 frames a second: about 30 frames at "100%" and a full bar.
    EXPECT_GE(FullFrames(seen), 30);
}

TEST(LoadSplash, ALoadReadyAtTheFirstPollStillHoldsTheFullBar) {
    const auto seen = RunSplash(0);
    EXPECT_EQ(seen.back().scene, "Garage");
    EXPECT_GE(FullFrames(seen), 30);
    for (const Seen& s : seen)
        if (s.scene == "Splash" && s.text == "100%") {
            EXPECT_FLOAT_EQ(s.fill, 1);
        }
}
