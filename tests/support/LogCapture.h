// Captures the engine log for the lifetime of the object.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace testing_support {

// Swaps in a log sink that files each line under `errors` or `infos` and restores the former sink
// when destroyed, so overlapping captures must end in reverse order.
class LogCapture {
public:
    LogCapture() {
        // The sink holds `this`, so the object must not be copied or moved.
        previous_ = engine::Log::SetSink([this](engine::LogLevel level, const std::string& line) {
            (level == engine::LogLevel::Error ? errors : infos).push_back(line);
        });
    }
    ~LogCapture() { engine::Log::SetSink(std::move(previous_)); }
    bool HasErrorContaining(const std::string& text) const {
        for (const auto& e : errors)
            if (e.find(text) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> errors, infos;

private:
    engine::Log::Sink previous_;
};

}  // namespace testing_support
