// The buses as modelled from the catalogue: each body follows its entry (length, style, decks,
// doors), the wheels sit in their arches and the spoilers on the roof, the paint slots exist on
// the new meshes and every stored look lands on them, the lamps follow the brakes, the stalk and
// the dark, the doors open on "OpenDoors", riders show for the passengers on board, the display
// shows the route's destination, and a longer bus costs no more draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "content/BusBody.h"
#include "content/BusBuilder.h"
#include "content/BusShape.h"
#include "content/CustomizationBuilder.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderQueue.h"
#include "game/PrefManager.h"
#include "game/garage/CustomizationHooks.h"
#include "game/garage/VehicleCustomization.h"
#include "game/route/BusHeadlights.h"
#include "game/route/BusLamps.h"
#include "game/route/BusWayPoint.h"
#include "game/route/SeatedRiders.h"
#include "support/FlatGround.h"
#include "vehicle/VehicleController.h"

using engine::GameObject;
using engine::Vector3;
using game::PrefManager;
using game::VehicleCustomization;
using P = game::PrefManager::Prefix;

namespace {

const std::string kCatalogue = std::string(COACHWAY_ASSET_DIR) + "/vehicles.json";

// Every triangle of a renderer's mesh (all slots, or one), in the coordinates of `space`.
struct Triangle {
    Vector3 a, b, c;
};
std::vector<Triangle> Triangles(const engine::MeshRenderer& r, const engine::Transform& space, int slot = -1) {
    const engine::Mesh& m = *r.mesh();
    const engine::Matrix4 toSpace = glm::inverse(space.localToWorldMatrix()) * r.transform().localToWorldMatrix();
    std::vector<Triangle> out;
    for (int s = 0; s < m.subMeshCount(); ++s) {
        if (slot >= 0 && s != slot) continue;
        const engine::SubMesh sub = m.subMesh(s);
        for (uint32_t i = sub.firstIndex; i + 2 < sub.firstIndex + sub.indexCount; i += 3) {
            const auto at = [&](uint32_t k) {
                return Vector3(toSpace * engine::Vector4(m.vertices()[m.indices()[k]].position, 1));
            };
            out.push_back({at(i), at(i + 1), at(i + 2)});
        }
    }
    return out;
}

// The highest surface of `tris` straight above or below (x, z), if any.
std::optional<float> TopAt(const std::vector<Triangle>& tris, float x, float z) {
    std::optional<float> best;
    for (const Triangle& t : tris) {
        const auto cross = [](float ax, float az, float bx, float bz) { return ax * bz - az * bx; };
        const float d = cross(t.b.x - t.a.x, t.b.z - t.a.z, t.c.x - t.a.x, t.c.z - t.a.z);
        if (std::abs(d) < 1e-9f) continue;
        const float u = cross(x - t.a.x, z - t.a.z, t.c.x - t.a.x, t.c.z - t.a.z) / d;
        const float v = cross(t.b.x - t.a.x, t.b.z - t.a.z, x - t.a.x, z - t.a.z) / d;
        if (u < -1e-4f || v < -1e-4f || u + v > 1 + 1e-4f) continue;
        const float y = t.a.y + u * (t.b.y - t.a.y) + v * (t.c.y - t.a.y);
        if (!best || y > *best) best = y;
    }
    return best;
}

engine::MeshRenderer* RendererOf(GameObject* bus, const char* child) {
    engine::Transform* t = bus->transform().Find(child);
    return t ? t->gameObject().GetComponent<engine::MeshRenderer>() : nullptr;
}

class BusModel : public ::testing::Test {
protected:
    void SetUp() override {
        engine::PlayerPrefs::OpenInMemory();
        content::RegisterWheelTemplates();
        game::InstallCustomizationHooks();
        buses = content::LoadBusCatalogue(kCatalogue);
    }
    void TearDown() override { engine::PlayerPrefs::OpenInMemory(); }
    // A bus built at the origin, not yet woken: its transforms are its own.
    GameObject* Build(size_t vid, bool showroom, const std::string& destination = "") {
        engine::Runtime::BuildScope batch;
        return content::BuildBus(buses[vid], showroom, destination);
    }
    void Drop(GameObject* bus) {
        GameObject::Destroy(bus);
        scene.Steps(1);
    }
    testing_support::FlatGround scene;
    std::vector<content::BusEntry> buses;
};

}  // namespace

