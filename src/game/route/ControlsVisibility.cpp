/*
 * Keeps one bit per reason, so hiding twice for one reason needs a single show, and reapplies the
 * canvas state after each change.
 */
#include "game/route/ControlsVisibility.h"

#include "engine/ui/Canvas.h"
#include "game/route/UIManager.h"

namespace game {

void ControlsVisibility::Hide(Reason why) {
    hiders_ |= Bit(why);
    Apply();
}

void ControlsVisibility::Show(Reason why) {
    hiders_ &= static_cast<std::uint8_t>(~Bit(why));
    Apply();
}

void ControlsVisibility::Apply() const {
    if (ui_ && ui_->ControlsCanvas) ui_->ControlsCanvas->SetEnabled(Shown());
}

}  // namespace game
