/*
 * Looks for the nearest vehicle and the stop line ahead, both from the bus footprint's `to`, and
 * returns the closer one as the leader to follow.
 */
#include "game/route/LeaderAhead.h"

#include "game/traffic/TrafficManager.h"

namespace game {

std::optional<AutopilotDriver::Leader> LeaderAhead(float speed) {
    TrafficManager* traffic = TrafficManager::Instance.Get();
    if (!traffic) return std::nullopt;
    const auto footprint = traffic->BusFootprint();
    if (!footprint) return std::nullopt;
    std::optional<AutopilotDriver::Leader> leader;
    if (traffic->traffic())
        if (const auto ahead =
                traffic->traffic()->NearestAhead(footprint->to, footprint->left - 0.2f, footprint->right + 0.2f))
            leader = AutopilotDriver::Leader{ahead->gap, ahead->speed};
    // The line replaces a vehicle when strictly nearer: with a gap of 30 and a line at 18, the
    // leader is 18 away at speed 0.
    if (const auto line = traffic->StopLineAhead(footprint->to, speed))
        if (!leader || *line < leader->gap) leader = AutopilotDriver::Leader{*line, 0};
    return leader;
}

}  // namespace game
