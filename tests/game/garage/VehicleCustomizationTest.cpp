// The customization model on a small bus built here: colours as stored text, the first start's
// defaults, the load steps, the window tint's transparency, the smoke, the scene that applies
// nothing, wheel sizes and the stored values that are not what they should be.
#include "game/garage/VehicleCustomization.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/PrefManager.h"
#include "support/LogCapture.h"

using engine::Color;
using engine::GameObject;
using game::PaintType;
using game::PrefManager;
using game::VehicleCustomization;
using P = game::PrefManager::Prefix;

namespace {

// Saved values are keyed by this id, so a second bus built with it finds what the first one
// stored, and a test can seed values before any bus exists.
constexpr int kVid = 3;

// Compares channel by channel. The default tolerance is far below one 8-bit step (1/255, about
// 0.0039), so a colour that is off by a single byte still fails.
void ExpectColor(const Color& got, const Color& want, float tol = 1e-4f) {
    EXPECT_NEAR(got.r, want.r, tol);
    EXPECT_NEAR(got.g, want.g, tol);
    EXPECT_NEAR(got.b, want.b, tol);
    EXPECT_NEAR(got.a, want.a, tol);
}

// Fixture for the bus tests. Saved values live in the in-memory preferences and not in the bus, so
// a test can destroy one bus, build another and see what was reloaded. The materials are held here
// as well as by the bus, which lets a test compare the shared material with the one a renderer
// ends up wearing.
class Customization : public ::testing::Test {
protected:
    // Tests that expect a key to be absent depend on starting from a fresh store.
    void SetUp() override { engine::PlayerPrefs::OpenInMemory(); }
    // Runs before the fixture's members are destroyed, so the runtime is already shut down against
    // a new store and nothing saved here reaches the next test.
    void TearDown() override { engine::PlayerPrefs::OpenInMemory(); }

    // A bus with two body panels sharing one authored paint, a windscreen, three spoilers and
    // two wheels of eight sizes; built as a template is (fields first, then Awake).
    VehicleCustomization* Build() {
        // Lives until the function returns, after every list and material below has been filled
        // in. Loading then sees a complete bus; callers still run a frame before checking the
        // result.
        engine::Runtime::BuildScope batch;
        GameObject* bus = GameObject::Create("Bus");
        custom = bus->AddComponent<VehicleCustomization>();
        custom->VehicleId = kVid;
        custom->DefaultWheelIndex = 2;
        auto box = engine::Mesh::Box({1, 1, 1});
        // Both panels get the same shared pointer, so a write straight to that material would
        // recolour them together and alter the authored paint as well.
        for (const char* name : {"Body", "Roof"}) {
            auto* r =
                GameObject::Create(name, &bus->transform())->AddComponent<engine::MeshRenderer>(box, paint);
            custom->vehicleMaterials.push_back({0, r});
        }
        auto* screen = GameObject::Create("Windscreen", &bus->transform())
                           ->AddComponent<engine::MeshRenderer>(box, tint);
        // The same material serves as the general window tint and as the windscreen's starting
        // material. The two can differ later, because the windscreen's opacity is capped and this
        // one's is not.
        custom->WindowTintMat = tint;
        custom->WindowTintMaterials = {0, screen};
        custom->TyreMat = rim;
        custom->CliperMat = caliper;
        custom->ringMat = ring;
        custom->wheelSlip = slip;
        for (int i = 0; i < 3; ++i) {
            GameObject* s = GameObject::Create("Spoiler" + std::to_string(i), &bus->transform());
            // Only the middle spoiler starts active. A first start that selects index 0 must
            // therefore switch one on and another off, which makes a missed step visible.
            s->SetActive(i == 1);
            custom->Spoiler.emplace_back(s);
        }
        for (int w = 0; w < 2; ++w) {
            GameObject* model = GameObject::Create("Wheel", &bus->transform());
            auto* t = model->AddComponent<game::TyreCustomization>();
            t->Rim = GameObject::Create("Rim", &model->transform());
            t->Cliper = GameObject::Create("Cliper", &model->transform());
            // The caliper needs a child because a size change scales the caliper's first child,
            // which is what the wheel size test reads.
            GameObject::Create("CliperBody", &t->Cliper->transform());
            for (int s = 0; s < 8; ++s) {
                game::TyreStats st;
                // Radii run from 0.70 to 1.05 in steps of 0.05: index 3 gives 0.85 and index 6,
                // the size stored on a first start, gives 1.0.
                st.rimRadius = 0.7f + 0.05f * s;
                st.TyreObj = GameObject::Create("Tyre" + std::to_string(s), &model->transform());
                t->tyreStats.push_back(st);
            }
            custom->wheelModel.emplace_back(t);
        }
        return custom;
    }
    // Reads through the renderer and not through `paint`, so it reports the colour the panel
    // really wears once it has a material of its own.
    Color BodyColour(int panel) const {
        return custom->vehicleMaterials[static_cast<size_t>(panel)].renderer->material(0)->color();
    }

