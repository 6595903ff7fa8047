/*
 * Turns on as many seated figures as the passengers on board call for, touching them only when
 * that number changes.
 */
#include "game/route/SeatedRiders.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "game/route/BusWayPoint.h"

namespace game {

void SeatedRiders::OnEnable() {
    // A value no real count reaches, so the update below sets every figure again after enabling.
    shown_ = static_cast<size_t>(-1);
    LateUpdate();
}

void SeatedRiders::LateUpdate() {
    size_t onBoard = 0;
    // Empty entries in the list are not counted, and no bus means nobody on board.
    if (bus)
        onBoard = static_cast<size_t>(std::count_if(bus->totalPassenger.begin(), bus->totalPassenger.end(),
                                                    [](const auto& p) { return p.Get() != nullptr; }));
    Show(Shown(onBoard));
}

void SeatedRiders::Show(size_t count) {
    if (count == shown_) return;
    shown_ = count;
    for (size_t i = 0; i < figures.size(); ++i)
        if (figures[i]) figures[i]->SetActive(i < count);
}

}  // namespace game
