/*
 * Fills a settings struct from a JSON file, starting from the struct's defaults and overwriting
 * only what is present as a string. A missing key passes silently, while a mistyped one is logged.
 */
#include "content/AppSettings.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace content {

namespace {
void Read(const nlohmann::json& parent, const char* key, std::string& out, const std::string& path) {
    // A section that is not an object is treated like one without the key, so nothing is logged.
    if (!parent.is_object() || !parent.contains(key)) return;
    if (parent[key].is_string())
        out = parent[key].get<std::string>();
    else
        engine::Log::Error(path + ": \"" + key + "\" should be a string; using \"" + out + "\"");
}
}  // namespace

AppSettings LoadAppSettings(const std::string& path) {
    AppSettings s;
    std::ifstream in(path);
    // With exceptions off, a missing file and broken JSON both give a value that is not an object,
    // so one check covers both.
    const auto doc = nlohmann::json::parse(in, nullptr, false);
    if (!doc.is_object()) {
        engine::Log::Error("cannot read the game's settings from " + path + "; using the defaults");
        return s;
    }
    Read(doc, "appIdentifier", s.appIdentifier, path);
    // Stands in for an absent section; store and remote may refer to it, so it must live as long
    // as they do.
    const nlohmann::json none = nlohmann::json::object();
    const nlohmann::json& store = doc.contains("store") ? doc["store"] : none;
    Read(store, "baseAddress", s.storeBaseAddress, path);
    Read(store, "developerName", s.developerName, path);
    const nlohmann::json& remote = doc.contains("remoteConfig") ? doc["remoteConfig"] : none;
    Read(remote, "baseAddress", s.remoteConfigAddress, path);
    Read(remote, "environmentId", s.remoteConfigEnvironment, path);
    return s;
}

AppSettings LoadAppSettings() {
    return LoadAppSettings(engine::Assets::Path("app.json"));
}

}  // namespace content
