// Addresses of the application store's pages: this game's own page (update, rate) and the
// publisher's developer page (more games). Every query value is percent-encoded, so an
// identifier or a developer name can never change what the address asks for.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace game {

struct StoreSettings {
    std::string baseAddress;    // e.g. "https://store.example"; empty: no store pages
    std::string developerName;  // the publisher's name on its developer page
};

class StorePages {
public:
    using Query = std::vector<std::pair<std::string, std::string>>;

    static void Configure(StoreSettings settings);
    static const StoreSettings& settings();

    // "<base>/<path>?key=value&..." (keys are the game's own; values percent-encoded).
    // Empty when `base` is empty.
    static std::string Address(const std::string& base, const std::string& path, const Query& query);
    // "store/apps/details?id=<the application's identifier>".
    static std::string AppPage();
    // "store/apps/developer?id=<the developer name>".
    static std::string DeveloperPage();
    // Opens a page with the platform's opener; false (and an error line) when there is none.
    static bool Open(const std::string& address);
};

}  // namespace game
