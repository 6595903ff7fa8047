// The debug log: information and error lines to stderr. Tests capture it with a sink.
// Safe to call from any thread.
#pragma once

#include <functional>
#include <string>

namespace engine {

enum class LogLevel { Info, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;
    static void Info(const std::string& message);
    static void Error(const std::string& message);
    // Replaces the output (null restores stderr); returns the previous sink.
    static Sink SetSink(Sink sink);
    // Info lines are dropped when quiet (errors never are).
    static void SetQuiet(bool quiet);
};

}  // namespace engine
