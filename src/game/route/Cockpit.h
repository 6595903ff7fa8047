// The cockpit buttons of route play: wiper, horn, right mirror, cruise control with its target
// speed, and the tow back to the last save point. The route controller's cockpit operations
// forward here.
#pragma once

#include "engine/core/Ref.h"
#include "game/route/RouteServices.h"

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
    // The controller's fields the cockpit works on; the settings screen converts `targetSpeed`
    // when the speed unit changes.
    struct Fields {
        int& targetSpeed;
        bool& iswiper;
    };

    static constexpr int kCruiseStart = 60, kCruiseStep = 5, kCruiseMin = 30, kCruiseMax = 120;

    Cockpit(Parts parts, Fields fields);

    void Wiper();
    void Horn(bool horn);
    void RightMirrir(engine::Image* image);
    void CruiseControll(engine::Image* image);
    void ChangeSpeedLimit(bool isUp);
    // Puts the bus at `respawnPoint` (the last save point passed, or the route's start).
    void Tow(engine::Transform* respawnPoint);

private:
    void ShowTarget();

    Parts parts_;
    Fields fields_;
};

}  // namespace game
