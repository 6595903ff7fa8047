/*
 * Holds one process-wide settings object, built on first use, and refuses mode numbers and wheel
 * indices out of range.
 */
#include "vehicle/VehicleSettings.h"

namespace vehicle {

VehicleSettings& VehicleSettings::Instance() {
    static VehicleSettings settings;
    return settings;
}

bool VehicleSettings::SetMobileController(int mode) {
    if (mode < 0 || mode > 3) return false;
    mobileController = static_cast<MobileController>(mode);
    return true;
}

std::string VehicleSettings::ChangableWheel(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= changableWheels.size()) return {};
    return changableWheels[static_cast<size_t>(index)];
}

// Assigns in place, so references taken from Instance() stay valid.
void VehicleSettings::Reset() {
    *this = VehicleSettings();
}

}  // namespace vehicle