// Length, style and decks show in the body itself: its length, the roof's height, the rake of
// the nose, the upper deck's glass and the stair window.
TEST_F(BusModel, EachBodyFollowsItsCatalogueEntry) {
    for (size_t vid = 0; vid < buses.size(); ++vid) {
        const content::BusEntry& e = buses[vid];
        SCOPED_TRACE(e.name);
        GameObject* bus = Build(vid, false);
        const engine::MeshRenderer* shell = RendererOf(bus, "Body");
        ASSERT_NE(shell, nullptr);
        const auto tris = Triangles(*shell, bus->transform(), content::kPaint);
        float zMin = 1e9f, zMax = -1e9f, yMax = 0;
        float noseLow = -1e9f, noseHigh = -1e9f;  // foremost paint at bumper and at roof level
        for (const Triangle& t : tris)
            for (const Vector3& p : {t.a, t.b, t.c}) {
                zMin = std::min(zMin, p.z);
                zMax = std::max(zMax, p.z);
                yMax = std::max(yMax, p.y);
                if (p.y < 1.0f) noseLow = std::max(noseLow, p.z);
                if (std::abs(p.y - content::ShapeOf(e).roofShoulder()) < 0.02f) noseHigh = std::max(noseHigh, p.z);
            }
        EXPECT_NEAR(zMax - zMin, e.length, 0.05f);
        const bool coach = e.style == "coach";
        const float roof = e.decks == 2 ? 4.3f : coach ? 3.5f : 3.2f;
        EXPECT_GT(yMax, roof);
        EXPECT_LT(yMax, roof + 0.35f);  // the roof pods stand a little proud
        // A coach's windscreen leans well back; a city bus's front stands nearly upright.
        const float rake = noseLow - noseHigh;
        if (coach)
            EXPECT_GT(rake, 0.35f);
        else
            EXPECT_LT(rake, 0.2f);
        EXPECT_GT(rake, 0.f);

        // Glass: a windscreen slot of its own, and on the double-decker glass on the left
        // running from the lower deck's windows to the upper deck's (the stairs).
        const engine::MeshRenderer* glass = RendererOf(bus, "Windows");
        ASSERT_NE(glass, nullptr);
        ASSERT_EQ(glass->mesh()->subMeshCount(), 2);
        EXPECT_GT(glass->mesh()->subMesh(1).indexCount, 0u);
        // Untinted, the windscreen is no darker than a tint may make it.
        EXPECT_LE(glass->sharedMaterial(1)->color().a, VehicleCustomization::kWindscreenMaxOpacity);
        float tallestLeft = 0;
        for (const Triangle& t : Triangles(*glass, bus->transform(), 0)) {
            const float lo = std::min({t.a.y, t.b.y, t.c.y}), hi = std::max({t.a.y, t.b.y, t.c.y});
            if (t.a.x < -1.f && t.b.x < -1.f && t.c.x < -1.f) tallestLeft = std::max(tallestLeft, hi - lo);
        }
        if (e.decks == 2)
            EXPECT_GT(tallestLeft, 2.2f);
        else
            EXPECT_LT(tallestLeft, 1.4f);
        Drop(bus);
    }
}

