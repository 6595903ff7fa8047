// The windowed game's notice while the store cannot write: shown with the reason, hidden
// again once a write succeeds, and never in the way of a touch.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/SaveNotice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Graphic.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

TEST(SaveNotice, ShowsWhileWritesFailAndHidesWhenTheyWorkAgain) {
    testing_support::TempDir dir;
    testing_support::LogCapture log;
    const fs::path data = dir.path() / "data";
    std::ofstream(data) << "a file where the data folder should be";
    engine::PrefStore::Options o;
    o.backgroundWriter = false;
    engine::PlayerPrefs::Open(data.string(), o);

    engine::Runtime runtime;
    auto* notice = runtime.AddSystem<app::SaveNotice>();
    engine::SceneManager::Register("A", [] {});
    engine::SceneManager::Register("B", [] {});
    runtime.LoadSceneNow("A");
    engine::PlayerPrefs::SetInt("PlayerLocalMoney", 900);
    EXPECT_FALSE(engine::PlayerPrefs::Save());
    runtime.Frame(1.f / 60.f);
    EXPECT_EQ(notice->shownText(), "Progress can't be saved: not a file");
    // Text only: nothing on the notice catches a touch meant for the game.
    engine::GameObject* root = engine::GameObject::Find("SaveNotice");
    ASSERT_NE(root, nullptr);
    for (auto* g : root->GetComponentsInChildren<engine::Graphic>()) EXPECT_FALSE(g->raycastTarget);

    engine::SceneManager::LoadScene("B");  // kept across scene loads
    runtime.Frame(1.f / 60.f);
    EXPECT_EQ(notice->shownText(), "Progress can't be saved: not a file");

    fs::remove(data);
    fs::create_directory(data);
    EXPECT_TRUE(engine::PlayerPrefs::Save());
    runtime.Frame(1.f / 60.f);
    EXPECT_EQ(notice->shownText(), "");
    EXPECT_FALSE(root->activeSelf());
    engine::PlayerPrefs::Close();
}

// A browser keeps the data folder in its own storage: while it refuses the copies (full,
// private browsing) the notice says so, though the file itself was written, and it goes once
// a copy is kept again.
TEST(SaveNotice, ShowsWhileTheLastingCopyOfTheDataFolderIsRefused) {
    testing_support::TempDir dir;
    engine::PrefStore::Options o;
    o.backgroundWriter = false;
    fs::create_directory(dir.path() / "data");
    engine::PlayerPrefs::Open((dir.path() / "data").string(), o);
    engine::Runtime runtime;
    auto* notice = runtime.AddSystem<app::SaveNotice>();
    engine::SceneManager::Register("A", [] {});
    runtime.LoadSceneNow("A");
    engine::PlayerPrefs::SetInt("PlayerLocalMoney", 900);
    ASSERT_TRUE(engine::PlayerPrefs::Save());

    engine::Application::SetPersistentDataProblem("the browser refused to keep it");
    runtime.Frame(1.f / 60.f);
    EXPECT_EQ(notice->shownText(), "Progress can't be saved: the browser refused to keep it");
    engine::Application::SetPersistentDataProblem("");
    runtime.Frame(1.f / 60.f);
    EXPECT_EQ(notice->shownText(), "");
    engine::PlayerPrefs::Close();
}
