// Cost of the preference store: a property read and write through PrefManager (memory), the
// same read as a SQLite query (what reading from the file each time would cost), and the time
// to commit 1,000 changed keys to prefs.sqlite3 (WAL, synchronous=FULL).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/prefs/PlayerPrefs.h"
#include "game/PrefManager.h"

namespace {
namespace fs = std::filesystem;
using game::PrefManager;

// A data folder of its own under the system's temp folder, removed afterwards.
struct BenchDir {
    fs::path path = fs::temp_directory_path() / ("coachway-bench-prefs-" + std::to_string(getpid()));
    BenchDir() { fs::create_directories(path); }
    ~BenchDir() {
        engine::PlayerPrefs::OpenInMemory();
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

void BM_PrefManagerRead(benchmark::State& state) {
    BenchDir dir;
    engine::PlayerPrefs::Open(dir.path.string());
    for (int i = 0; i < 200; ++i) PrefManager::SaveCustomization("filler", i, 1.0f);  // a realistic key count
    PrefManager::SetEngineSoundEffect(1);
    for (auto _ : state) benchmark::DoNotOptimize(PrefManager::EngineSoundEffect());
}
BENCHMARK(BM_PrefManagerRead);

void BM_PrefManagerReadPerVehicle(benchmark::State& state) {
    BenchDir dir;
    engine::PlayerPrefs::Open(dir.path.string());
    PrefManager::SetEnginUpgradeValue(12, 0.5f);
    for (auto _ : state) benchmark::DoNotOptimize(PrefManager::GetEnginUpgradeValue(12));
}
BENCHMARK(BM_PrefManagerReadPerVehicle);

void BM_PrefManagerWrite(benchmark::State& state) {
    BenchDir dir;
    engine::PlayerPrefs::Open(dir.path.string());
    int cash = 0;
    // Every write changes the value, so each one is queued for the background writer.
    for (auto _ : state) PrefManager::SetPlayerLocalMoney(++cash);
}
BENCHMARK(BM_PrefManagerWrite);

void BM_SameReadAsSqliteQuery(benchmark::State& state) {
    BenchDir dir;
    engine::PlayerPrefs::Open(dir.path.string());
    for (int i = 0; i < 200; ++i) PrefManager::SaveCustomization("filler", i, 1.0f);
    PrefManager::SetEngineSoundEffect(1);
    engine::PlayerPrefs::Save();
    sqlite3* db = nullptr;
    sqlite3_open_v2((dir.path / "prefs.sqlite3").c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1 AND kind = 'int'", -1, &st, nullptr);
    for (auto _ : state) {
        sqlite3_bind_text(st, 1, "EngineSoundEffect", -1, SQLITE_STATIC);
        int value = 1;
        if (sqlite3_step(st) == SQLITE_ROW) value = sqlite3_column_int(st, 0);
        sqlite3_reset(st);
        benchmark::DoNotOptimize(value);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
}
BENCHMARK(BM_SameReadAsSqliteQuery);

void BM_WriteBack1000ChangedKeys(benchmark::State& state) {
    BenchDir dir;
    engine::PrefStore::Options o;
    o.backgroundWriter = false;  // only the flush below writes
    engine::PlayerPrefs::Open(dir.path.string(), o);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        for (int i = 0; i < 1000; ++i)
            PrefManager::SaveCustomization("bodyglossiness", i, static_cast<float>(round));
        state.ResumeTiming();
        if (!engine::PlayerPrefs::Save()) state.SkipWithError("the write-back was refused");
    }
    state.counters["keys"] = 1000;
}
BENCHMARK(BM_WriteBack1000ChangedKeys)->Unit(benchmark::kMillisecond);

// One changed key: the fixed cost of a committed batch (mostly the WAL's sync).
void BM_WriteBackOneChangedKey(benchmark::State& state) {
    BenchDir dir;
    engine::PrefStore::Options o;
    o.backgroundWriter = false;
    engine::PlayerPrefs::Open(dir.path.string(), o);
    int cash = 0;
    for (auto _ : state) {
        PrefManager::SetPlayerLocalMoney(++cash);
        if (!engine::PlayerPrefs::Save()) state.SkipWithError("the write-back was refused");
    }
}
BENCHMARK(BM_WriteBackOneChangedKey)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