// The wheels fill their arches with room to turn and never cut the body, whatever tyre size
// is fitted; the spoilers stand on the roof inside its outline.
TEST_F(BusModel, WheelsSitInTheirArchesAndSpoilersOnTheRoof) {
    for (size_t vid = 0; vid < buses.size(); ++vid) {
        SCOPED_TRACE(buses[vid].name);
        GameObject* bus = Build(vid, false);
        const auto body = Triangles(*RendererOf(bus, "Body"), bus->transform());
        auto* controller = bus->GetComponent<vehicle::VehicleController>();
        ASSERT_EQ(controller->wheels.size(), 4u);
        for (const vehicle::WheelSetup& w : controller->wheels) {
            SCOPED_TRACE(w.name);
            // Nothing of the body inside the tyre's cylinder (3 cm clearance) below the saloon's
            // floor, which stands over the tyre's top...
            const float halfWidth = 0.5f * (0.3f + 0.01f * (content::kTyreSizes - 1));
            const float floor = content::ShapeOf(buses[vid]).floor;
            EXPECT_GE(floor, w.position.y + w.radius);
            for (const Triangle& t : body)
                for (const Vector3& p : {t.a, t.b, t.c}) {
                    const bool across = std::abs(p.x - w.position.x) < halfWidth && p.y < floor - 1e-3f;
                    const float d = std::hypot(p.y - w.position.y, p.z - w.position.z);
                    EXPECT_FALSE(across && d < w.radius + 0.03f) << p.x << " " << p.y << " " << p.z;
                }
            // ...the tyre's face inside the flank...
            EXPECT_LE(std::abs(w.position.x) + halfWidth, content::kBusWidth / 2 + 0.01f);
            // ...and the arch close over it: body right above the tread.
            const auto over = TopAt(body, w.position.x, w.position.z);
            ASSERT_TRUE(over.has_value());
            float arch = 1e9f;  // the lowest of the outside's dark parts over the wheel: the arch
            for (const Triangle& t : Triangles(*RendererOf(bus, "Body"), bus->transform(), content::kTrim))
                for (const Vector3& p : {t.a, t.b, t.c})
                    if (std::abs(p.z - w.position.z) < 0.1f && std::abs(p.x - w.position.x) < 0.25f &&
                        p.y > w.position.y)
                        arch = std::min(arch, p.y);
            EXPECT_GT(arch, w.position.y + w.radius + 0.03f);
            EXPECT_LT(arch, w.position.y + w.radius + 0.25f);
        }
        auto* custom = bus->GetComponent<VehicleCustomization>();
        ASSERT_GE(custom->Spoiler.size(), 3u);
        for (size_t i = 1; i < custom->Spoiler.size(); ++i) {
            SCOPED_TRACE("spoiler " + std::to_string(i));
            // Each part rests on the roof or on another part of the spoiler (a wing on its struts).
            const auto parts = custom->Spoiler[i]->GetComponentsInChildren<engine::MeshRenderer>(true);
            std::vector<float> tops;
            for (auto* part : parts) {
                float top = -1e9f;
                for (const Triangle& t : Triangles(*part, bus->transform())) top = std::max({top, t.a.y, t.b.y, t.c.y});
                tops.push_back(top);
            }
            int onRoof = 0;
            for (auto* part : parts) {
                Vector3 low{0, 1e9f, 0};
                for (const Triangle& t : Triangles(*part, bus->transform()))
                    for (const Vector3& p : {t.a, t.b, t.c})
                        if (p.y < low.y) low = p;
                const auto roof = TopAt(body, low.x, low.z);
                ASSERT_TRUE(roof.has_value()) << "over the roof's outline";
                const bool onIt = std::abs(low.y - *roof) < 0.04f;
                const bool onPart = std::any_of(tops.begin(), tops.end(), [&](float top) {
                    return top > low.y - 0.04f && top < low.y + 0.1f;
                });
                EXPECT_TRUE(onIt || onPart) << part->gameObject().name() << " floats " << low.y - *roof
                                            << " m over the roof";
                onRoof += onIt ? 1 : 0;
            }
            EXPECT_GE(onRoof, 1);
        }
        Drop(bus);
    }
}

