/*
 * Starts from the defaults in AppSettings and overwrites a field only where the parsed JSON holds
 * a string for it, so a bad file or value still yields usable settings.
 */
#include "content/AppSettings.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/TextFile.h"

namespace content {

namespace {
// `out` comes in holding the default. An absent key, or a parent that is no object, leaves it
// silently; only a present value of another type is logged. The contains test must come first, as
// a const json may not be indexed by a missing key.
void Read(const nlohmann::json& parent, const char* key, std::string& out, const std::string& path) {
    if (!parent.is_object() || !parent.contains(key)) return;
    if (parent[key].is_string())
        out = parent[key].get<std::string>();
    else
        engine::Log::Error(path + ": \"" + key + "\" should be a string; using \"" + out + "\"");
}
}  // namespace

AppSettings LoadAppSettings(const std::string& path) {
    AppSettings s;
    std::string error;
    const auto read = engine::ReadJsonFile(path, &error, {64 * 1024, 8});
    if (!read || !read->is_object()) {
        engine::Log::Error("cannot read the game's settings (" +
                           (read ? path + " is not a JSON object" : error) + "); using the defaults");
        return s;
    }
    const nlohmann::json& doc = *read;
    Read(doc, "appIdentifier", s.appIdentifier, path);
    const nlohmann::json none = nlohmann::json::object();
    // `none` stands in for an absent section, so the Reads below find no keys. With "store": 5,
    // Read's is_object test likewise keeps both defaults.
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
