/*
 * Builds store page addresses by joining the configured base to a fixed path and appending one
 * encoded value. Join drops trailing slashes from the base, so exactly one separates it from the
 * path.
 */
#include "game/frontend/StoreAddress.h"

namespace game {

namespace {
std::string Join(std::string base, const std::string& path) {
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + "/" + path;
}
}  // namespace

std::string StoreAddress::EncodeQueryValue(const std::string& value) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // The bytes are read as unsigned so that UTF-8 bytes above 127 give valid table indices. A
    // space, 0x20, splits into 2 and 0 and becomes %20.
    for (unsigned char c : value) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string StoreAddress::AppPage(const StoreSettings& s) {
    return Join(s.baseAddress, "store/apps/details?id=") + EncodeQueryValue(s.applicationId);
}

std::string StoreAddress::DeveloperPage(const StoreSettings& s) {
    return Join(s.baseAddress, "store/apps/developer?id=") + EncodeQueryValue(s.developerName);
}

}  // namespace game
