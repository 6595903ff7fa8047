/*
 * Reads and parses JSON in stages that can each refuse: the file is loaded under a byte limit, its
 * text is scanned once for nesting depth, and what passes goes to the parser. A failure gives an
 * empty optional and, where the caller passed an error pointer, a reason; success leaves that
 * string untouched.
 */
#include "engine/core/JsonText.h"

#include "engine/core/TextFile.h"

namespace engine {

int JsonNestingDepth(std::string_view text, int limit) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (const char c : text) {
        // Brackets inside a string are no nesting: in {"a":"[\""} the escaped quote keeps the
        // string open, so the depth stays 1.
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
            if (deepest > limit) return limit + 1;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

std::optional<nlohmann::json> ParseJson(std::string_view text, int maxDepth, std::string* error) {
    if (JsonNestingDepth(text, maxDepth) > maxDepth) {
        if (error) *error = "nested deeper than " + std::to_string(maxDepth) + " levels";
        return std::nullopt;
    }
    // The false turns exceptions off, so bad input comes back as a discarded value instead of a
    // throw.
    auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        if (error) *error = "not valid JSON";
        return std::nullopt;
    }
    return doc;
}

std::optional<nlohmann::json> ReadJsonFile(const std::string& path, std::string* error,
                                           JsonFileLimits limits) {
    const TextFile file = ReadTextFile(path, limits.maxBytes);
    if (!file) {
        if (error) *error = file.error;
        return std::nullopt;
    }
    std::string why;
    auto doc = ParseJson(file.text, limits.maxDepth, &why);
    if (!doc && error) *error = QuoteForLog(path) + ": " + why;
    return doc;
}

}  // namespace engine
