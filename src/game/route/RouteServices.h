// What route play reaches outside its own scene: the advertising service, the audio manager
// and the wallet. The two services are looked up at every use, since either may be installed
// or removed while a route plays; the wallet is shared so that a reward granted after the
// scene has gone still reaches it.
#pragma once

#include <functional>
#include <memory>

namespace services {
class AdService;
}

namespace game {

class AudioManager;

struct RouteServices {
    std::function<services::AdService&()> ads;  // never absent: a run without gives the null service
    std::function<AudioManager*()> audio;       // null when there is no audio manager

    // The run's own: the installed advertising service and the global audio manager.
    static RouteServices Installed();
};

// The player's money as route play pays into it.
class RouteWallet {
public:
    virtual ~RouteWallet() = default;
    virtual void AddCash(int amount) = 0;     // the in-game cash
    virtual void AddPremium(int amount) = 0;  // the premium currency

    // The stored wallet (`PlayerLocalMoney`, `PlayerPremiumMoney`).
    static std::shared_ptr<RouteWallet> Stored();
};

}  // namespace game
