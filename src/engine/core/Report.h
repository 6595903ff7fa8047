// The run report (--report FILE): named values that any part of the game sets or provides,
// gathered into one JSON object when the program exits.
#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class Report {
public:
    static void Set(const std::string& key, nlohmann::json value);
    // A provider is asked for its value when the report is written.
    static void Provide(const std::string& key, std::function<nlohmann::json()> provider);
    static nlohmann::json Collect();
    static void Clear();
};

}  // namespace engine