    engine::Runtime runtime;
    // Not owned. Build overwrites it, and after the bus is destroyed it must not be used until the
    // next Build.
    VehicleCustomization* custom = nullptr;
    std::shared_ptr<engine::Material> paint =
        std::make_shared<engine::Material>("Paint", Color{0.9f, 0.7f, 0.1f});
    std::shared_ptr<engine::Material> tint =
        std::make_shared<engine::Material>("Tint", Color{0.1f, 0.2f, 0.3f, 0.7f});
    std::shared_ptr<engine::Material> rim = std::make_shared<engine::Material>("Rim");
    std::shared_ptr<engine::Material> caliper = std::make_shared<engine::Material>("Caliper");
    std::shared_ptr<engine::Material> ring = std::make_shared<engine::Material>("Ring");
    std::shared_ptr<engine::Material> slip = std::make_shared<engine::Material>("Slip");
};

// Text holds six digits for red, green and blue only, so alpha always reads back as 1 here. A
// channel of 0.5 becomes 127.5, rounds to the even 128 (hex 80) and returns as 128/255, not
// exactly 0.5.
TEST(CustomizationColours, HexTextRoundTripsRoundingHalvesToEven) {
    uint8_t bytes[4];
    VehicleCustomization::ToBytes({1, 0.5f, 0, 1}, bytes);
    EXPECT_EQ(VehicleCustomization::ColorToHex(bytes), "FF8000");
    ExpectColor(VehicleCustomization::HexToColor("FF8000"), {1, 128 / 255.f, 0, 1});
    // Out of range and NaN channels are clamped; 2.5/255 rounds to the even 2, 3.5/255 to 4.
    VehicleCustomization::ToBytes({-1, 2, std::numeric_limits<float>::quiet_NaN(), 1}, bytes);
    // Red -1 clamps to 0, green 2 clamps to 255, and the NaN in blue also ends as 0.
    EXPECT_EQ(VehicleCustomization::ColorToHex(bytes), "00FF00");
    VehicleCustomization::ToBytes({2.5f / 255.f, 3.5f / 255.f, 0, 1}, bytes);
    EXPECT_EQ(bytes[0], 2);
    EXPECT_EQ(bytes[1], 4);
    ExpectColor(VehicleCustomization::HexToColor("0a0B0c"), {10 / 255.f, 11 / 255.f, 12 / 255.f, 1});
    // Exactly six hex digits are accepted. "#FF800" has the right length but its first character
    // is no digit, and the leading space in " FF8000" is not trimmed away.
    for (const char* bad : {"", "FF80", "FF80000", "GG8000", "#FF800", " FF8000"})
        EXPECT_FALSE(VehicleCustomization::ParseHex(bad)) << bad;
}

// With an empty store, one frame is enough to write the defaults. Body and tint are left out so
// that the bus keeps its authored look until the player chooses something.
TEST_F(Customization, FirstStartStoresRimAndCaliperPaintSpoilerAndWheelsButNotBodyOrTint) {
    Build();
    runtime.Frame(1 / 60.f);
    EXPECT_EQ(VehicleCustomization::Instance.Get(), custom);
    EXPECT_FLOAT_EQ(PrefManager::GetSavedCustomization(P::CarWheelIndex, kVid), 2.f);
    // Size 6 has radius 0.7 + 6 x 0.05 = 1.0.
    EXPECT_FLOAT_EQ(PrefManager::GetSavedCustomization(P::CarWheelSizeIndex, kVid), 6.f);
    EXPECT_FLOAT_EQ(PrefManager::GetSavedCustomization(P::Spolier, kVid), 0.f);
    EXPECT_TRUE(custom->Spoiler[0]->activeSelf());
    EXPECT_FALSE(custom->Spoiler[1]->activeSelf());
    EXPECT_TRUE(PrefManager::IsSavedCustomization(P::rimpaint, kVid));
    EXPECT_TRUE(PrefManager::IsSavedCustomization(P::cliperpaint, kVid));
    EXPECT_EQ(PrefManager::GetSavedColor(P::SavedColorRim, kVid), "BFBFC7");  // tyreDefaultColor
    EXPECT_FLOAT_EQ(PrefManager::GetSavedCustomization(P::rimglossiness, kVid), 1.f);
    EXPECT_FLOAT_EQ(PrefManager::GetSavedCustomization(P::clipermetallic, kVid), 0.f);
    EXPECT_FLOAT_EQ(rim->glossiness(), 1.f);
    ExpectColor(caliper->color(), custom->CliperDefaultColor);
    // Checks that the keys themselves are missing. Reading the values would not prove it, since a
    // transparency that was never stored acts as 0.
    for (auto name : {P::bodypaint, P::windowtintpaint, P::bodyglossiness, P::windowtintTransparency})
        EXPECT_FALSE(PrefManager::HasKey(name, kVid)) << name;
    // The authored body stays, and it is still the shared material's colour.
    ExpectColor(BodyColour(0), {0.9f, 0.7f, 0.1f, 1});
    // Smoke without a stored colour is white at 0.2, and nothing of it is stored.
    ExpectColor(ring->GetColor("_TintColor"), {1, 1, 1, 0.2f});
    ExpectColor(slip->GetColor("_TintColor"), {1, 1, 1, 0.2f});
    EXPECT_FALSE(PrefManager::HasKey(P::smokepaint, kVid));
}

// Follows one paint job through both of its lives: on the panels at once, then through the store
// to a new bus. The live panels keep the alpha of 0.5 they were given, while the reloaded ones get
// 1 because the stored text has no place for alpha.
TEST_F(Customization, BodyPaintIsEachPanelsOwnCopyAndAlphaIsNeverStored) {
    Build();
    runtime.Frame(1 / 60.f);
    custom->SetColor({1, 0.5f, 0, 0.5f}, PaintType::Body);
    EXPECT_EQ(PrefManager::GetSavedColor(P::SavedColorBody, kVid), "FF8000");
    EXPECT_TRUE(PrefManager::IsSavedCustomization(P::bodypaint, kVid));
    ExpectColor(BodyColour(1), {1, 0.5f, 0, 0.5f});
    ExpectColor(paint->color(), {0.9f, 0.7f, 0.1f, 1});  // the shared paint is untouched
    custom->SetSmoothness(0.8f, PaintType::Body);
    custom->SetMatlic(0.3f, PaintType::Body);
    EXPECT_FLOAT_EQ(custom->vehicleMaterials[0].renderer->material(0)->glossiness(), 0.8f);
    EXPECT_FLOAT_EQ(custom->vehicleMaterials[1].renderer->material(0)->metallic(), 0.3f);

    // The next bus of the same id reloads the colour with alpha 1 and the finish.
    custom->gameObject().Destroy(&custom->gameObject());
    runtime.Frame(1 / 60.f);
    Build();
    runtime.Frame(1 / 60.f);
    // Green is now 128/255 (about 0.502) and no longer 0.5. The gap is wider than the tolerance,
    // so this shows the colour came from the stored text.
    ExpectColor(BodyColour(0), {1, 128 / 255.f, 0, 1});
    EXPECT_FLOAT_EQ(custom->vehicleMaterials[0].renderer->material(0)->glossiness(), 0.8f);
    EXPECT_FLOAT_EQ(custom->vehicleMaterials[0].renderer->material(0)->metallic(), 0.3f);
    // Another paint type outside the five stores nothing.
    custom->SetColor({0, 0, 1, 1}, static_cast<PaintType>(7));
    custom->SetSmoothness(0.2f, static_cast<PaintType>(7));
    ExpectColor(custom->GetSavedColor(static_cast<PaintType>(7)), Color::White());
}

// For the window tint, the alpha passed to SetColor is ignored and the stored transparency is used
// instead. SetMatlic is the call that sets that transparency, so for this paint type its value
// means opacity and not a metallic finish.
TEST_F(Customization, WindowTintTakesTheStoredTransparency) {
    Build();
    runtime.Frame(1 / 60.f);
    custom->SetColor({0.2f, 0.4f, 0.6f, 1}, PaintType::WindowTint);
    EXPECT_FLOAT_EQ(tint->color().a, 0.f);  // no transparency stored yet: fully clear
    EXPECT_FLOAT_EQ(custom->WindowTintMaterials.renderer->material(0)->color().a, 0.f);
    custom->SetMatlic(0.6f, PaintType::WindowTint);
    EXPECT_FLOAT_EQ(tint->color().a, 0.6f);
    // This 0.6 is the blue chosen above, not the opacity: changing the transparency leaves the
    // colour channels alone.
    EXPECT_NEAR(tint->color().b, 0.6f, 1e-6f);
    // The windscreen shows 0.6 unreduced, so this line also needs its opacity cap to be at least
    // 0.6.
    EXPECT_FLOAT_EQ(custom->WindowTintMaterials.renderer->material(0)->color().a, 0.6f);
    EXPECT_FLOAT_EQ(PrefManager::GetSavedCustomization(P::windowtintTransparency, kVid), 0.6f);
    EXPECT_FALSE(PrefManager::HasKey(P::bodymetallic, kVid));
    custom->SetColor({0.1f, 0.1f, 0.1f, 1}, PaintType::WindowTint);
    EXPECT_FLOAT_EQ(tint->color().a, 0.6f);
    custom->SetSmoothness(0.4f, PaintType::WindowTint);
    EXPECT_FLOAT_EQ(tint->glossiness(), 0.4f);
    EXPECT_FLOAT_EQ(PrefManager::GetSavedCustomization(P::windowtintglossiness, kVid), 0.4f);
}

TEST_F(Customization, TheWindscreenStaysSeeThroughAtAnyTintWhileTheStoredTintIsKept) {
    Build();
    runtime.Frame(1 / 60.f);
    // Looks the material up afresh on every call through the fixture's `custom`, so it also reads
    // the second bus after the rebuild below.
    const auto screen = [&] { return custom->WindowTintMaterials.renderer->material(0)->color(); };
    const float most = VehicleCustomization::kWindscreenMaxOpacity;
    // These bounds keep the samples on both sides of the cap: 0.3 must pass through unchanged,
    // while 0.9 and 1 must be cut down. Outside them the loop would no longer test both cases.
    ASSERT_GT(most, 0.3f);
    ASSERT_LT(most, 0.75f);
    for (const float opacity : {1.f, 0.9f, most, 0.3f, 0.f}) {
        SCOPED_TRACE(opacity);
        custom->SetMatlic(opacity, PaintType::WindowTint);
        EXPECT_FLOAT_EQ(tint->color().a, opacity);  // the other windows take the tint as chosen
        EXPECT_FLOAT_EQ(screen().a, std::min(opacity, most));
        // The cap applies only to what the windscreen displays. The stored value stays as chosen,
        // so 0.9 is saved as 0.9.
        EXPECT_FLOAT_EQ(PrefManager::GetSavedCustomization(P::windowtintTransparency, kVid), opacity);
        // A colour change works out the windscreen's alpha again by a separate route, so the cap
        // has to hold there too.
        custom->SetColor({0.05f, 0.05f, 0.05f, 1}, PaintType::WindowTint);
        EXPECT_FLOAT_EQ(screen().a, std::min(opacity, most));
        EXPECT_NEAR(screen().r, 0.05f, 1e-6f);  // the windscreen still wears the tint's colour
    }
    // A bus loaded with the darkest tint stored keeps its windscreen see-through too.
    custom->SetMatlic(1.f, PaintType::WindowTint);
    GameObject::Destroy(&custom->gameObject());
    runtime.Frame(1 / 60.f);
    // This material belongs to the fixture and still carries alpha 1 from the first bus. Resetting
    // it means the 1 expected below can only come from the store.
    tint->SetColor({0.1f, 0.2f, 0.3f, 0.7f});
    Build();
    runtime.Frame(1 / 60.f);
    EXPECT_FLOAT_EQ(tint->color().a, 1.f);
    EXPECT_FLOAT_EQ(screen().a, most);
    EXPECT_FLOAT_EQ(PrefManager::GetSavedCustomization(P::windowtintTransparency, kVid), 1.f);
}

// The smoke alpha is fixed at 0.2, whatever alpha the caller passes (here 1).
TEST_F(Customization, SmokeColourTintsBothSmokesAtAFifthAndSpoilerIsStored) {
    Build();
    runtime.Frame(1 / 60.f);
    custom->SetColor({1, 0, 0, 1}, PaintType::smoke);
    ExpectColor(slip->GetColor("_TintColor"), {1, 0, 0, 0.2f});
    ExpectColor(ring->GetColor("_TintColor"), {1, 0, 0, 0.2f});
    EXPECT_EQ(PrefManager::GetSavedColor(P::SavedColorSmoke, kVid), "FF0000");
    custom->SetSmoothness(0.5f, PaintType::smoke);  // smoke has no finish
    EXPECT_FALSE(PrefManager::HasKey(P::windowtintglossiness, kVid));
    // SetSpoiler stores the new index itself, unlike WheelSize, whose callers must do so. Spoiler
    // 0 was on from the first start and has to go off.
    custom->SetSpoiler(2);
    EXPECT_TRUE(custom->Spoiler[2]->activeSelf());
    EXPECT_FALSE(custom->Spoiler[0]->activeSelf());
    EXPECT_FLOAT_EQ(PrefManager::GetSavedCustomization(P::Spolier, kVid), 2.f);
}

TEST_F(Customization, WheelSizeSwapsTyresScalesRimAndCaliperAndReappliesRimPaint) {
    Build();
    runtime.Frame(1 / 60.f);
    // The rim paint stored earlier (here: by hand) comes back with every size change.
    PrefManager::SetSavedColor(P::SavedColorRim, kVid, "102030");
    // Writing the text and gloss is enough, because the first start has already marked the rim
    // paint as saved.
    PrefManager::SaveCustomization(P::rimglossiness, kVid, 0.25f);
    custom->WheelSize(3);
    for (auto& ref : custom->wheelModel) {
        const game::TyreCustomization* t = ref.Get();
        for (int s = 0; s < 8; ++s) EXPECT_EQ(t->tyreStats[s].TyreObj->activeSelf(), s == 3);
        // Size 3 gives 0.7 + 3 x 0.05 = 0.85. The radius scales the rim's height but not its x
        // axis, so the rim keeps its width.
        EXPECT_NEAR(t->Rim->transform().localScale().y, 0.85f, 1e-6f);
        EXPECT_NEAR(t->Rim->transform().localScale().x, 1.f, 1e-6f);
        EXPECT_NEAR(t->Cliper->transform().GetChild(0)->localScale().z, 0.85f, 1e-6f);
    }
    ExpectColor(rim->color(), {0x10 / 255.f, 0x20 / 255.f, 0x30 / 255.f, 1});
    EXPECT_FLOAT_EQ(rim->glossiness(), 0.25f);
    EXPECT_FLOAT_EQ(PrefManager::GetSavedCustomization(P::CarWheelSizeIndex, kVid), 6.f);  // callers store it
}

TEST_F(Customization, InTheMultiplayerSceneNothingStoredIsAppliedYetItIsInstance) {
    PrefManager::SetSavedColor(P::SavedColorBody, kVid, "00FF00");
    PrefManager::SaveCustomization(P::bodypaint, kVid, 1);
    // The bus is built from the scene's own builder, so it loads while this scene is the current
    // one. Building it directly, as the other tests do, would not reach the case that skips
    // loading.
    engine::SceneManager::Register("GamePlay Multiplayer", [this] { Build(); });
    engine::SceneManager::LoadScene("GamePlay Multiplayer");
    for (int i = 0; i < 3; ++i) runtime.Frame(1 / 60.f);
    // These two checks stop the test early if the scene did not load, since `custom` stays null
    // until the builder has run.
    ASSERT_EQ(engine::SceneManager::ActiveSceneName(), "GamePlay Multiplayer");
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(VehicleCustomization::Instance.Get(), custom);
    ExpectColor(BodyColour(0), {0.9f, 0.7f, 0.1f, 1});
    // Even the first start's defaults are not written in this scene.
    EXPECT_FALSE(PrefManager::HasKey(P::rimpaint, kVid));
}

TEST_F(Customization, BadStoredValuesShowDefaultsWithOneErrorEachAndStayStored) {
    PrefManager::SetSavedColor(P::SavedColorBody, kVid, "zz12");
    PrefManager::SaveCustomization(P::bodypaint, kVid, 1);
    PrefManager::SetSavedColor(P::SavedColorRim, kVid, "#12345");
    PrefManager::SaveCustomization(P::rimpaint, kVid, 1);
    PrefManager::SetSavedColor(P::SavedColorSmoke, kVid, "");
    PrefManager::SaveCustomization(P::smokepaint, kVid, 1);
    // The bus has three spoilers, so 9 is beyond the last valid index, 2.
    PrefManager::SaveCustomization(P::Spolier, kVid, 9);
    // Must exist before Build so that errors logged while loading are caught.
    testing_support::LogCapture log;
    Build();
    runtime.Frame(1 / 60.f);
    // One error each for body, rim, smoke and spoiler. The count is taken before the bad indices
    // are passed further down.
    EXPECT_EQ(log.errors.size(), 4u);
    ExpectColor(BodyColour(0), {0.9f, 0.7f, 0.1f, 1});
    ExpectColor(rim->color(), custom->tyreDefaultColor);
    ExpectColor(slip->GetColor("_TintColor"), {1, 1, 1, 0.2f});
    EXPECT_TRUE(custom->Spoiler[0]->activeSelf());
    EXPECT_EQ(PrefManager::GetSavedColor(P::SavedColorBody, kVid), "zz12");
    EXPECT_EQ(PrefManager::GetSavedColor(P::SavedColorRim, kVid), "#12345");
    EXPECT_FLOAT_EQ(PrefManager::GetSavedCustomization(P::Spolier, kVid), 9.f);
    // Indices the screens should never pass change nothing.
    custom->SetSpoiler(-1);
    // 3 and, on the next line, 8 are each one past the end of their lists, the nearest invalid
    // values.
    custom->SetSpoiler(3);
    custom->WheelSize(8);
    EXPECT_TRUE(custom->Spoiler[0]->activeSelf());
    // Size 6 from the first start is still the one showing, so the rejected 8 did not hide the
    // current tyre.
    EXPECT_TRUE(custom->wheelModel[0]->tyreStats[6].TyreObj->activeSelf());
    // Once the player paints, the good value replaces the bad one.
    custom->SetColor({0, 0, 0, 1}, PaintType::Body);
    EXPECT_EQ(PrefManager::GetSavedColor(P::SavedColorBody, kVid), "000000");
}

}  // namespace
