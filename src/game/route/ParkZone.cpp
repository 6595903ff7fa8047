/*
 * Enter and exit events set one flag per wheel corner, chosen by the name of the colliding object,
 * and CheckParker combines those flags with the vehicle's current speed. Nothing is counted, so a
 * corner's latest event decides its flag.
 */
#include "game/route/ParkZone.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/route/PlayerVehicle.h"

namespace game {

bool ParkZone::CheckParker() const {
    if (!(FL && FR && BL && BR)) return false;
    // Truncation toward zero: the bus counts as stopped strictly between -1 and 1.
    return static_cast<int>(PlayerVehicleSpeed()) == 0;
}

void ParkZone::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& o = other.gameObject();
    if (o.CompareTag("Player") && Arrow) Arrow->SetActive(false);
    SetCorner(o.name(), true);
}

void ParkZone::OnTriggerExit(engine::Collider& other) {
    SetCorner(other.gameObject().name(), false);
}

// A name outside these four leaves all the flags unchanged.
void ParkZone::SetCorner(const std::string& name, bool inside) {
    if (name == "FL")
        FL = inside;
    else if (name == "FR")
        FR = inside;
    else if (name == "BL")
        BL = inside;
    else if (name == "BR")
        BR = inside;
}

}  // namespace game
