// The cockpit buttons of route play: wiper, horn, right mirror, cruise control with its target
// speed, and the tow back to the last save point. The route controller's cockpit operations
// forward here.
#pragma once

#include "engine/core/Ref.h"
#include "game/route/RouteServices.h"
#include "vehicle/VehicleSettings.h"

namespace engine {
class GameObject;
class Image;
class Transform;
}  // namespace engine

namespace game {

class UIManager;

class Cockpit {
public:
    struct Parts {
        UIManager* ui = nullptr;              // wiper image, mirror view, cruise controls, fade panel
        engine::Ref<engine::GameObject> bus;  // the spawned bus: wiper animator, mirror camera
        RouteServices services;
    };
    // The controller's fields the cockpit works on.
    struct Fields {
        int& targetSpeed;
        bool& iswiper;
    };

    // The cruise target starts at 60 and steps by 5 in the unit shown. Its range is one range of
    // speeds, 30 to 120 km/h: in mph it is 20 to 75, the steps nearest those speeds.
    static constexpr int kCruiseStart = 60, kCruiseStep = 5, kCruiseMinKmh = 30, kCruiseMaxKmh = 120;
    struct CruiseRange {
        int min, max;
    };
    static CruiseRange CruiseRangeIn(vehicle::SpeedUnit unit);
    // `target` (in `from`) as the step of `to`'s range nearest the same speed.
    static int ConvertCruiseTarget(int target, vehicle::SpeedUnit from, vehicle::SpeedUnit to);

    Cockpit(Parts parts, Fields fields);

    void Wiper();
    void Horn(bool horn);
    void RightMirrir(engine::Image* image);
    void CruiseControll(engine::Image* image);
    void ChangeSpeedLimit(bool isUp);
    // The speed unit changed: the target keeps its speed as nearly as the new unit's steps allow.
    void ChangeSpeedUnit(vehicle::SpeedUnit from, vehicle::SpeedUnit to);
    // Puts the bus at `respawnPoint` (the last save point passed, or the route's start).
    void Tow(engine::Transform* respawnPoint);

private:
    void ShowTarget();

    Parts parts_;
    Fields fields_;
};

}  // namespace game
