#include "app/RouteSoak.h"

#include <unistd.h>

#include <fstream>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "game/route/RouteStats.h"

namespace app {

namespace {
constexpr const char* kMenu = "Garage";
constexpr const char* kRoute = "GamePlay";
// The menu's own timed start-up (the settings screen's one-second pass) ends before the
// sample, so a sequence still pending then is one the route left behind.
constexpr double kMenuSettleSeconds = 1.5;
}  // namespace

uint64_t RouteSoak::ResidentKiB() {
    std::ifstream statm("/proc/self/statm");
    uint64_t size = 0, resident = 0;
    if (!(statm >> size >> resident)) return 0;
    return resident * static_cast<uint64_t>(sysconf(_SC_PAGESIZE)) / 1024;
}

bool RouteSoak::AfterFrame(engine::Runtime& runtime, double simulatedSeconds) {
    const game::RouteStats& route = game::RouteStats::Current();
    switch (phase_) {
        case Phase::Driving:
            if (runtime.activeScene() != kMenu) return false;
            if (route.routeCompleted && route.menuLoadBegun) {
                phase_ = Phase::InMenu;  // the leaving sequence switched to the menu this frame
                menuStart_ = simulatedSeconds;
            } else {
                engine::SceneManager::LoadScene(kRoute);  // the run began in the menu
                phase_ = Phase::Loading;
            }
            return false;
        case Phase::InMenu: {
            if (simulatedSeconds - menuStart_ < kMenuSettleSeconds) return false;
            samples_.push_back({{"route", samples_.size() + 1},
                                {"mapId", route.mapId},
                                {"routeCompleted", route.routeCompleted},
                                {"standsServed", route.standsServed},
                                {"passengersBoarded", route.passengersBoarded},
                                {"routeCash", route.routeCash},
                                {"simulatedSeconds", menuStart_ - routeStart_},
                                {"gameObjects", runtime.ObjectCount()},
                                {"objects", engine::ObjectRegistry::LiveCount()},
                                {"liveSequences", runtime.scheduler().PendingCount()},
                                {"residentKiB", ResidentKiB()}});
            if (done()) return true;
            engine::SceneManager::LoadScene(kRoute);
            phase_ = Phase::Loading;
            return false;
        }
        case Phase::Loading:
            // The route scene's set-up has reset the route's figures by now.
            if (runtime.activeScene() == kRoute) {
                phase_ = Phase::Driving;
                routeStart_ = simulatedSeconds;
            }
            return false;
    }
    return false;
}

nlohmann::json RouteSoak::Report() const {
    return nlohmann::json(samples_);
}

}  // namespace app