// On every bus, route and showroom alike: the body, rim, caliper and tint slots are real slots
// of the new meshes with triangles in them, and stored looks (colour, gloss, metallic, tint and
// its transparency, spoiler, wheel and size) all land there.
TEST_F(BusModel, StoredLooksOfEveryBusLandOnTheModelsSlots) {
    for (size_t vid = 0; vid < buses.size(); ++vid)
        for (const bool showroom : {false, true}) {
            SCOPED_TRACE(buses[vid].name + (showroom ? " in the showroom" : " on the route"));
            engine::PlayerPrefs::OpenInMemory();
            const int id = static_cast<int>(vid);
            PrefManager::SetSavedColor(P::SavedColorBody, id, "FF00FF");
            PrefManager::SaveCustomization(P::bodypaint, id, 1);
            PrefManager::SaveCustomization(P::bodyglossiness, id, 0.25f);
            PrefManager::SaveCustomization(P::bodymetallic, id, 0.75f);
            PrefManager::SetSavedColor(P::SavedColorRim, id, "00FFFF");
            PrefManager::SaveCustomization(P::rimpaint, id, 1);
            PrefManager::SetSavedColor(P::SavedColorCliper, id, "FFFF00");
            PrefManager::SaveCustomization(P::cliperpaint, id, 1);
            PrefManager::SetSavedColor(P::SavedColorWindowTint, id, "00FF00");
            PrefManager::SaveCustomization(P::windowtintpaint, id, 1);
            PrefManager::SaveCustomization(P::windowtintTransparency, id, 0.9f);
            PrefManager::SaveCustomization(P::Spolier, id, 2);
            PrefManager::SaveCustomization(P::CarWheelIndex, id, 3);
            PrefManager::SaveCustomization(P::CarWheelSizeIndex, id, 1);
            GameObject* bus = Build(vid, showroom);
            bus->transform().SetPosition({0, 0.2f, 0});
            scene.Steps(2);
            auto* c = bus->GetComponent<VehicleCustomization>();
            ASSERT_NE(c, nullptr);

            bool paintsTheShell = false;
            size_t paintedTriangles = 0;
            for (const game::VehicleMaterial& slot : c->vehicleMaterials) {
                engine::MeshRenderer* r = slot.renderer.Get();
                ASSERT_NE(r, nullptr);
                ASSERT_LT(slot.materialIndex, r->materialCount());
                ASSERT_LT(slot.materialIndex, r->mesh()->subMeshCount());
                paintedTriangles += r->mesh()->subMesh(slot.materialIndex).indexCount / 3;
                paintsTheShell = paintsTheShell || r->gameObject().name() == "Body";
                const engine::Material* m = r->sharedMaterial(slot.materialIndex);
                EXPECT_EQ(m->color(), engine::Color(1, 0, 1, 1));
                EXPECT_FLOAT_EQ(m->glossiness(), 0.25f);
                EXPECT_FLOAT_EQ(m->metallic(), 0.75f);
            }
            EXPECT_TRUE(paintsTheShell);
            EXPECT_GT(paintedTriangles, 300u) << "the paint covers the body, not a trim";
            // The shell's other slots keep their own colours.
            const engine::MeshRenderer* shell = RendererOf(bus, "Body");
            EXPECT_NE(shell->sharedMaterial(content::kStripe)->color(), engine::Color(1, 0, 1, 1));

            // The tint: the side glass as chosen, the windscreen slot no more opaque than 60 %.
            const engine::MeshRenderer* glass = c->WindowTintMaterials.renderer.Get();
            ASSERT_NE(glass, nullptr);
            EXPECT_EQ(glass->gameObject().name(), "Windows");
            ASSERT_LT(c->WindowTintMaterials.materialIndex, glass->mesh()->subMeshCount());
            EXPECT_GT(glass->mesh()->subMesh(c->WindowTintMaterials.materialIndex).indexCount, 0u);
            const engine::Color screen = glass->sharedMaterial(c->WindowTintMaterials.materialIndex)->color();
            EXPECT_EQ(engine::Color(screen.r, screen.g, screen.b, 1), engine::Color(0, 1, 0, 1));
            EXPECT_FLOAT_EQ(screen.a, VehicleCustomization::kWindscreenMaxOpacity);
            EXPECT_FLOAT_EQ(glass->sharedMaterial(0)->color().a, 0.9f);
            EXPECT_EQ(glass->sharedMaterial(0), c->WindowTintMat.get());

            // Rims and calipers on the fitted wheels, the stored spoiler showing.
            EXPECT_EQ(c->TyreMat->color(), engine::Color(0, 1, 1, 1));
            EXPECT_EQ(c->CliperMat->color(), engine::Color(1, 1, 0, 1));
            for (size_t s = 0; s < c->Spoiler.size(); ++s) EXPECT_EQ(c->Spoiler[s]->activeSelf(), s == 2);
            ASSERT_EQ(c->wheelModel.size(), 4u);
            for (const auto& w : c->wheelModel) {
                ASSERT_NE(w.Get(), nullptr);
                EXPECT_EQ(w->gameObject().name().rfind("Wheel3", 0), 0u);
                EXPECT_TRUE(w->tyreStats[1].TyreObj->activeSelf());
                int painted = 0;
                for (auto* r : w->Rim->GetComponentsInChildren<engine::MeshRenderer>(true))
                    painted += r->sharedMaterial() == c->TyreMat.get() ? 1 : 0;
                EXPECT_GE(painted, 5) << "the spokes wear the rim paint";
            }
            Drop(bus);
        }
}

