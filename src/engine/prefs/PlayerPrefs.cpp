/*
 * Holds the one current PrefStore behind a function-local static and forwards the static calls to
 * it. Open, OpenInMemory and Close swap the store; the rest reach whichever is current through
 * Store().
 */
#include "engine/prefs/PlayerPrefs.h"

#include <filesystem>
#include <memory>

namespace engine {

namespace {
// Built on first use, so a call made during another file's static initialisation still finds a
// store.
std::unique_ptr<PrefStore>& Current() {
    static std::unique_ptr<PrefStore> store = std::make_unique<PrefStore>();
    return store;
}
}  // namespace

void PlayerPrefs::Open(const std::string& dataDir, PrefStore::Options options) {
    auto& store = Current();
    store.reset();  // flushes and closes the previous file before the new one is read
    store = std::make_unique<PrefStore>((std::filesystem::path(dataDir) / "prefs.sqlite3").string(), options);
}

void PlayerPrefs::OpenInMemory() {
    // Until the next line the pointer is null, so nothing run by the old store's destructor may
    // call back into Store().
    Current().reset();
    Current() = std::make_unique<PrefStore>();
}

PrefStore::CloseResult PlayerPrefs::Close(std::chrono::milliseconds budget) {
    const PrefStore::CloseResult result = Current()->Close(budget);
    // Destroys the closed store, which is why its result was taken first.
    OpenInMemory();
    return result;
}

// The reference dangles after the next Open, OpenInMemory or Close; fetch it again instead of
// keeping it.
PrefStore& PlayerPrefs::Store() {
    return *Current();
}

int32_t PlayerPrefs::GetInt(std::string_view key, int32_t defaultValue) {
    return Store().GetInt(key, defaultValue);
}
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return Store().GetFloat(key, defaultValue);
}
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Store().GetString(key, defaultValue);
}
void PlayerPrefs::SetInt(std::string_view key, int32_t value) {
    Store().Set(key, value);
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Store().Set(key, value);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    // Copies the characters, so the caller's buffer may go once this returns.
    Store().Set(key, std::string(value));
}
bool PlayerPrefs::HasKey(std::string_view key) {
    return Store().HasKey(key);
}
void PlayerPrefs::DeleteKey(std::string_view key) {
    Store().DeleteKey(key);
}
void PlayerPrefs::DeleteAll() {
    Store().DeleteAll();
}
void PlayerPrefs::Pump() {
    Store().Pump();
}

bool PlayerPrefs::Save() {
    return Store().Flush();
}

}  // namespace engine
