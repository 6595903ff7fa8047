// Value labels of the settings screen: "0.0" (one digit after the decimal point) and "00.0"
// (at least two before it), with the device's decimal separator.
#pragma once

#include <string>

namespace game {

class SettingFormat {
public:
    // The decimal separator of the user's locale ('.' when it cannot be read).
    static char DeviceDecimalSeparator();
    // 2 -> "2.0"; 0.25 -> "0.3" (rounded half away from zero).
    static std::string OneDecimal(float value, char separator);
    // 5 -> "05.0"; 20 -> "20.0"; 300 -> "300.0".
    static std::string TwoDigitsOneDecimal(float value, char separator);
};

}  // namespace game
