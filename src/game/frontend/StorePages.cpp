/*
 * Keeps one process-wide set of store settings and builds page addresses from it on request.
 * Configure has to run before the page methods, because an empty base gives an empty address,
 * which Open refuses with an error line.
 */
#include "game/frontend/StorePages.h"

#include "engine/core/Log.h"
#include "engine/core/PercentEncode.h"
#include "engine/platform/Application.h"

namespace game {

namespace {
StoreSettings& Current() {
    // Created on first use, so the settings can be reached regardless of static initialisation
    // order.
    static StoreSettings settings;
    return settings;
}
}  // namespace

void StorePages::Configure(StoreSettings settings) {
    Current() = std::move(settings);
}

const StoreSettings& StorePages::settings() {
    return Current();
}

std::string StorePages::Address(const std::string& base, const std::string& path, const Query& query) {
    if (base.empty()) return "";
    std::string address = base;
    while (!address.empty() && address.back() == '/') address.pop_back();
    address += "/" + path;
    // The first pair is introduced by '?' and later ones by '&', so pairs a=1 and b=2 give
    // ?a=1&b=2.
    char separator = '?';
    for (const auto& [key, value] : query) {
        address += separator + key + "=" + engine::PercentEncode(value);
        separator = '&';
    }
    return address;
}

std::string StorePages::AppPage() {
    return Address(Current().baseAddress, "store/apps/details", {{"id", engine::Application::identifier()}});
}

std::string StorePages::DeveloperPage() {
    return Address(Current().baseAddress, "store/apps/developer", {{"id", Current().developerName}});
}

bool StorePages::Open(const std::string& address) {
    if (address.empty()) {
        engine::Log::Error("no application store address is set");
        return false;
    }
    return engine::Application::OpenURL(address);
}

}  // namespace game