// Brake lamps light while braking, each side's indicators blink with the stalk, and after dark
// the tail lamps glow and the saloon is lit.
TEST_F(BusModel, LampsFollowTheBrakesTheStalkAndTheDark) {
    GameObject* bus = Build(0, false);
    bus->transform().SetPosition({0, 0.2f, 0});
    scene.Steps(2);
    auto* lamps = bus->GetComponent<game::BusLamps>();
    auto* controller = bus->GetComponent<vehicle::VehicleController>();
    ASSERT_TRUE(lamps && controller);
    ASSERT_EQ(lamps->tailLamps.size(), 2u);
    ASSERT_GE(lamps->leftIndicators.size(), 3u);
    ASSERT_EQ(lamps->rightIndicators.size(), lamps->leftIndicators.size());
    const content::LampLooks& looks = content::BusLampLooks();
    const auto all = [](const std::vector<engine::MeshRenderer*>& rs, const std::shared_ptr<engine::Material>& m) {
        return std::all_of(rs.begin(), rs.end(), [&](auto* r) { return r->sharedMaterial() == m.get(); });
    };
    EXPECT_TRUE(all(lamps->tailLamps, looks.tailDark));
    EXPECT_TRUE(all(lamps->leftIndicators, looks.indicatorDark));

    controller->SetInput({0, 1, 0, 0});
    scene.Steps(1);
    EXPECT_TRUE(all(lamps->tailLamps, looks.brakeLit));
    controller->SetInput({0, 0, 0, 0});
    scene.Steps(1);
    EXPECT_TRUE(all(lamps->tailLamps, looks.tailDark));

    controller->indicators().SetState(vehicle::IndicatorState::Left);
    int litFrames = 0, darkFrames = 0;
    for (int i = 0; i < 60; ++i) {  // 1.2 s: a lit and a dark half at least once each
        scene.Steps(1);
        EXPECT_TRUE(all(lamps->rightIndicators, looks.indicatorDark));
        const bool lit = all(lamps->leftIndicators, looks.indicatorLit);
        EXPECT_TRUE(lit || all(lamps->leftIndicators, looks.indicatorDark));
        (lit ? litFrames : darkFrames) += 1;
    }
    EXPECT_GT(litFrames, 10);
    EXPECT_GT(darkFrames, 10);
    controller->indicators().SetState(vehicle::IndicatorState::Off);

    bus->GetComponent<game::BusHeadlights>()->SetOn(true);
    scene.Steps(1);
    EXPECT_TRUE(all(lamps->tailLamps, looks.tailLit));
    EXPECT_TRUE(all(lamps->cabinLights, looks.cabinLit));
    EXPECT_EQ(RendererOf(bus, "Body")->sharedMaterial(content::kLining)->shading(), engine::Shading::Unlit);
    controller->SetInput({0, 1, 0, 0});
    scene.Steps(1);
    EXPECT_TRUE(all(lamps->tailLamps, looks.brakeLit));
    Drop(bus);
}

