// The game's own settings from assets/app.json: the application identifier, the store's
// address and the publisher's developer name, and where the remote configuration lives.
#pragma once

#include <string>

namespace content {

struct AppSettings {
    std::string appIdentifier = "com.coachway.game";
    std::string storeBaseAddress;
    std::string developerName;
    std::string remoteConfigAddress;  // base of "<base>/<environment>.json"; empty: none
    std::string remoteConfigEnvironment = "production";
};

// Missing or mistyped values keep their defaults, with an error line; never throws.
AppSettings LoadAppSettings(const std::string& path);
// assets/app.json of this build.
AppSettings LoadAppSettings();

}  // namespace content
