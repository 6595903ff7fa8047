// JSON from outside (data files, the remote document) parsed within a nesting limit. The
// parser itself keeps no stack, but copying, printing and walking a document recurse once per
// level: a document nested deeper than its format needs is refused before it is parsed.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// The deepest nesting of arrays and objects in `text` (strings skipped); stops counting once
// past `limit` and returns limit + 1.
int JsonNestingDepth(std::string_view text, int limit);

// Null with `error` ("nested deeper than N levels", "not JSON") when it cannot be used.
std::optional<nlohmann::json> ParseJson(std::string_view text, int maxDepth, std::string* error);

// A data file read (ReadTextFile) and parsed; `error` names the file.
struct JsonFileLimits {
    std::size_t maxBytes = 4 * 1024 * 1024;
    int maxDepth = 64;
};
std::optional<nlohmann::json> ReadJsonFile(const std::string& path, std::string* error,
                                           JsonFileLimits limits = {});

}  // namespace engine
