// The garage's catalogue: one record per bus, in vehicle-index order (the same order as the
// gameplay scene's bus templates). Authored data: the content layer fills it from
// assets/vehicles.json.
#pragma once

#include <string>
#include <vector>

namespace game {

struct CarManagers {
    std::string CarName;  // no garage operation shows it
    float Speed = 0;      // top speed, km/h; its bar fills to Speed / 1000 * 2
    float Handling = 0;   // percent, 0..100
    float Break = 0;      // braking, percent, 0..100
    int rewardCount = 0;  // rewarded videos that unlock the bus
    std::string displayPrice;  // the price tag, written from CarPrice (`PriceLabel`)
    int CarPrice = 0;
    std::string CarObj;  // the showroom template placed on the stand
};

struct VehicleManager {
    std::vector<CarManagers> carManager;
};

}  // namespace game
