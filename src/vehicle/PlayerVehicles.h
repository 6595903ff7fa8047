// The package's registry of player vehicles. A player vehicle registers itself when it
// starts and becomes the active one; the game hears registrations (to fit the stored wheels),
// engine starts (to play "StartGame") and wheel changes through hooks, so this package never
// needs to know the game's own managers.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace vehicle {

class VehicleController;

class PlayerVehicles {
public:
    using VehicleHook = std::function<void(VehicleController&)>;
    using WheelsHook =
        std::function<void(VehicleController&, const std::vector<engine::GameObject*>& copies)>;

    // The active player vehicle, null when none is live.
    static VehicleController* Active();
    static void Register(VehicleController& v);
    static void Unregister(VehicleController& v);

    // Hooks; each returns an id for RemoveHook. They run on the main thread.
    static int OnRegistered(VehicleHook hook);
    static int OnEngineStarted(VehicleHook hook);
    static int OnWheelsChanged(WheelsHook hook);
    static void RemoveHook(int id);
    static void ClearHooks();

    // Called by the vehicles.
    static void NotifyEngineStarted(VehicleController& v);
    static void NotifyWheelsChanged(VehicleController& v, const std::vector<engine::GameObject*>& copies);
};

}  // namespace vehicle
