// The store's file as found on disk: any bytes at prefs.sqlite3 must open without a crash,
// either as rows of the store or as a file moved aside, with a store that works afterwards.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"

namespace fs = std::filesystem;

namespace {
fs::path Folder() {
    static const fs::path dir = [] {
        const char* tmp = std::getenv("TMPDIR");
        fs::path d = fs::path(tmp && *tmp ? tmp : "/tmp") / ("coachway-fuzz-prefs-" + std::to_string(getpid()));
        fs::create_directories(d);
        engine::Log::SetSink([](engine::LogLevel, const std::string&) {});  // quiet: millions of runs
        return d;
    }();
    return dir;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path dir = Folder();
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) fs::remove_all(e.path(), ec);
    const fs::path file = dir / "prefs.sqlite3";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    engine::PrefStore::Options o;
    o.backgroundWriter = false;
    o.busyTimeout = std::chrono::milliseconds(0);
    engine::PrefStore store(file.string(), o);
    // Whatever was loaded reads back by kind, and the store still takes a write.
    const size_t loaded = store.size();
    store.Set("PlayerLocalMoney", int32_t{600});
    if (!store.Flush()) std::abort();
    if (store.GetInt("PlayerLocalMoney", 0) != 600) std::abort();
    if (store.size() < loaded || store.size() > loaded + 1) std::abort();
    return 0;
}
