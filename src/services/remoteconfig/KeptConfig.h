// The last good configuration document, kept in the data folder so that a run without
// network starts from what the last run with one fetched. Written atomically (temporary
// file, fsync, rename): a crash mid-write leaves the previous document whole.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace services {

// Deepest nesting a configuration document may have: it is an object of plain values, so a
// few levels leave room to grow and keep every walk of it shallow.
constexpr int kMaxDocumentDepth = 8;
// The kept file holds one document (at most the fetch's body cap) with its address and tag.
constexpr std::size_t kMaxKeptBytes = 1024 * 1024;

struct KeptConfig {
    std::string url;   // where it was fetched from
    std::string etag;  // the server's entity tag for it; empty when it sent none
    nlohmann::json config = nlohmann::json::object();  // key -> value
};

// Null when the file is absent or is not a kept document (a line in `error` says which).
std::optional<KeptConfig> LoadKeptConfig(const std::string& path, std::string* error = nullptr);
bool SaveKeptConfig(const std::string& path, const KeptConfig& kept, std::string* error = nullptr);

}  // namespace services
