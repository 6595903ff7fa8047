/*
 * Copies the played route's path points at start, then moves an index along them as the bus comes
 * within 50 units of the next one. After start, the length is worked out again only at that
 * moment, so the figure changes in steps and not with the bus's movement. The straight gap between
 * the bus and its next point is not part of it.
 */
#include "game/route/CarDistanceTracker.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/route/GameManager.h"
#include "game/route/RouteFormat.h"
#include "game/route/UIManager.h"

namespace game {

void CarDistanceTracker::Start() {
    currentWaypoint = 0;
    GameManager* gm = GameManager::Instance.Get();
    // The route the controller plays.
    const int map = gm ? gm->levelNo : -1;
    const int routes = gm && gm->uiManager ? static_cast<int>(gm->uiManager->LevelTaxi.size()) : 0;
    if (map >= 0 && map < routes) waypoints = gm->uiManager->LevelTaxi[static_cast<size_t>(map)].waypoints;
    remainingDistance = GetRemainingDistance();
}

void CarDistanceTracker::Update() {
    GameManager* gm = GameManager::Instance.Get();
    if (!gm || waypoints.empty() || currentWaypoint < 0 ||
        currentWaypoint >= static_cast<int>(waypoints.size()))
        return;
    engine::Transform* next = waypoints[static_cast<size_t>(currentWaypoint)];
    if (!next || !gm->isLevelStarted) return;
    if (glm::length(transform().position() - next->position()) >= 50.f) return;
    currentWaypoint += 1;
    if (currentWaypoint >= static_cast<int>(waypoints.size())) currentWaypoint = 0;
    remainingDistance = GetRemainingDistance();
    if (gm->uiManager && gm->uiManager->distanceTrackerText)
        gm->uiManager->distanceTrackerText->SetText(FormatDistance(remainingDistance));
}

float CarDistanceTracker::GetRemainingDistance() const {
    float sum = 0;
    // Testing i + 1 keeps an empty path from underflowing the unsigned size. With points at 0, 100
    // and 250 on a line and index 1, the sum is 150.
    for (size_t i = static_cast<size_t>(std::max(currentWaypoint, 0)); i + 1 < waypoints.size(); ++i)
        if (waypoints[i] && waypoints[i + 1])
            sum += glm::length(waypoints[i + 1]->position() - waypoints[i]->position());
    return sum;
}

}  // namespace game
