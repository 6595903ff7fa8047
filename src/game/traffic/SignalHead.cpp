/*
 * Polls the junction's cycle through the traffic manager's model on each update and switches the
 * lamp faces to match.
 */
#include "game/traffic/SignalHead.h"

#include "game/traffic/TrafficManager.h"

namespace game {

void SignalHead::Update() {
    const TrafficManager* manager = TrafficManager::Instance.Get();
    const TrafficModel* model = manager ? manager->traffic() : nullptr;
    // Without a manager, a model or a valid index the lamps keep the faces they had.
    if (!model || signal < 0 || signal >= static_cast<int>(model->signals().size())) return;
    const SignalState state = model->signals()[static_cast<size_t>(signal)].StateAt(model->time(), phase);
    // Indexes lit and dark, whose order is red, amber, green; SignalState runs the other way, so
    // its value cannot serve as the index.
    const int on = state == SignalState::Red ? 0 : state == SignalState::Amber ? 1 : 2;
    for (int i = 0; i < 3; ++i) {
        const bool shown = i == on;
        if (lit[static_cast<size_t>(i)] && lit[static_cast<size_t>(i)]->activeSelf() != shown)
            lit[static_cast<size_t>(i)]->SetActive(shown);
        if (dark[static_cast<size_t>(i)] && dark[static_cast<size_t>(i)]->activeSelf() == shown)
            dark[static_cast<size_t>(i)]->SetActive(!shown);
    }
}

}  // namespace game
