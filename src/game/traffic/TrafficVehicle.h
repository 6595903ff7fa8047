// One vehicle of the traffic: which kind, which lane it drives, where along it and how fast,
// and the small state its driver keeps (a pass under way, hazards after a knock, how long it
// has stood still). Plain data; TrafficModel moves it.
#pragma once

#include "game/traffic/Idm.h"

namespace game {

enum class TrafficKind { Car, Van, Truck, Bus };

struct TrafficKindSpec {
    float length = 4.4f;  // m
    float width = 1.8f;   // m
    IdmParams idm;
};
// Size and driving manners of each kind (a truck pulls away slowly and keeps a longer gap).
const TrafficKindSpec& SpecOf(TrafficKind kind);

struct TrafficVehicle {
    int id = 0;
    TrafficKind kind = TrafficKind::Car;
    int lane = 0;       // 0 runs with the road's distance, 1 against it
    float s = 0;        // centre, metres along the lane from its start
    float speed = 0;    // m/s along the lane
    float lateral = 0;  // centre, metres right of the road's centre line (in the road's direction)
    float length = 4.4f;
    float width = 1.8f;
    IdmParams idm;
    bool active = true;      // false while it waits out of sight for a place to come back
    float standstill = 0;    // s standing without a red light ahead (the watchdog's clock)
    bool excused = false;    // standing at a red light or in a queue behind one
    float hazard = 0;        // s of hazards left after the bus hit it
    bool touching = false;   // in contact with the bus now (a knock is counted once)
    bool passing = false;    // out in the other lane, going round a standing obstacle
    float passUntil = 0;     // lane position its rear must pass before it moves back
    int committedLine = -1;  // the stop line it goes through on amber (too close to stop)
    int sideRoad = -1;       // the side road (or junction arm) it is on, -1 on the main road
    float sideLeft = 0;      // m from its front to that side road's give-way or stop line
    int sideState = 0;       // 0 coming down to the line, 1 straight over the main road, 2 driving away
    int turn = 1;            // at the line: 1 right into the near lane, -1 left into the far one, 0 straight over
    float sideAt = 0;        // road distance of its way in states 1 and 2 (its lateral is `lateral`)
    int turnOff = -1;        // on the main road: the junction arm on its right it turns into, -1 none
    int decidedAt = -1;      // the junction whose turn it has decided on
    int indicator = 0;       // what its blinkers show: -1 left, 1 right, 2 hazards, 0 off
};

}  // namespace game
