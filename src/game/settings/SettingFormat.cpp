/*
 * Builds labels from a whole number of tenths, so rounding carries into the integer part and the
 * caller chooses the separator.
 */
#include "game/settings/SettingFormat.h"

#include <cmath>
#include <cstdio>
#include <locale>

namespace game {

namespace {
std::string Format(float value, int minIntegerDigits, char separator) {
    // NaN and infinity have no integer value to cast to, so they show as zero.
    if (!std::isfinite(value)) value = 0;
    // Rounded to tenths first, so the integer and fraction parts agree (9.96 -> "10.0").
    const double tenths = std::round(std::fabs(static_cast<double>(value)) * 10.0);
    const long long whole = static_cast<long long>(tenths / 10.0);
    const int fraction = static_cast<int>(tenths - static_cast<double>(whole) * 10.0);
    char buffer[48];
    // The sign is printed apart from the padded digits, so -5 with two digits gives "-05.0". It is
    // dropped when the value rounds to zero: -0.04 gives "0.0".
    std::snprintf(buffer, sizeof buffer, "%s%0*lld%c%d", value < 0 && tenths > 0 ? "-" : "", minIntegerDigits,
                  whole, separator, fraction);
    return buffer;
}
}  // namespace

char SettingFormat::DeviceDecimalSeparator() {
    // The locale is read on the first call only; an unusable one makes std::locale throw.
    static const char separator = [] {
        try {
            return std::use_facet<std::numpunct<char>>(std::locale("")).decimal_point();
        } catch (const std::exception&) {
            return '.';
        }
    }();
    return separator;
}

std::string SettingFormat::OneDecimal(float value, char separator) {
    return Format(value, 1, separator);
}

std::string SettingFormat::TwoDigitsOneDecimal(float value, char separator) {
    return Format(value, 2, separator);
}

}  // namespace game
