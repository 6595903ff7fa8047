// What the garage asks of the menu controller it sits beside: refresh the wallet after a
// spend, and open the store when the cash is short. The menu controller implements it.
#pragma once

namespace game {

class GarageMenu {
public:
    virtual ~GarageMenu() = default;
    virtual void UpdateDisplayCash() = 0;
    virtual void GameStore() = 0;
};

}  // namespace game
