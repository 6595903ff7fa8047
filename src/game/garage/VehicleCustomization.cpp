/*
 * Applies a bus's looks to its materials and objects and keeps them in PrefManager under the bus's
 * VehicleId. Start loads the stored looks through the same setters the screens use, so a load
 * paints and writes back in one path, except for smoke, which is only applied. ApplyColor paints
 * without storing, SaveColor stores without painting, and SetColor does both. MaterialsOf decides
 * where body, rim, caliper and window changes land, while NamesOf gives the stored names that go
 * with a type. Awake has to run before Start, since it writes the defaults that Start reads.
 */
#include "game/garage/VehicleCustomization.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/PrefManager.h"

namespace game {

using engine::Color;
using P = PrefManager::Prefix;

namespace {

// The stored names behind one paint type: colourPrefix holds the hex text, flag becomes 1 once a
// colour has been saved, and gloss and metal hold the finish values.
struct PaintNames {
    std::string_view colourPrefix, flag, gloss, metal;
};

// The stored names of each paint type (the window tint's "metal" is its transparency).
const PaintNames* NamesOf(PaintType type) {
    static const PaintNames names[] = {
        {P::SavedColorBody, P::bodypaint, P::bodyglossiness, P::bodymetallic},
        {P::SavedColorRim, P::rimpaint, P::rimglossiness, P::rimmetallic},
        {P::SavedColorCliper, P::cliperpaint, P::cliperglossiness, P::clipermetallic},
        {P::SavedColorWindowTint, P::windowtintpaint, P::windowtintglossiness, P::windowtintTransparency},
        {P::SavedColorSmoke, P::smokepaint, {}, {}},
    };
    // The enum value is the row number, so the rows above must stay in PaintType order and the
    // bound must grow with them. A value outside the table gives null, which callers take as
    // nothing to store.
    const int i = static_cast<int>(type);
    return i >= 0 && i < 5 ? &names[i] : nullptr;
}

// Smoke gets this fixed opacity whatever alpha the chosen colour carries.
constexpr float kSmokeAlpha = 0.2f;

// A stored float as a whole index; nullopt when it is not a finite number in int range.
std::optional<int> StoredIndex(std::string_view name, int vid) {
    // Converting a float outside int range is undefined, so NaN, infinities and huge values are
    // turned away before the cast. Fractions drop toward zero: 2.9 reads as 2 and -0.5 as 0.
    const float v = PrefManager::GetSavedCustomization(name, vid);
    if (!std::isfinite(v) || std::abs(v) > 1e6f) return std::nullopt;
    return static_cast<int>(std::trunc(v));
}

}  // namespace

// WheelSize calls this before showing the chosen tyre, so two sizes never overlap on one wheel.
void TyreCustomization::DisableAll() {
    for (TyreStats& s : tyreStats)
        if (engine::GameObject* o = s.TyreObj.Get()) o->SetActive(false);
}

void VehicleCustomization::Awake() {
    // First start of this bus: the stored defaults the screens and the wheels read.
    if (!PrefManager::HasKey(P::CarWheelIndex, VehicleId))
        PrefManager::SaveCustomization(P::CarWheelIndex, VehicleId, static_cast<float>(DefaultWheelIndex));
    // Each default is written only while its key is absent, so a choice made earlier survives the
    // next start.
    if (!PrefManager::HasKey(P::CarWheelSizeIndex, VehicleId))
        PrefManager::SaveCustomization(P::CarWheelSizeIndex, VehicleId,
                                       static_cast<float>(kDefaultWheelSize));
    // StoredSpoiler reads this key in Start, so a new bus with spoilers opens on variant 0.
    if (!PrefManager::HasKey(P::Spolier, VehicleId))
        PrefManager::SaveCustomization(P::Spolier, VehicleId, 0.f);
}

void VehicleCustomization::Start() {
    // Set before the scene test below, so the component is reachable through Instance even in the
    // scene where no looks are loaded.
    Instance = this;
    if (engine::SceneManager::ActiveSceneName() == "GamePlay Multiplayer") return;
    LoadBodyPaint();
    LoadCliperPaint();
    LoadRimPaint();
    LoadSmokePaint();
    LoadWindowTintPaint();
    (void)PrefManager::GetVinyleId(VehicleId);  // read for the vinyls to come; no effect yet
    // A valid index goes through SetSpoiler, which also writes it back as a whole number: a stored
    // 2.9 shows variant 2 and is kept as 2.
    if (const auto spoiler = StoredSpoiler(); spoiler >= 0) {
        SetSpoiler(spoiler);
    } else {
        // A stored index that names no variant: the first is shown, the stored value kept.
        for (auto& s : Spoiler)
            if (engine::GameObject* o = s.Get()) o->SetActive(false);
        if (!Spoiler.empty())
            if (engine::GameObject* o = Spoiler.front().Get()) o->SetActive(true);
    }
}

// Returns -1 both for a bus without spoilers, silently, and for a stored value that names no
// variant, with an error line. With 4 variants 0 to 3 pass and 4 is refused.
int VehicleCustomization::StoredSpoiler() const {
    const auto v = StoredIndex(P::Spolier, VehicleId);
    if (v && *v >= 0 && *v < static_cast<int>(Spoiler.size())) return *v;
    if (Spoiler.empty()) return -1;  // a bus without spoilers: nothing to show
    engine::Log::Error("stored spoiler " +
                       std::to_string(PrefManager::GetSavedCustomization(P::Spolier, VehicleId)) +
                       " of vehicle " + std::to_string(VehicleId) + " is not one of its " +
                       std::to_string(Spoiler.size()) + " variants; showing the first");
    return -1;
}

Color VehicleCustomization::CurrentColor(PaintType type) const {
    const engine::Material* m = nullptr;
    switch (type) {
        case PaintType::Body:
            // The first slot that yields a material speaks for the whole body, since ApplyColor
            // gives the body slots one colour.
            for (const VehicleMaterial& v : vehicleMaterials)
                if (engine::MeshRenderer* r = v.renderer.Get(); r && !m) m = r->material(v.materialIndex);
            break;
        case PaintType::Rim:
            m = TyreMat.get();
            break;
        case PaintType::Cliper:
            m = CliperMat.get();
            break;
        case PaintType::WindowTint:
            m = WindowTintMat.get();
            break;
        case PaintType::smoke:
            // The preview's material is read here, not wheelSlip; ApplyColor gives the two the
            // same tint. Without a preview the result is white.
            if (ringMat) {
                const Color c = ringMat->GetColor("_TintColor");
                return {c.r, c.g, c.b, 1.f};
            }
            break;
    }
    if (!m) return Color::White();
    const Color c = m->color();
    // Alpha is forced to 1 so the window tint's transparency does not leak into the picker.
    return {c.r, c.g, c.b, 1.f};
}

float VehicleCustomization::CurrentGloss(PaintType type) const {
    const std::vector<engine::Material*> on = MaterialsOf(type);
    // The first material answers for the rest, as SetSmoothness writes one value to the whole
    // list. For the window tint that is WindowTintMat when it is set.
    return on.empty() ? 0.f : on.front()->GetFloat("_Glossiness");
}

float VehicleCustomization::CurrentMetallic(PaintType type) const {
    // Read from the tint material and not from the window slot, whose alpha is capped: a chosen
    // 0.9 must come back as 0.9, not as 0.6.
    if (type == PaintType::WindowTint) return WindowTintMat ? WindowTintMat->color().a : 0.f;
    const std::vector<engine::Material*> on = MaterialsOf(type);
    return on.empty() ? 0.f : on.front()->GetFloat("_Metallic");
}

// Null when the renderer is gone, so callers test the result before painting.
engine::Material* VehicleCustomization::WindowSlot() const {
    engine::MeshRenderer* r = WindowTintMaterials.renderer.Get();
    return r ? r->material(WindowTintMaterials.materialIndex) : nullptr;
}

void VehicleCustomization::ApplyColor(Color colour, PaintType type) {
    if (type == PaintType::smoke) {
        const Color smoke{colour.r, colour.g, colour.b, kSmokeAlpha};
        if (ringMat) ringMat->SetColor("_TintColor", smoke);
        if (wheelSlip) wheelSlip->SetColor("_TintColor", smoke);
        return;
    }
    if (type == PaintType::WindowTint) {
        // A colour change must not alter the transparency, so the incoming alpha is replaced by
        // the stored one. SetMatlic is the way to change it.
        colour.a = PrefManager::GetSavedCustomization(P::windowtintTransparency, VehicleId);
        TintWindows(colour);
        return;
    }
    for (engine::Material* m : MaterialsOf(type)) m->SetColor(colour);
}

void VehicleCustomization::TintWindows(Color colour) {
    if (WindowTintMat) WindowTintMat->SetColor(colour);
    if (engine::Material* screen = WindowSlot()) {
        // NaN would pass through min: an unreadable opacity leaves the windscreen clear.
        colour.a = std::isnan(colour.a) ? 0.f : std::min(colour.a, kWindscreenMaxOpacity);
        screen->SetColor(colour);
    }
}

void VehicleCustomization::SetColor(Color colour, PaintType type) {
    ApplyColor(colour, type);
    SaveColor(colour, type);
}

void VehicleCustomization::ToBytes(Color c, uint8_t out[4]) {
    const float ch[4] = {c.r, c.g, c.b, c.a};
    for (int i = 0; i < 4; ++i) {
        // NaN is caught first because clamp would let it through, and converting it to an integer
        // is undefined. With the usual rounding mode 0.5 becomes 127.5 and then 128.
        const float v = std::isnan(ch[i]) ? 0.f : std::clamp(ch[i], 0.f, 1.f);
        out[i] = static_cast<uint8_t>(std::nearbyint(v * 255.f));  // to nearest, halves to even
    }
}

// Alpha is not part of the stored text; the window tint's transparency has its own name. Raising
// the flag is what makes LoadPaint use the stored colour at the next start instead of the default.
void VehicleCustomization::SaveColor(Color colour, PaintType type) {
    const PaintNames* names = NamesOf(type);
    if (!names) return;
    uint8_t bytes[4];
    ToBytes(colour, bytes);
    PrefManager::SetSavedColor(names->colourPrefix, VehicleId, ColorToHex(bytes));
    PrefManager::SaveCustomization(names->flag, VehicleId, 1.f);
}

std::string VehicleCustomization::ColorToHex(const uint8_t rgba[4]) {
    // The fourth byte is ignored, so two colours that differ only in alpha give the same text.
    return engine::HexRgb({rgba[0] / 255.f, rgba[1] / 255.f, rgba[2] / 255.f, 1.f});
}

std::optional<Color> VehicleCustomization::ParseHex(std::string_view hex) {
    return engine::ParseHexRgb(hex);
}

Color VehicleCustomization::HexToColor(std::string_view hex) {
    // White also stands for a failed read here. Code that must tell bad text from real white, as
    // LoadPaint does, calls ParseHex.
    return ParseHex(hex).value_or(Color::White());
}

Color VehicleCustomization::GetSavedColor(PaintType type) const {
    const PaintNames* names = NamesOf(type);
    return names ? HexToColor(PrefManager::GetSavedColor(names->colourPrefix, VehicleId)) : Color::White();
}

std::vector<engine::Material*> VehicleCustomization::MaterialsOf(PaintType type) const {
    std::vector<engine::Material*> out;
    // Empty slots are dropped here, so callers can use the returned pointers without testing them.
    const auto add = [&out](engine::Material* m) {
        if (m) out.push_back(m);
    };
    switch (type) {
        case PaintType::Body:
            for (const VehicleMaterial& m : vehicleMaterials)
                if (engine::MeshRenderer* r = m.renderer.Get()) add(r->material(m.materialIndex));
            break;
        case PaintType::Rim:
            add(TyreMat.get());
            break;
        case PaintType::Cliper:
            add(CliperMat.get());
            break;
        case PaintType::WindowTint:
            // The tint material goes in before the window slot, because CurrentGloss reads the
            // front entry.
            add(WindowTintMat.get());
            add(WindowSlot());
            break;
        case PaintType::smoke:
            break;
    }
    return out;
}

void VehicleCustomization::SetSmoothness(float value, PaintType type) {
    const PaintNames* names = NamesOf(type);
    // Smoke has no finish to set, so the call ends before anything is painted or stored.
    if (!names || type == PaintType::smoke) return;
    for (engine::Material* m : MaterialsOf(type)) m->SetFloat("_Glossiness", value);
    PrefManager::SaveCustomization(names->gloss, VehicleId, value);
}

// Sets the metallic value or, for the window tint, the opacity. The value is stored as given,
// without the windscreen's cap, so the chosen setting comes back unchanged at the next load.
void VehicleCustomization::SetMatlic(float value, PaintType type) {
    const PaintNames* names = NamesOf(type);
    if (!names || type == PaintType::smoke) return;
    if (type == PaintType::WindowTint) {
        // The tint's transparency is its colour's alpha.
        Color c = WindowTintMat ? WindowTintMat->color() : Color::White();
        c.a = value;
        TintWindows(c);
    } else {
        for (engine::Material* m : MaterialsOf(type)) m->SetFloat("_Metallic", value);
    }
    PrefManager::SaveCustomization(names->metal, VehicleId, value);
}

void VehicleCustomization::SetVinyls(int) {}

void VehicleCustomization::SetSpoiler(int vid) {
    // A bad index leaves both the shown spoiler and the stored one as they were.
    if (vid < 0 || vid >= static_cast<int>(Spoiler.size())) {
        engine::Log::Error("spoiler " + std::to_string(vid) + " is not one of vehicle " +
                           std::to_string(VehicleId) + "'s " + std::to_string(Spoiler.size()) + " variants");
        return;
    }
    // Everything is hidden first because the variant now on show is not tracked.
    for (auto& s : Spoiler)
        if (engine::GameObject* o = s.Get()) o->SetActive(false);
    if (engine::GameObject* o = Spoiler[static_cast<size_t>(vid)].Get()) o->SetActive(true);
    PrefManager::SaveCustomization(P::Spolier, VehicleId, static_cast<float>(vid));
}

// Shows the tyre of one size on each wheel and scales rim and caliper to fit. The size itself is
// not stored here, so a caller that wants it kept must save it.
void VehicleCustomization::WheelSize(int size) {
    for (auto& ref : wheelModel) {
        TyreCustomization* t = ref.Get();
        if (!t) continue;
        if (size < 0 || size >= static_cast<int>(t->tyreStats.size())) {
            engine::Log::Error("wheel size " + std::to_string(size) + " is not one of the wheel's " +
                               std::to_string(t->tyreStats.size()) + " sizes");
            return;
        }
        t->DisableAll();
        const TyreStats& s = t->tyreStats[static_cast<size_t>(size)];
        if (engine::GameObject* tyre = s.TyreObj.Get()) tyre->SetActive(true);
        const float r = s.rimRadius;
        // Only y and z are scaled, so the rim grows in radius and keeps its width: a rimRadius of
        // 1.1 gives (1, 1.1, 1.1).
        if (engine::GameObject* rim = t->Rim.Get()) rim->transform().SetLocalScale({1, r, r});
        if (engine::GameObject* cliper = t->Cliper.Get())
            if (auto* body = cliper->transform().GetChild(0)) body->SetLocalScale({1, r, r});
    }
    // Puts the rim paint back on the shared rim material. On a bus with no rim paint stored yet,
    // this also stores the default one.
    LoadRimPaint();
}

// Restores colour, gloss and metallic of one type. With the flag set, the stored values are used;
// otherwise the fallback is applied and stored with gloss 1 and metallic 0, which sets the flag
// for later loads. With neither a flag nor a fallback the material keeps its authored look and
// nothing is written.
void VehicleCustomization::LoadPaint(PaintType type, std::string_view flag, std::string_view gloss,
                                     std::string_view metal, const Color* fallback) {
    if (PrefManager::IsSavedCustomization(flag, VehicleId)) {
        const std::string text = PrefManager::GetSavedColor(NamesOf(type)->colourPrefix, VehicleId);
        if (const auto colour = ParseHex(text)) {
            SetColor(*colour, type);
        } else {
            // Shown as the default, stored text left alone until the player paints again.
            engine::Log::Error("stored colour \"" + text + "\" of vehicle " + std::to_string(VehicleId) +
                               " is not six hex digits; showing the default");
            if (fallback) ApplyColor(*fallback, type);
        }
        // The finish is restored even when the colour text was bad, since it is stored separately.
        // For the window tint the SetMatlic call sets the alpha and keeps the colour just applied.
        SetSmoothness(PrefManager::GetSavedCustomization(gloss, VehicleId), type);
        SetMatlic(PrefManager::GetSavedCustomization(metal, VehicleId), type);
    } else if (fallback) {
        SetColor(*fallback, type);
        SetSmoothness(1.f, type);
        SetMatlic(0.f, type);
    }
}

void VehicleCustomization::LoadBodyPaint() {
    // No fallback: until the player paints the body, it keeps the colours its materials came with.
    LoadPaint(PaintType::Body, P::bodypaint, P::bodyglossiness, P::bodymetallic, nullptr);
}
void VehicleCustomization::LoadRimPaint() {
    // The rim material is shared, so an unpainted bus is given its own default here instead of
    // showing whatever colour the material last held.
    LoadPaint(PaintType::Rim, P::rimpaint, P::rimglossiness, P::rimmetallic, &tyreDefaultColor);
}
void VehicleCustomization::LoadCliperPaint() {
    LoadPaint(PaintType::Cliper, P::cliperpaint, P::cliperglossiness, P::clipermetallic, &CliperDefaultColor);
}
void VehicleCustomization::LoadWindowTintPaint() {
    LoadPaint(PaintType::WindowTint, P::windowtintpaint, P::windowtintglossiness, P::windowtintTransparency,
              nullptr);
}

void VehicleCustomization::LoadSmokePaint() {
    // White serves both a bus with no stored smoke and one whose stored text cannot be read.
    Color c = Color::White();
    if (PrefManager::IsSavedCustomization(P::smokepaint, VehicleId)) {
        const std::string text = PrefManager::GetSavedColor(P::SavedColorSmoke, VehicleId);
        if (const auto stored = ParseHex(text))
            c = *stored;
        else
            engine::Log::Error("stored colour \"" + text + "\" of vehicle " + std::to_string(VehicleId) +
                               " is not six hex digits; showing the default");
    }
    ApplyColor(c, PaintType::smoke);  // applies only: loading the smoke stores nothing
}

}  // namespace game
