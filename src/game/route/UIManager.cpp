/*
 * Collects the names of HUD references that are still null, so a caller can report a badly wired
 * screen by field name.
 */
#include "game/route/UIManager.h"

namespace game {

std::vector<std::string> UIManager::MissingReferences() const {
    // Each pointer is stored as const void*, so fields of unrelated types, even ones only
    // forward-declared, fit one table. A field is checked only if it has a row here, so a new
    // required reference needs one too.
    const std::pair<const char*, const void*> refs[] = {
        {"ControlsCanvas", ControlsCanvas},
        {"loadingPanel", loadingPanel},
        {"gameSettingCanvas", gameSettingCanvas},
        {"settingWindow", settingWindow},
        {"TimeOverPanel", TimeOverPanel},
        {"TaxiFadePanel", TaxiFadePanel},
        {"CommercialBreak", CommercialBreak},
        {"rightMirror", rightMirror},
        {"GameCompletePanel", GameCompletePanel},
        {"GameFinishPanel", GameFinishPanel},
        {"ResultPanel", ResultPanel},
        {"DoubleCashBtn", DoubleCashBtn},
        {"ContinueBtn", ContinueBtn},
        {"NoThanksBtn", NoThanksBtn},
        {"timeText", timeText},
        {"routText", routText},
        {"earningText", earningText},
        {"penalityText", penalityText},
        {"speedText", speedText},
        {"speedChange", speedChange},
        {"distanceTrackerText", distanceTrackerText},
        {"RightIndicator", RightIndicator},
        {"LeftIndicator", LeftIndicator},
        {"wiper", wiper},
        {"breakBtn", breakBtn},
        {"VehicleCamera", VehicleCamera},
        {"gateOpenBtn", gateOpenBtn},
    };
    std::vector<std::string> missing;
    // Names come out in table order, and an empty result means that no listed reference is null.
    for (const auto& [name, ref] : refs)
        if (!ref) missing.emplace_back(name);
    return missing;
}

}  // namespace game
