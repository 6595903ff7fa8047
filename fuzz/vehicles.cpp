// assets/vehicles.json: the bus catalogue is read, or replaced by one plain bus.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "content/BusBuilder.h"
#include "engine/core/Log.h"

// Writes the input bytes to a temporary file and loads it as a bus catalogue. Whatever the bytes
// are, the result must hold at least one bus, and each bus must have a finite mass, torque and top
// speed.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Set up once per process; the process id keeps parallel fuzzers off each other's file.
    static const std::string path = [] {
        engine::Log::SetSink([](engine::LogLevel, const std::string&) {});
        const char* tmp = std::getenv("TMPDIR");
        return std::string(tmp && *tmp ? tmp : "/tmp") + "/coachway-fuzz-vehicles-" + std::to_string(getpid()) +
               ".json";
    }();
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before the load.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    const auto buses = content::LoadBusCatalogue(path);
    if (buses.empty()) std::abort();
    for (const auto& b : buses)
        if (!std::isfinite(b.mass) || !std::isfinite(b.torque) || !std::isfinite(b.maxSpeedKmh)) std::abort();
    return 0;
}
