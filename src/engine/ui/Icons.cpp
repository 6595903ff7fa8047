/*
 * Maps icon names and "U+" hex notation to code points, and code points to the UTF-8 bytes the
 * text path draws. Lookup and the list of names both read one constant table, so an entry added
 * there is at once found by name and listed.
 */
#include "engine/ui/Icons.h"

#include <cstdlib>
#include <utility>

namespace engine {

namespace {
// Code points of the icon font's ligature names (its codepoints list).
constexpr std::pair<const char*, uint32_t> kIcons[] = {
    {"settings", 0xE8B8},
    {"arrow_back", 0xE5C4},
    {"arrow_forward", 0xE5C8},
    {"chevron_left", 0xE5CB},
    {"chevron_right", 0xE5CC},
    {"lock", 0xE897},
    {"lock_open", 0xE898},
    {"place", 0xE55F},
    {"location_on", 0xE0C8},
    {"wb_sunny", 0xE430},
    {"umbrella", 0xF1AD},
    {"grain", 0xE3EA},
    {"nights_stay", 0xEA46},
    {"more_vert", 0xE5D4},
    {"more_horiz", 0xE5D3},
    {"check", 0xE5CA},
    {"radio_button_checked", 0xE837},
    {"radio_button_unchecked", 0xE836},
    {"check_box", 0xE834},
    {"check_box_outline_blank", 0xE835},
    {"close", 0xE5CD},
    {"home", 0xE88A},
    {"pause", 0xE034},
    {"play_arrow", 0xE037},
    {"videocam", 0xE04B},
    {"camera_alt", 0xE3B0},
    {"volume_up", 0xE050},
    {"volume_off", 0xE04F},
    {"music_note", 0xE405},
    {"directions_bus", 0xE530},
    {"shopping_cart", 0xE8CC},
    {"star", 0xE838},
    {"palette", 0xE40A},
    {"refresh", 0xE5D5},
    {"add", 0xE145},
    {"remove", 0xE15B},
    {"info", 0xE88E},
    {"skip_next", 0xE044},
    {"replay", 0xE042},
    {"speed", 0xE9E4},
    {"flag", 0xE153},
    {"attach_money", 0xE227},
    {"timer", 0xE425},
};
}  // namespace

// Names are tried first, by an exact, case-sensitive scan of the table; only then is the text read
// as hex after "U+" or "u+".
std::optional<uint32_t> Icons::CodePoint(const std::string& name) {
    for (const auto& [n, cp] : kIcons)
        if (name == n) return cp;
    if (name.size() > 2 && (name[0] == 'U' || name[0] == 'u') && name[1] == '+') {
        char* end = nullptr;
        const unsigned long cp = std::strtoul(name.c_str() + 2, &end, 16);
        // The parse must end at the string's end, so "U+E8B8x" gives nullopt. Zero, surrogates and
        // values above 0x10FFFF are refused too, which leaves only code points UTF-8 can encode;
        // an overflowing number comes back as the largest unsigned long and fails the same range
        // test.
        if (end == name.c_str() + name.size() && cp > 0 && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF))
            return static_cast<uint32_t>(cp);
    }
    return std::nullopt;
}

// The lead byte tells the length and each following byte carries six bits: 0xE8B8 takes the
// three-byte branch and becomes EE A2 B8. The range is not checked here; CodePoint's results are
// always within it.
std::string Icons::Utf8(uint32_t cp) {
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

std::string Icons::Names() {
    std::string all;
    for (const auto& [n, cp] : kIcons) all += (all.empty() ? "" : ", ") + std::string(n);
    return all;
}

}  // namespace engine
