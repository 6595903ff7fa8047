// --autopilot --repeat N: N routes in a row in one process. After each completed route, once
// the menu scene is up and has run a frame, it notes the route's figures and what is alive
// (objects, timed sequences, resident memory), then loads "GamePlay" again by name, so it
// does not depend on the menu's widgets.
#pragma once

#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
class Runtime;
}

namespace app {

class RouteSoak {
public:
    explicit RouteSoak(uint32_t routes) : routes_(routes) {}
    // Called after every frame; true once every route is done.
    bool AfterFrame(engine::Runtime& runtime, double simulatedSeconds);
    bool done() const { return samples_.size() >= routes_; }
    // When the route being driven started, in simulated seconds of the run.
    double routeStartedAt() const { return routeStart_; }
    // One entry per completed route.
    nlohmann::json Report() const;

    // Resident memory of this process in KiB (0 where it cannot be read).
    static uint64_t ResidentKiB();

private:
    enum class Phase { Driving, InMenu, Loading };
    uint32_t routes_;
    Phase phase_ = Phase::Driving;
    double routeStart_ = 0;
    double menuStart_ = 0;
    std::vector<nlohmann::json> samples_;
};

}  // namespace app