// "OpenDoors" slides every door's leaves clear of its doorway, and closing brings them back.
TEST_F(BusModel, DoorsOpenClearOfTheDoorwayAndCloseAgain) {
    for (const size_t vid : {size_t{0}, buses.size() - 1}) {
        SCOPED_TRACE(buses[vid].name);
        GameObject* bus = Build(vid, false);
        bus->transform().SetPosition({0, 0.2f, 0});
        scene.Steps(1);
        auto* gate = bus->GetComponent<game::BusWayPoint>()->GateAnimator;
        ASSERT_NE(gate, nullptr);
        std::vector<engine::Transform*> leaves;
        for (const char* name : {"Door", "MiddleDoor", "RearDoor"})
            if (engine::Transform* door = bus->transform().Find(name))
                for (engine::Transform* leaf : door->children()) leaves.push_back(leaf);
        ASSERT_EQ(leaves.size(), 2u * static_cast<size_t>(buses[vid].doors));
        std::vector<Vector3> closed;
        for (auto* leaf : leaves) closed.push_back(leaf->localPosition());
        gate->SetBool("OpenDoors", true);
        scene.Seconds(1.2f);
        for (size_t i = 0; i < leaves.size(); ++i) {
            const Vector3 moved = leaves[i]->localPosition() - closed[i];
            // Each leaf slides away from the doorway's middle by most of its width.
            EXPECT_GT(moved.z * closed[i].z, 0.f);
            EXPECT_GT(std::abs(leaves[i]->localPosition().z), 0.6f * std::abs(closed[i].z) * 2);
        }
        gate->SetBool("OpenDoors", false);
        scene.Seconds(1.2f);
        for (size_t i = 0; i < leaves.size(); ++i) EXPECT_LT(glm::length(leaves[i]->localPosition() - closed[i]), 1e-3f);
        Drop(bus);
    }
}

// One seated figure per passenger on board, each on a seat inside the saloon, none before the
// bus has driven off.
TEST_F(BusModel, RidersShowForThePassengersOnBoard) {
    GameObject* bus = Build(3, false);  // the double-decker: both decks
    bus->transform().SetPosition({0, 0.2f, 0});
    scene.Steps(1);
    auto* way = bus->GetComponent<game::BusWayPoint>();
    ASSERT_NE(way->Passenger, nullptr);
    auto* riders = way->Passenger->GetComponent<game::SeatedRiders>();
    ASSERT_NE(riders, nullptr);
    EXPECT_GE(riders->figures.size(), way->totalSeat.size());
    const content::BusShape shape = content::ShapeOf(buses[3]);
    bool upper = false;
    for (GameObject* f : riders->figures) {
        const Vector3 at = f->transform().localPosition();
        EXPECT_LT(std::abs(at.x), shape.width / 2 - 0.3f);
        EXPECT_GT(at.z, shape.rear);
        EXPECT_LT(at.z, shape.front - 0.8f);
        upper = upper || at.y > shape.windowBands[0].top;
    }
    EXPECT_TRUE(upper);
    const auto shown = [&] {
        return std::count_if(riders->figures.begin(), riders->figures.end(),
                             [](GameObject* f) { return f->activeInHierarchy(); });
    };
    std::vector<GameObject*> aboard;
    for (int i = 0; i < 5; ++i) {
        aboard.push_back(GameObject::Create("OnBoard"));
        way->totalPassenger.emplace_back(aboard.back());
    }
    scene.Steps(1);
    EXPECT_EQ(shown(), 0);  // not before the drive-off
    way->Passenger->SetActive(true);
    scene.Steps(1);
    EXPECT_EQ(shown(), 5);
    GameObject::Destroy(aboard[0]);
    way->totalPassenger.erase(way->totalPassenger.begin() + 1);
    scene.Steps(2);
    EXPECT_EQ(shown(), 3);
    Drop(bus);
}

