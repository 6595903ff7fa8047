/*
 * Sends log lines to the installed sink, or to stderr without one, with a single mutex guarding
 * the sink and the quiet flag.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {

namespace {
std::mutex& LogMutex() {
    static std::mutex m;
    return m;
}
Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}
bool g_quiet = false;

void Write(LogLevel level, const std::string& message) {
    // Held while the sink runs, so a sink must not log or replace itself: the mutex is not
    // recursive.
    std::lock_guard lock(LogMutex());
    // Quiet drops information lines before the sink too.
    if (level == LogLevel::Info && g_quiet) return;
    if (auto& sink = CurrentSink()) {
        sink(level, message);
        return;
    }
    std::fprintf(stderr, "%s %s\n", level == LogLevel::Error ? "[error]" : "[info] ", message.c_str());
}
}  // namespace

void Log::Info(const std::string& message) {
    Write(LogLevel::Info, message);
}
void Log::Error(const std::string& message) {
    Write(LogLevel::Error, message);
}

Log::Sink Log::SetSink(Sink sink) {
    std::lock_guard lock(LogMutex());
    Sink old = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return old;
}

void Log::SetQuiet(bool quiet) {
    std::lock_guard lock(LogMutex());
    g_quiet = quiet;
}

}  // namespace engine
