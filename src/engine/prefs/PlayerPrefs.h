// The game's persistent key-value store, as one process-wide facade. Reads and writes touch
// memory only; the open store writes changes back to prefs.sqlite3 in the background.
// Use from the main thread. Until Open is called (and after Close) a memory-only store
// answers, so code and tests that never open a file still read defaults and keep writes.
#pragma once

#include <string>
#include <string_view>

#include "engine/prefs/PrefStore.h"

namespace engine {

class PlayerPrefs {
public:
    // Opens the store of `dataDir` (prefs.sqlite3), replacing the current one, which is
    // flushed first. Never fails: an unusable file leaves a store running from memory.
    static void Open(const std::string& dataDir, PrefStore::Options options = {});
    // Replaces the current store with an empty memory-only one (tests).
    static void OpenInMemory();
    // Flushes and closes the current store, giving a refusing disk up to `budget` to take the
    // last changes; a memory-only store answers afterwards. Says what could not be kept.
    static PrefStore::CloseResult Close(std::chrono::milliseconds budget = std::chrono::seconds(3));

    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetInt(std::string_view key, int32_t value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    // True when the key holds a value of any kind.
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Writes every change to the file now; false when the disk refused (retried later).
    // Changes of a batch still open (PrefStore::Batch on Store()) are not among them.
    static bool Save();
    // Commits a due batch when the store has no background writer; the frame loop calls it.
    static void Pump();

    static PrefStore& Store();
};

}  // namespace engine
