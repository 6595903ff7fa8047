// The road's traffic in the gameplay scene: steps the traffic model every physics step with
// the player's bus as an obstacle and the driving camera as the eye the watchdog hides from,
// then puts each vehicle's object where the model has it, with brake lamps and blinkers.
// The route's figures go to RouteStats for the run report.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/traffic/RoadLine.h"
#include "game/traffic/TrafficModel.h"

namespace game {

// The scene objects of one vehicle, built by the route's content.
struct TrafficVisual {
    engine::GameObject* root = nullptr;
    std::vector<engine::GameObject*> brakeLamps;  // shown while it slows or stands
    std::vector<engine::GameObject*> leftBlinkers, rightBlinkers;
};

class TrafficManager : public engine::Component {
public:
    static inline engine::Ref<TrafficManager> Instance;

    RoadLine road;
    std::unique_ptr<TrafficModel> model;
    std::vector<TrafficVisual> visuals;  // by vehicle index of the model
    float busLength = 12.f;              // the player's bus, bumper to bumper
    float busWidth = 2.55f;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    // The player's bus as the model sees it (null without a bus).
    std::optional<TrafficObstacle> BusFootprint() const;
    // Metres from road distance `front` to the next stop line of the forward lane that a
    // driver at `speed` must stop at (red, or amber with room to stop), within `range`.
    std::optional<float> StopLineAhead(float front, float speed, float range = 150.f) const;
    const TrafficModel* traffic() const { return model.get(); }
    // The settings' traffic density during the route: vehicles come and go out of sight.
    void SetDensity(int vehicles);

private:
    void Place(size_t i, const TrafficVehicle& v, float acceleration);
    std::vector<engine::Vector3> lastPosition_;
    std::vector<float> lastSpeed_;
    std::vector<float> lastYaw_;
    mutable size_t busHint_ = 0;
};

}  // namespace game
