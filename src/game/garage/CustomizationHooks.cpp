/*
 * Connects the vehicle package and the colour picker to VehicleCustomization through callbacks.
 * When a player bus registers, its stored wheel model is fitted first; that change of wheels runs
 * the other hook, which refreshes the bus's wheel list, and only then is the stored size checked
 * against the new tyres. Paint goes to whichever customization is live at the moment of the call.
 */
#include "game/garage/CustomizationHooks.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/PrefManager.h"
#include "game/garage/VehicleCustomization.h"
#include "services/colorpicker/ColorPicker.h"
#include "vehicle/PlayerVehicles.h"
#include "vehicle/VehicleController.h"
#include "vehicle/VehicleSettings.h"

namespace game {

namespace {

using P = PrefManager::Prefix;

// Rebuilds the wheel list from the new copies, since the old entries refer to the replaced models.
// Null copies and copies without a TyreCustomization are skipped, so the list can be shorter than
// the wheel count.
void TakeNewWheels(vehicle::VehicleController& v, const std::vector<engine::GameObject*>& copies) {
    auto* own = v.GetComponent<VehicleCustomization>();
    if (!own) return;
    own->wheelModel.clear();
    for (engine::GameObject* copy : copies) {
        auto* tyre = copy ? copy->GetComponent<TyreCustomization>() : nullptr;
        if (!tyre) continue;
        own->wheelModel.emplace_back(tyre);
        // The copy sits under its wheel; the caliper goes onto the wheel itself.
        for (int i = 0; i < v.WheelCount(); ++i)
            if (engine::GameObject* wheel = v.wheels[static_cast<size_t>(i)].wheel.Get();
                wheel && copy->transform().parent() == &wheel->transform())
                v.SetCaliper(i, tyre->Cliper.Get());
    }
}

// A stored index as a whole number inside [0, count); `fallback` (with one error line) else.
int CheckedIndex(std::string_view name, int vid, int count, int fallback, const char* what) {
    // Preferences hold the index as a float. The finite and magnitude tests must precede the cast,
    // because converting a float that does not fit an int is undefined. With a count of 5, a
    // stored 2.9 becomes 2, while 5 is refused and the fallback returned.
    const float stored = PrefManager::GetSavedCustomization(name, vid);
    if (std::isfinite(stored) && std::abs(stored) < 1e6f) {
        const int i = static_cast<int>(std::trunc(stored));
        if (i >= 0 && i < count) return i;
    }
    engine::Log::Error(std::string("stored ") + what + " " + std::to_string(stored) + " of vehicle " +
                       std::to_string(vid) + " is outside its " + std::to_string(count) + "; using " +
                       std::to_string(fallback));
    return fallback;
}

void FitStoredWheels(vehicle::VehicleController& v) {
    if (!v.loadCustomizationAtFirst) return;
    // The registered bus's own component: its Start ran just before (it is added first), so
    // it is Instance too.
    auto* own = v.GetComponent<VehicleCustomization>();
    if (!own) return;
    const auto& wheels = vehicle::VehicleSettings::Instance().changableWheels;
    if (wheels.empty()) return;
    const int count = static_cast<int>(wheels.size());
    // The bus's default wheel is used only if it lies inside the list; otherwise model 0 is the
    // fallback.
    const int fallbackWheel =
        own->DefaultWheelIndex >= 0 && own->DefaultWheelIndex < count ? own->DefaultWheelIndex : 0;
    const int wheel = CheckedIndex(P::CarWheelIndex, own->VehicleId, count, fallbackWheel, "wheel");
    // If the change of wheels fails, the size is left alone too, as it would be checked against
    // tyres that were not fitted.
    if (!v.ChangeWheels(wheels[static_cast<size_t>(wheel)], true)) return;
    // One size index is applied to the whole set, so the shortest tyre list sets the limit: lists
    // of 5 and 4 entries allow indices 0 to 3.
    int sizes = 0;
    for (auto& t : own->wheelModel)
        if (TyreCustomization* tc = t.Get())
            sizes = sizes == 0 ? static_cast<int>(tc->tyreStats.size())
                               : std::min(sizes, static_cast<int>(tc->tyreStats.size()));
    if (sizes == 0) return;
    const int fallbackSize =
        VehicleCustomization::kDefaultWheelSize < sizes ? VehicleCustomization::kDefaultWheelSize : 0;
    own->WheelSize(CheckedIndex(P::CarWheelSizeIndex, own->VehicleId, sizes, fallbackSize, "wheel size"));
}

// The colour picker paints the live customization, when there is one.
class LivePaintTarget : public services::PaintTarget {
public:
    void SetColor(const engine::Color& colour, int paintType) override {
        // The instance is looked up on every call rather than stored, so a change of bus redirects
        // the paint without a new target.
        if (VehicleCustomization* live = VehicleCustomization::Instance.Get())
            live->SetColor(colour, static_cast<PaintType>(paintType));
    }
};

}  // namespace

void InstallCustomizationHooks() {
    services::ColorPicker::SetTargetSource([]() -> services::PaintTarget* {
        // The target is static because the picker receives a bare pointer to it, which must
        // outlive this callback.
        static LivePaintTarget target;
        return VehicleCustomization::Instance.Get() ? &target : nullptr;
    });
    // The ids of the installed hooks persist between calls, with -1 meaning none. Removing the
    // earlier pair first keeps a repeated install from running each hook twice.
    static int wheelsHook = -1, registerHook = -1;
    if (wheelsHook >= 0) vehicle::PlayerVehicles::RemoveHook(wheelsHook);
    if (registerHook >= 0) vehicle::PlayerVehicles::RemoveHook(registerHook);
    wheelsHook = vehicle::PlayerVehicles::OnWheelsChanged(TakeNewWheels);
    registerHook = vehicle::PlayerVehicles::OnRegistered(FitStoredWheels);
}

}  // namespace game
