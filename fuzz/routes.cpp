// assets/routes.json: the catalogue is read and checked, or refused with a reason.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "content/RouteCatalog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const auto catalogue =
        content::RouteCatalog::Parse(std::string(reinterpret_cast<const char*>(data), size), &error);
    if (!catalogue) {
        if (error.empty()) std::abort();
        return 0;
    }
    // What the checks let through is what the scene builder relies on.
    for (const auto& r : catalogue->routes) {
        if (r.controlPoints.size() < 2 || r.stands.empty()) std::abort();
        for (const auto& p : r.controlPoints)
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) std::abort();
        for (const auto& s : r.stands)
            if (!std::isfinite(s.distance) || s.passengers < 0) std::abort();
    }
    return 0;
}
