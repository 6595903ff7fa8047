/*
 * Fetches the remote configuration when the component wakes, then stores the ad switch and shows
 * or hides the update pop-up by comparing the published version with the installed one. The fetch
 * completes through a handler that lives from Awake to OnDestroy.
 */
#include "game/frontend/ConfigSetting.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Report.h"
#include "engine/core/TextFile.h"
#include "engine/platform/Application.h"
#include "game/PrefManager.h"
#include "game/frontend/AppVersion.h"
#include "game/frontend/StorePages.h"

namespace game {

void ConfigSetting::Awake() {
    services::RemoteConfigService* service = services::RemoteConfigService::Instance();
    if (!service) return;
    service->SetEnvironmentID(EnvironmentID);
    // A document that gives neither value is no configuration: it must not replace a good one.
    service->SetExpectedValues({{kShowAdKey, services::ExpectedValue::Kind::Bool},
                                {kVersionKey, services::ExpectedValue::Kind::String}});
    // The handler holds a Ref and looks the component up on each call, so a completion after its
    // destruction does nothing.
    engine::Ref<ConfigSetting> self(this);
    handler_ = service->AddFetchCompleted([self](const services::FetchResponse& response) {
        if (ConfigSetting* c = self.Get()) c->VersionCodeValue(response);
    });
    // Requested last, so the expected values and the handler are in place before any response can
    // arrive.
    service->FetchConfigs(UserAttributes{}, AppAttributes{});
}

void ConfigSetting::OnDestroy() {
    services::RemoteConfigService* service = services::RemoteConfigService::Instance();
    // A zero handler means there is nothing to remove, as when Awake found no service.
    if (service && handler_) service->RemoveFetchCompleted(handler_);
    handler_ = 0;
}

void ConfigSetting::VersionCodeValue(const services::FetchResponse&) {
    services::RemoteConfigService* service = services::RemoteConfigService::Instance();
    if (!service) return;
    // Values are read from the service, not the response. The ad switch is stored before the
    // versions are parsed, so an unreadable version does not block it.
    PrefManager::SetIsShowAd(service->GetBool(kShowAdKey, false));
    versionCode = service->GetString(kVersionKey, kVersionDefault);
    const auto remote = AppVersion::Parse(versionCode);
    const auto installed = AppVersion::Parse(engine::Application::version());
    if (!remote || !installed) {
        // Nothing to compare: the ad switch is stored, the pop-up keeps its state.
        // The published text comes from the server: escaped and cut, it cannot forge a line.
        engine::Log::Error("cannot compare the versions " + engine::QuoteForLog(versionCode) +
                           " (published) and " + engine::QuoteForLog(engine::Application::version()) +
                           " (installed)");
        return;
    }
    // Components compare as numbers: "1.10" is newer than "1.9". An equal or older published
    // version hides the pop-up.
    const bool newer = *remote > *installed;
    if (engine::GameObject* popUp = PopUp.Get()) popUp->SetActive(newer);
    engine::Report::Set("updatePopUpShown", newer);
    if (newer)
        engine::Log::Error("Upgrade Game ");
    else
        engine::Log::Info("EveryThing Is Cool No need To upgrade Game");
}

void ConfigSetting::UpdateGame() {
    StorePages::Open(StorePages::AppPage());
}

}  // namespace game
