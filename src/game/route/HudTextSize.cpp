/*
 * Records the labels' layout sizes and rescales from those: a size of 14 becomes 17.5, rounded to
 * 18, and labels that no longer exist are skipped.
 */
#include "game/route/HudTextSize.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace game {

void HudTextSize::Collect(engine::GameObject* root) {
    if (!root) return;
    for (engine::Text* t : root->GetComponentsInChildren<engine::Text>(true)) labels_.push_back({t, t->fontSize});
    // Labels collected while large text is on are enlarged at once.
    SetLarge(large_);
}

void HudTextSize::SetLarge(bool large) {
    large_ = large;
    for (const Label& l : labels_)
        if (engine::Text* t = l.text.Get())
            t->fontSize = large ? static_cast<int>(std::lround(l.normal * kLarge)) : l.normal;
}

}  // namespace game
