/*
 * Keeps fixed values and provider callbacks in two process-wide tables and merges them on request.
 */
#include "engine/core/Report.h"

#include <map>

namespace engine {

namespace {
nlohmann::json& Values() {
    static nlohmann::json v = nlohmann::json::object();
    return v;
}
std::map<std::string, std::function<nlohmann::json()>>& Providers() {
    static std::map<std::string, std::function<nlohmann::json()>> p;
    return p;
}
}  // namespace

void Report::Set(const std::string& key, nlohmann::json value) {
    // A repeated key replaces the earlier value.
    Values()[key] = std::move(value);
}
void Report::Provide(const std::string& key, std::function<nlohmann::json()> provider) {
    Providers()[key] = std::move(provider);
}
nlohmann::json Report::Collect() {
    nlohmann::json out = Values();
    // Providers run last and win over a set value with the same key; what they capture must still
    // exist.
    for (const auto& [key, provider] : Providers()) out[key] = provider();
    return out;
}
void Report::Clear() {
    Values() = nlohmann::json::object();
    Providers().clear();
}

}  // namespace engine