// The route bus's display reads the destination it was built for; the showroom's its name.
TEST_F(BusModel, TheDisplayShowsTheDestination) {
    const auto amber = [](const engine::Texture& t) {
        int n = 0;
        for (size_t i = 0; i < t.pixels().size(); i += 4) n += t.pixels()[i] > 200 && t.pixels()[i + 2] < 120;
        return n;
    };
    std::vector<std::vector<uint8_t>> seen;
    for (const std::string& text : {std::string("Harbour Town"), std::string("Elm")}) {
        GameObject* bus = Build(0, false, text);
        engine::Transform* letters = bus->transform().Find("DestinationDisplay/Letters");
        ASSERT_NE(letters, nullptr);
        const engine::Material* m = letters->gameObject().GetComponent<engine::MeshRenderer>()->sharedMaterial();
        EXPECT_EQ(m->name(), "Destination " + text);
        ASSERT_NE(m->mainTexture(), nullptr);
        EXPECT_GT(amber(*m->mainTexture()), 100) << text;
        seen.push_back(m->mainTexture()->pixels());
        Drop(bus);
    }
    EXPECT_NE(seen[0], seen[1]);
    GameObject* shown = Build(0, true);
    EXPECT_EQ(shown->transform()
                  .Find("DestinationDisplay/Letters")
                  ->gameObject()
                  .GetComponent<engine::MeshRenderer>()
                  ->sharedMaterial()
                  ->name(),
              "Destination " + buses[0].name);
    Drop(shown);
}

// The seats, riders, lamps and panels are shared meshes: the longest bus, with more seats and
// windows than the shortest, draws in no more batches.
TEST_F(BusModel, ALongerBusCostsNoMoreDraws) {
    const auto batches = [&](size_t vid, size_t& instances) {
        GameObject* bus = Build(vid, false);
        auto* way = bus->GetComponent<game::BusWayPoint>();
        way->Passenger->SetActive(true);
        for (GameObject* f : way->Passenger->GetComponent<game::SeatedRiders>()->figures) f->SetActive(true);
        scene.Steps(1);
        GameObject* eye = GameObject::Create("Eye");
        eye->transform().SetPosition({12, 8, 12});
        eye->transform().LookAt({0, 1.5f, 0});
        auto* camera = eye->AddComponent<engine::Camera>();
        engine::RenderQueue queue;
        queue.CollectScene();
        engine::CameraPass pass;
        queue.BuildPass(*camera, nullptr, 800, 600, pass, engine::RenderQueue::Shadows::None);
        instances = 0;
        for (const auto& b : pass.opaque) instances += b.instanceCount;
        const size_t n = pass.opaque.size() + pass.transparent.size();
        GameObject::Destroy(eye);
        Drop(bus);
        return n;
    };
    size_t shortParts = 0, longParts = 0;
    const size_t shortBus = batches(0, shortParts), longBus = batches(buses.size() - 1, longParts);
    EXPECT_GT(longParts, shortParts + 20) << "more seats and riders on the long bus";
    EXPECT_LE(longBus, shortBus + 2) << shortBus << " batches for the short bus, " << longBus << " for the long";
    EXPECT_LT(longBus, 70u) << "a bus, its cab included, stays a few dozen batches";
}
