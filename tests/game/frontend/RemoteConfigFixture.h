// A runtime with the remote configuration service and its frame hook, the way the game runs
// them, and a ConfigSetting with its pop-up built as a scene would.
#pragma once

#include <chrono>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/frontend/ConfigSetting.h"
#include "services/remoteconfig/RemoteConfigService.h"

namespace testing_support {

// Fetch limits short enough for a quick suite, long enough for loopback under sanitizers.
inline services::FetchLimits QuickLimits() {
    services::FetchLimits limits;
    limits.connectTimeout = std::chrono::milliseconds(400);
    limits.totalTimeout = std::chrono::milliseconds(1500);
    return limits;
}

struct FrontendRun {
    explicit FrontendRun(services::RemoteConfigSettings settings) : service(std::move(settings)) {
        services::RemoteConfigService::SetInstance(&service);
        runtime.AddSystem<services::RemoteConfigSystem>(service);
        engine::Application::SetIdentity("com.coachway.game", "1.2.3");
    }
    ~FrontendRun() { services::RemoteConfigService::SetInstance(nullptr); }

    game::ConfigSetting* Spawn(bool popUpActive = false, const std::string& environment = "production") {
        engine::Runtime::BuildScope batch;
        popUp = engine::GameObject::Create("UpdatePopUp");
        popUp->SetActive(popUpActive);
        auto* c = engine::GameObject::Create("ConfigSetting")->AddComponent<game::ConfigSetting>();
        c->EnvironmentID = environment;
        c->PopUp = popUp;
        return c;
    }

    // Runs frames until `fetches` fetches were delivered (or the limit), noting the longest frame.
    void RunUntilFetched(int fetches, std::chrono::seconds limit = std::chrono::seconds(15)) {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (service.fetchesCompleted() < fetches && std::chrono::steady_clock::now() < until) Frame();
        framesUntilFetched = frames;
        for (int i = 0; i < 5; ++i) Frame();  // nothing more may arrive
    }
    void Frame() {
        const auto start = std::chrono::steady_clock::now();
        runtime.Frame(1.f / 60.f);
        longestFrame = std::max(longestFrame, std::chrono::steady_clock::now() - start);
        ++frames;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    bool PopUpShown() const { return popUp && popUp->activeSelf(); }

    services::RemoteConfigService service;  // outlives the runtime, as in the game
    engine::Runtime runtime;
    engine::GameObject* popUp = nullptr;
    std::chrono::steady_clock::duration longestFrame{};
    int frames = 0;
    int framesUntilFetched = 0;
};

}  // namespace testing_support
