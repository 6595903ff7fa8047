// The application store's pages the menu opens: this game's page (for a rating or an update)
// and the publisher's developer page. The parts come from the application's settings; every
// query value is percent-encoded, so no identifier can change what the address points at.
#pragma once

#include <string>

namespace game {

struct StoreSettings {
    std::string baseAddress;    // "https://store.example.com", no trailing slash needed
    std::string applicationId;  // this application's identifier
    std::string developerName;  // the publisher's name on the store
};

class StoreAddress {
public:
    // <base>/store/apps/details?id=<application id>
    static std::string AppPage(const StoreSettings& s);
    // <base>/store/apps/developer?id=<developer name>
    static std::string DeveloperPage(const StoreSettings& s);
    // RFC 3986 query-value encoding: unreserved characters stay, every other byte is %XX.
    static std::string EncodeQueryValue(const std::string& value);
};

}  // namespace game
