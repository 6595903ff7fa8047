// Reads the game's remote configuration once when created: the switch for interstitial
// advertisements, kept as IsShowAd, and the newest published version, which shows the update
// pop-up when it is newer than the installed one. The pop-up's update control opens the
// game's store page.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "services/remoteconfig/RemoteConfigService.h"

namespace engine {
class GameObject;
}

namespace game {

class ConfigSetting : public engine::Component {
public:
    // The fetch request carries no attributes.
    struct UserAttributes {};
    struct AppAttributes {};

    static constexpr const char* kShowAdKey = "AndroidShowAd";
    static constexpr const char* kVersionKey = "AndroidVersion";
    static constexpr const char* kVersionDefault = "0.0.0";

    std::string versionCode;  // the newest version last read; empty until a fetch completes
    bool showAd = false;      // authored; not used
    std::string EnvironmentID;
    engine::Ref<engine::GameObject> PopUp;

    void Awake() override;
    void OnDestroy() override;

    // The fetch-completed handler: applies whatever configuration the service holds now.
    void VersionCodeValue(const services::FetchResponse& response);
    // The pop-up's update control.
    void UpdateGame();

private:
    services::RemoteConfigService::HandlerId handler_ = 0;
};

}  // namespace game
