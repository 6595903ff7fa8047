// A stand's parking zone: a trigger that knows which of the bus's four wheel corners are in.
#pragma once

#include <limits>

#include "engine/core/Component.h"

namespace game {

class ParkZone : public engine::Component {
public:
    engine::GameObject* Arrow = nullptr;  // guidance arrow, hidden once the bus arrives
    // Where the kerb runs beside the zone: its x in the zone's own space (the kerb is on the
    // +x side); NaN when the zone has no kerb. Passengers mind a stop far from it.
    float kerbX = std::numeric_limits<float>::quiet_NaN();

    // All four corners inside and the speed reading, truncated, is 0.
    bool CheckParker() const;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // Corner flags, read by the parking assist.
    bool cornerFL() const { return FL; }
    bool cornerFR() const { return FR; }
    bool cornerBL() const { return BL; }
    bool cornerBR() const { return BR; }

private:
    void SetCorner(const std::string& name, bool inside);
    bool FL = false, FR = false, BL = false, BR = false;
};

}  // namespace game
