/*
 * Holds the active player vehicle and three lists of hooks in one shared object. Registering
 * replaces the active vehicle and then runs the registration hooks; the Notify calls run the other
 * two lists. Ids come from a single counter, so RemoveHook needs no hint about which list an id
 * belongs to.
 */
#include "vehicle/PlayerVehicles.h"

#include <algorithm>

#include "vehicle/VehicleController.h"

namespace vehicle {

namespace {
struct Hooks {
    engine::Ref<VehicleController> active;
    int nextId = 1;
    std::vector<std::pair<int, PlayerVehicles::VehicleHook>> registered, engineStarted;
    std::vector<std::pair<int, PlayerVehicles::WheelsHook>> wheels;
};
Hooks& H() {
    // Created on first use, so callers do not depend on static initialisation order.
    static Hooks h;
    return h;
}
// Copies first: a hook may add or remove hooks.
template <typename List, typename... Args>
void Call(const List& list, Args&&... args) {
    // A hook removed during the round still runs in it, and one added waits for the next.
    auto copy = list;
    for (auto& [id, fn] : copy)
        if (fn) fn(args...);
}
}  // namespace

VehicleController* PlayerVehicles::Active() {
    return H().active.Get();
}

void PlayerVehicles::Register(VehicleController& v) {
    // Set before the hooks run, so Active() already returns this vehicle inside them.
    H().active = &v;
    Call(H().registered, v);
}

void PlayerVehicles::Unregister(VehicleController& v) {
    // An older vehicle leaving does not clear a newer active one.
    if (H().active.Get() == &v) H().active.Reset();
}

int PlayerVehicles::OnRegistered(VehicleHook hook) {
    H().registered.emplace_back(H().nextId, std::move(hook));
    return H().nextId++;
}
int PlayerVehicles::OnEngineStarted(VehicleHook hook) {
    H().engineStarted.emplace_back(H().nextId, std::move(hook));
    return H().nextId++;
}
int PlayerVehicles::OnWheelsChanged(WheelsHook hook) {
    H().wheels.emplace_back(H().nextId, std::move(hook));
    return H().nextId++;
}

void PlayerVehicles::RemoveHook(int id) {
    auto drop = [id](auto& list) { std::erase_if(list, [id](const auto& e) { return e.first == id; }); };
    drop(H().registered);
    drop(H().engineStarted);
    drop(H().wheels);
}

void PlayerVehicles::ClearHooks() {
    // The id counter is not reset, so an old id can never remove a later hook.
    H().registered.clear();
    H().engineStarted.clear();
    H().wheels.clear();
}

void PlayerVehicles::NotifyEngineStarted(VehicleController& v) {
    Call(H().engineStarted, v);
}
void PlayerVehicles::NotifyWheelsChanged(VehicleController& v,
                                         const std::vector<engine::GameObject*>& copies) {
    Call(H().wheels, v, copies);
}

}  // namespace vehicle
