/*
 * Connects the HUD's pointers to named screen nodes and reports which of them are still null.
 * Fields offers each widget to the binder, and MissingReferences afterwards reads the same
 * pointers, so it is only meaningful once the binding and any other wiring are finished. The two
 * lists differ: the check also covers breakBtn and VehicleCamera, which Fields does not bind and
 * which must be set elsewhere.
 */
#include "game/route/UIManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFields.h"

namespace game {

std::vector<std::string> UIManager::MissingReferences() const {
    // The pointers have unrelated types, so they are held as const void* and tested in one loop.
    // The table copies their values on each call and therefore shows the state at that moment. A
    // new widget that route play needs must be added here too, or its absence goes unreported.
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
    // Stays empty when everything is wired; otherwise the names come out in table order.
    std::vector<std::string> missing;
    for (const auto& [name, ref] : refs)
        if (!ref) missing.emplace_back(name);
    return missing;
}

// The first string is the member's name and the second the node's, and they often differ: timeText
// is bound to "TimeValue", gameSettingCanvas to "PausePanel". Renaming a node in the screen means
// changing the second string only.
void UIManager::Fields(engine::UiFields& f) {
    f.Add("ControlsCanvas", "Controls", ControlsCanvas);
    f.Add("loadingPanel", "LoadingPanel", loadingPanel);
    f.Add("gameSettingCanvas", "PausePanel", gameSettingCanvas);
    f.Add("settingWindow", "SettingWindow", settingWindow);
    f.Add("TimeOverPanel", "TimeOverPanel", TimeOverPanel);
    f.Add("TaxiFadePanel", "TaxiFadePanel", TaxiFadePanel);
    f.Add("CommercialBreak", "CommercialBreak", CommercialBreak);
    f.Add("rightMirror", "RightMirror", rightMirror);
    f.Add("GameCompletePanel", "GameCompletePanel", GameCompletePanel);
    f.Add("GameFinishPanel", "GameFinishPanel", GameFinishPanel);
    f.Add("ResultPanel", "ResultPanel", ResultPanel);
    f.Add("DoubleCashBtn", "DoubleCashBtn", DoubleCashBtn);
    f.Add("ContinueBtn", "ContinueBtn", ContinueBtn);
    f.Add("NoThanksBtn", "NoThanksBtn", NoThanksBtn);
    f.Add("timeText", "TimeValue", timeText);
    f.Add("routText", "RouteValue", routText);
    f.Add("earningText", "EarningValue", earningText);
    f.Add("penalityText", "PenaltyValue", penalityText);
    f.Add("speedText", "CruiseSpeedText", speedText);
    f.Add("speedChange", "SpeedChange", speedChange);
    f.Add("distanceTrackerText", "DistanceText", distanceTrackerText);
    f.Add("RightIndicator", "RightIndicator", RightIndicator);
    f.Add("LeftIndicator", "LeftIndicator", LeftIndicator);
    f.Add("wiper", "WiperBtn", wiper);
    f.Add("gateOpenBtn", "GateOpenBtn", gateOpenBtn);
}

}  // namespace game
