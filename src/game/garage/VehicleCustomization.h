// The looks of one bus: paint, gloss and metallic of body, rims and calipers, the window tint
// and its transparency, the tyre-smoke colour, the spoiler variant and the wheel size. Every
// bus template carries one. At start it applies what is stored for its VehicleId; the
// customization screens and the colour picker change and store the looks through Instance.
// TyreCustomization rides on each wheel model: its rim, caliper and one tyre per size.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Material;
class MeshRenderer;
}  // namespace engine

namespace game {

// What a colour change paints (the colour picker and the screens use the same values).
enum class PaintType { Body = 0, Rim = 1, Cliper = 2, WindowTint = 3, smoke = 4 };

// A painted slot: slot materialIndex of renderer (the renderer's own copy of its material).
struct VehicleMaterial {
    int materialIndex = 0;
    engine::Ref<engine::MeshRenderer> renderer;
};

struct TyreStats {
    float rimRadius = 1.f;                    // the rim's radial scale for this size
    engine::Ref<engine::GameObject> TyreObj;  // the tyre of this size
};

class TyreCustomization : public engine::Component {
public:
    engine::Ref<engine::GameObject> Rim;
    engine::Ref<engine::GameObject> Cliper;  // its first child is the caliper body
    std::vector<TyreStats> tyreStats;        // by wheel size index

    // Hides the tyre of every size.
    void DisableAll();
};

class VehicleCustomization : public engine::Component {
public:
    // The component that started most recently; test that it is live before use.
    static inline engine::Ref<VehicleCustomization> Instance;

    int VehicleId = 0;
    int DefaultWheelIndex = 0;
    engine::Ref<engine::GameObject> wheelSmokes;  // the showroom's smoke preview
    std::shared_ptr<engine::Material> ringMat;    // smoke preview: "_TintColor"
    std::shared_ptr<engine::Material> wheelSlip;  // the driving package's wheel-slip smoke
    std::shared_ptr<engine::Material> WindowTintMat;
    std::shared_ptr<engine::Material> TyreMat;  // shared by every rim
    engine::Color tyreDefaultColor{0.75f, 0.75f, 0.78f, 1.f};
    std::shared_ptr<engine::Material> CliperMat;
    engine::Color CliperDefaultColor{0.7f, 0.08f, 0.06f, 1.f};
    std::vector<VehicleMaterial> vehicleMaterials;  // body paint slots
    VehicleMaterial WindowTintMaterials;            // the window glass slot
    std::vector<std::string> Vinyls;                // decal names; nothing uses them yet
    std::vector<engine::Ref<engine::GameObject>> Spoiler;
    std::vector<engine::Ref<TyreCustomization>> wheelModel;  // one per wheel, package order

    // The wheel size stored when none is.
    static constexpr int kDefaultWheelSize = 6;
    // The most opaque the window slot (the windscreen) is made by any tint, so the cab view
    // always sees the road; the other windows and the stored tint take the value as chosen.
    static constexpr float kWindscreenMaxOpacity = 0.6f;

    void SetColor(engine::Color colour, PaintType type);
    void SetSmoothness(float value, PaintType type);
    void SetMatlic(float value, PaintType type);
    void SetVinyls(int vid);
    void SetSpoiler(int vid);
    void WheelSize(int size);

    void LoadBodyPaint();
    void LoadRimPaint();
    void LoadCliperPaint();
    void LoadWindowTintPaint();
    void LoadSmokePaint();

    void SaveColor(engine::Color colour, PaintType type);
    // The stored colour of a type; white for another type or a text that is not a colour.
    engine::Color GetSavedColor(PaintType type) const;

    // Six upper-case hex digits, RGB, no alpha.
    static std::string ColorToHex(const uint8_t rgba[4]);
    // (r, g, b, 1) from six hex digits; white for anything else.
    static engine::Color HexToColor(std::string_view hex);
    // The same read, empty for a text that is not exactly six hex digits.
    static std::optional<engine::Color> ParseHex(std::string_view hex);
    // Each channel clamped to 0..1, times 255, rounded half to even.
    static void ToBytes(engine::Color c, uint8_t out[4]);

    // The colour the part shows now (opaque; the smoke's tint colour for smoke), for the
    // picker to open on.
    engine::Color CurrentColor(PaintType type) const;
    // The gloss and the metallic (for the window tint: its opacity) the part shows now, which is
    // the stored finish once one is stored; for the screens' sliders to open on. 0 for smoke.
    float CurrentGloss(PaintType type) const;
    float CurrentMetallic(PaintType type) const;

    // The stored spoiler index; -1 (with an error line) when it names no variant.
    int StoredSpoiler() const;

    void Awake() override;
    void Start() override;

private:
    // Paints without storing: the load steps fall back to this for a stored text that is bad.
    void ApplyColor(engine::Color colour, PaintType type);
    void LoadPaint(PaintType type, std::string_view flag, std::string_view gloss, std::string_view metal,
                   const engine::Color* fallback);
    engine::Material* WindowSlot() const;
    // The tint material and the window slot take the colour, the slot no more opaque than
    // kWindscreenMaxOpacity.
    void TintWindows(engine::Color colour);
    // The materials a colour, gloss or metallic change of `type` lands on (none for smoke).
    std::vector<engine::Material*> MaterialsOf(PaintType type) const;
};

}  // namespace game
