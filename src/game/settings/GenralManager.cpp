/*
 * Binds the manager's pedals and gear panels to HUD nodes; names can differ, as NormalGasBtn uses
 * "GasPedal".
 */
#include "game/settings/GenralManager.h"

#include "engine/ui/UiFields.h"

namespace game {

void GenralManager::Fields(engine::UiFields& f) {
    f.Add("NormalGasBtn", "GasPedal", NormalGasBtn);
    f.Add("GradualGasBtn", "GradualGasPedal", GradualGasBtn);
    f.Add("AutoGear", "AutoGear", AutoGear);
    f.Add("ManualGear", "ManualGear", ManualGear);
}

}  // namespace game
