// The scenery as the kits build it for the shipped routes: a shelter with a sign naming the
// stand at every stand, buildings of every kind clear of the road, several kinds of tree,
// lamps and shop windows lit after dark only, and draw calls that stay flat however many
// buildings a town holds (shared meshes drawn as instances).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "ShippedRoutes.h"
#include "content/CountryKit.h"
#include "content/JunctionBuilder.h"
#include "content/RoadsideKit.h"
#include "content/RouteBuilder.h"
#include "content/RouteCatalog.h"
#include "content/StandKit.h"
#include "content/TownKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderQueue.h"

namespace {
using engine::GameObject;
using engine::Transform;

// Every object under `root` (itself included), depth first.
void Walk(Transform& t, const std::function<void(GameObject&)>& visit) {
    // The object is visited before its children, and the child list is then iterated live, so a
    // visitor should not add or remove objects. The callers here only read.
    visit(t.gameObject());
    for (Transform* c : t.children()) Walk(*c, visit);
}

// Names are matched exactly and the root itself can match. The result holds plain pointers, good
// only until the tree is destroyed.
std::vector<GameObject*> Named(Transform& root, const std::string& name) {
    std::vector<GameObject*> out;
    Walk(root, [&](GameObject& o) {
        if (o.name() == name) out.push_back(&o);
    });
    return out;
}

const content::RouteCatalog& Catalogue() { return ShippedRoutes(); }

class SceneryKit : public ::testing::Test {
protected:
    // Buildings carry box colliders, so the physics world is in the runtime before a test builds
    // anything. Each test gets a fresh fixture and with it a fresh runtime.
    SceneryKit() { runtime.AddSystem<engine::PhysicsWorld>(); }
    engine::Runtime runtime;
};

// How many lit windows and light pools a tree of objects shows.
int CountMaterial(Transform& root, const std::string& material) {
    // This counts material slots, not objects: a mesh with the material in three slots adds 3.
    // Empty slots are skipped before their name is read.
    int n = 0;
    Walk(root, [&](GameObject& o) {
        if (auto* r = o.GetComponent<engine::MeshRenderer>())
            for (const auto& m : r->sharedMaterials()) n += m && m->name() == material;
    });
    return n;
}
}  // namespace

TEST_F(SceneryKit, EveryStandOfEveryRouteHasAShelterWithItsNameOnTheSign) {
    for (size_t r = 0; r < Catalogue().routes.size(); ++r) {
        const content::RouteData& route = Catalogue().routes[r];
        SCOPED_TRACE(route.levelNo);
        const content::BuiltRoute built = content::BuildRoute(route, static_cast<int>(r), {}, {});
        Transform& root = built.root->transform();
        for (size_t i = 0; i < route.stands.size(); ++i) {
            // Object names count from 1 while the stands are indexed from 0, so stands[0] is
            // BusStand1. Finding exactly one also catches a stand built twice.
            auto stands = Named(root, "BusStand" + std::to_string(i + 1));
            ASSERT_EQ(stands.size(), 1u);
            // The search starts at this stand, then at its shelter, so a sign belonging to another
            // stand cannot satisfy the check.
            auto shelters = Named(stands[0]->transform(), "Shelter");
            ASSERT_EQ(shelters.size(), 1u) << "stand " << i + 1;
            auto signs = Named(shelters[0]->transform(), "StandSign");
            ASSERT_EQ(signs.size(), 1u);
            const auto* sign = signs[0]->GetComponent<content::StandSign>();
            ASSERT_NE(sign, nullptr);
            EXPECT_EQ(sign->text, content::StandName(route, i));
            // The name is painted on: the sign's texture carries the white of its letters.
            const auto* paint = signs[0]->GetComponent<engine::MeshRenderer>()->sharedMaterial();
            ASSERT_TRUE(paint && paint->mainTexture());
            const auto& px = paint->mainTexture()->pixels();
            const int w = paint->mainTexture()->width(), h = paint->mainTexture()->height();
            int ink = 0;  // white pixels below the sign's white header band
            // Pixels take four bytes and only the first channel is read. At width 256 the pixel at
            // x 3, y 2 starts at byte (2 × 256 + 3) × 4 = 2060. A height of 100 would start the
            // count at row 20.
            for (int y = h / 5; y < h; ++y)
                for (int x = 0; x < w; ++x) ink += px[(static_cast<size_t>(y) * w + x) * 4] > 200;
            // The threshold grows with the name: a five-letter name needs more than 200 white
            // pixels, so a sign with only a few specks fails.
            EXPECT_GT(ink, 40 * static_cast<int>(sign->text.size())) << sign->text;
        }
        EXPECT_EQ(content::StandName(route, 0), route.from);
        EXPECT_EQ(content::StandName(route, route.stands.size() - 1), route.to);
        // The route is destroyed and a frame is run before the next one is built, giving the
        // runtime a turn to clear the old objects. Keep that order when adding checks.
        GameObject::Destroy(built.root);
        runtime.Frame(1.f / 60.f);
    }
}

TEST_F(SceneryKit, EachRouteHasEveryKindOfBuildingAndTreeAllClearOfTheRoad) {
    for (size_t r = 0; r < Catalogue().routes.size(); ++r) {
        const content::RouteData& route = Catalogue().routes[r];
        SCOPED_TRACE(route.levelNo);
        const content::BuiltRoute built = content::BuildRoute(route, static_cast<int>(r), {}, {});
        Transform& root = built.root->transform();
        const content::RoadPath road(route.controlPoints);
        // The nearest the road's centre line comes to a point, on the ground.
        auto fromRoad = [&](const engine::Vector3& p) {
            const engine::Vector3 q = road.PointAt(road.NearestDistance(p));
            return glm::length(engine::Vector2(p.x - q.x, p.z - q.z));
        };
        using Kind = content::BuildingKind;
        for (Kind kind : {Kind::Terrace, Kind::Shop, Kind::Flats, Kind::PetrolStation, Kind::Church, Kind::ClockTower}) {
            auto buildings = Named(root, content::BuildingName(kind));
            EXPECT_FALSE(buildings.empty()) << content::BuildingName(kind);
            for (GameObject* b : buildings) {
                // No corner of its walls (its solid box) on the road or its pavement; an
                // awning may reach out over the pavement.
                const auto* box = b->GetComponent<engine::BoxCollider>();
                // The box is dereferenced for every corner below, so a building without one must
                // end the test.
                ASSERT_NE(box, nullptr);
                const engine::Matrix4 world = b->transform().localToWorldMatrix();
                for (float sx : {-0.5f, 0.5f})
                    for (float sz : {-0.5f, 0.5f}) {
                        // The corner is half the box size from its centre along x and z, at centre
                        // height. A box of size (10, 6, 8) centred at (0, 3, 0) gives (±5, 3, ±4),
                        // and the world matrix then applies the building's place and turn.
                        const engine::Vector3 local = box->center() + engine::Vector3{sx, 0, sz} * box->size();
                        const engine::Vector3 corner = engine::Vector3(world * engine::Vector4(local, 1));
                        EXPECT_GT(fromRoad(corner), route.roadWidth / 2 + content::kPavementWidth)
                            << content::BuildingName(kind) << " at " << corner.x << ", " << corner.z;
                    }
            }
        }
        int kinds = 0;
        for (int k = 0; k < content::kTreeKinds; ++k) {
            auto trees = Named(root, content::TreeName(static_cast<content::TreeKind>(k)));
            // This adds 1 for a kind with at least one tree, however many there are. A route may
            // lack some kinds as long as three are present.
            kinds += !trees.empty();
            // Trees are measured by their position alone, not by how far the branches spread, with
            // 5 m demanded beyond the road's edge.
            for (GameObject* t : trees) EXPECT_GT(fromRoad(t->transform().position()), route.roadWidth / 2 + 5.f);
        }
        EXPECT_GE(kinds, 3);
        for (GameObject* hill : Named(root, "Hill")) {
            const engine::Vector3 s = hill->transform().localScale();
            // The larger horizontal scale is taken as the hill's radius, so the test is on its
            // near edge. On a 9 m road, a hill 200 m away with scales 80 and 60 has its edge at
            // 120 m, well over the 44.5 m needed.
            EXPECT_GT(fromRoad(hill->transform().position()) - std::max(s.x, s.z), route.roadWidth / 2 + 40.f);
        }
        EXPECT_FALSE(Named(root, "Field").empty());
        EXPECT_FALSE(Named(root, "Fence").empty());
        // Both sides of every town and village, one piece at least each, and one at each stand.
        EXPECT_GE(Named(root, "Pavement").size(), 2 * content::PlacesOf(route, road.length()).size() + route.stands.size());
        GameObject::Destroy(built.root);
        runtime.Frame(1.f / 60.f);
    }
}

// The roads that leave the route (junctions' arms and side roads, laid by the traffic's
// builder): no building, tree, field or pavement stands in their way.
TEST_F(SceneryKit, NothingStandsInTheMouthOfARoadLeavingTheRoute) {
    for (size_t r = 0; r < Catalogue().routes.size(); ++r) {
        const content::RouteData& route = Catalogue().routes[r];
        SCOPED_TRACE(route.levelNo);
        const content::BuiltRoute built = content::BuildRoute(route, static_cast<int>(r), {}, {});
        Transform& root = built.root->transform();
        const content::RoadPath road(route.controlPoints);
        struct Arm {
            engine::Vector3 centre, along, out;
        };
        std::vector<Arm> arms;
        auto add = [&](float d, float side) {
            const engine::Vector3 along = road.TangentAt(d);
            // Side is 1 for right and -1 for left, so the out vector points away from the road
            // along the arm. A junction open on both sides adds two arms at the same centre.
            arms.push_back({road.PointAt(d), along, road.RightAt(d) * side});
        };
        for (const auto& j : route.junctions) {
            if (j.right) add(j.distance, 1);
            if (j.left) add(j.distance, -1);
        }
        for (const auto& sr : route.sideRoads) add(sr.distance, sr.right ? 1.f : -1.f);
        // With no arms every check below would pass without testing anything, so a minimum is
        // required first.
        ASSERT_GE(arms.size(), 3u);
        // Whether a ground point lies on an arm, from the road's edge out to its end.
        auto onArm = [&](const engine::Vector3& p) {
            for (const Arm& a : arms) {
                const engine::Vector3 v{p.x - a.centre.x, 0, p.z - a.centre.z};
                // The offset is split into how far out along the arm the point lies and how far to
                // the side of its centre line. For a road along +Z with a right arm at z 400, the
                // point (20, 0, 402) gives out 20 and across 2.
                const float out = glm::dot(v, a.out), across = std::abs(glm::dot(v, a.along));
                // The 0.2 m margins let a piece end right at the arm's edge without being counted
                // as standing on it.
                if (out > route.roadWidth / 2 + 0.2f && out < route.roadWidth / 2 + content::kSideRoadLength &&
                    across < content::kSideRoadWidth / 2 - 0.2f)
                    return true;
            }
            return false;
        };
        using Kind = content::BuildingKind;
        for (Kind kind : {Kind::Terrace, Kind::Shop, Kind::Flats, Kind::PetrolStation, Kind::Church, Kind::ClockTower})
            for (GameObject* b : Named(root, content::BuildingName(kind))) {
                const auto* box = b->GetComponent<engine::BoxCollider>();
                const engine::Matrix4 world = b->transform().localToWorldMatrix();
                // Points all over its footprint, so a wide building astride an arm is caught too.
                for (float sx = -0.5f; sx <= 0.5f; sx += 0.125f)
                    for (float sz = -0.5f; sz <= 0.5f; sz += 0.25f) {
                        // The steps give 9 by 5 points over the footprint, one every 2 m across a
                        // 16 m wide box. Both steps are exact in binary, so the loops do reach the
                        // far edge at 0.5.
                        const engine::Vector3 local = box->center() + engine::Vector3{sx, 0, sz} * box->size();
                        EXPECT_FALSE(onArm(engine::Vector3(world * engine::Vector4(local, 1))))
                            << content::BuildingName(kind);
                    }
            }
        for (int k = 0; k < content::kTreeKinds; ++k)
            for (GameObject* t : Named(root, content::TreeName(static_cast<content::TreeKind>(k))))
                EXPECT_FALSE(onArm(t->transform().position())) << content::TreeName(static_cast<content::TreeKind>(k));
        for (const char* name : {"Fence", "Pavement"})
            for (GameObject* o : Named(root, name)) {
                // Fences and pavements are tested by their mesh vertices in world space, because
                // the position of one object does not tell how far its strip reaches along the
                // road.
                const auto* renderer = o->GetComponent<engine::MeshRenderer>();
                const engine::Matrix4 world = o->transform().localToWorldMatrix();
                for (const auto& v : renderer->mesh()->vertices())
                    EXPECT_FALSE(onArm(engine::Vector3(world * engine::Vector4(v.position, 1)))) << name;
            }
        GameObject::Destroy(built.root);
        runtime.Frame(1.f / 60.f);
    }
}

// Before every junction each lane carries arrows, pointing the lane's way; every zebra
// crossing's stripes reach across both lanes.
TEST_F(SceneryKit, LaneArrowsBeforeEachJunctionAndZebraCrossingsAcrossTheRoad) {
    for (size_t r = 0; r < Catalogue().routes.size(); ++r) {
        const content::RouteData& route = Catalogue().routes[r];
        SCOPED_TRACE(route.levelNo);
        const content::BuiltRoute built = content::BuildRoute(route, static_cast<int>(r), {}, {});
        Transform& root = built.root->transform();
        const content::RoadPath road(route.controlPoints);
        const auto arrows = Named(root, "LaneArrow");
        for (const auto& j : route.junctions)
            for (float dir : {1.f, -1.f}) {
                // Direction 1 is the lane right of the centre line, driven with rising distance,
                // and -1 is the lane on the left, driven the other way.
                int found = 0;
                for (GameObject* a : arrows) {
                    const engine::Vector3 p = a->transform().position();
                    const float d = road.NearestDistance(p);
                    const float lateral = glm::dot(p - road.PointAt(d), road.RightAt(d));
                    // Positive means the arrow is met before the junction by traffic in this lane.
                    // For a junction at 400, an arrow at 430 gives 30 for direction -1 and -30 for
                    // direction 1.
                    const float before = (j.distance - d) * dir;
                    // Skips arrows nearer than the stop line, more than 60 m back, or not at least
                    // 0.5 m into this lane. Those left must face within about 18 degrees of the
                    // lane's direction, which is what a dot product of 0.95 allows.
                    if (before < content::kStopLineBefore || before > 60.f || lateral * dir <= 0.5f) continue;
                    // Its arrowhead (local +Z) points the way the lane drives.
                    EXPECT_GT(glm::dot(a->transform().forward(), road.TangentAt(d)) * dir, 0.95f);
                    ++found;
                }
                EXPECT_GE(found, 2) << "junction at " << j.distance << " lane " << dir;
            }
        const auto crossings = Named(root, "ZebraCrossing");
        ASSERT_EQ(crossings.size(), route.crossings.size());
        for (GameObject* c : crossings) {
            // The limits start reversed, so a crossing without stripes leaves them at their
            // extremes and fails both checks below.
            float lo = 1e9f, hi = -1e9f;
            for (GameObject* stripe : Named(c->transform(), "ZebraStripe")) {
                const engine::Vector3 p = stripe->transform().position();
                const float d = road.NearestDistance(p);
                const float lateral = glm::dot(p - road.PointAt(d), road.RightAt(d));
                lo = std::min(lo, lateral);
                hi = std::max(hi, lateral);
            }
            // On a 9 m road the outermost stripes must have their centres beyond 3 m on either
            // side, which puts stripes in both lanes.
            EXPECT_LT(lo, -route.roadWidth / 2 + 1.5f);
            EXPECT_GT(hi, route.roadWidth / 2 - 1.5f);
            EXPECT_EQ(Named(c->transform(), "Beacon").size(), 2u);
        }
        GameObject::Destroy(built.root);
        runtime.Frame(1.f / 60.f);
    }
}

TEST_F(SceneryKit, LampsAndShopWindowsAreLitOnlyAfterDark) {
    // A plain 600 m road is used in place of a shipped route so that the number of lamps is known
    // exactly.
    const content::RoadPath road({{0, 0, 0}, {0, 0, 600}});
    for (int dayCycle : {0, 1, 2}) {
        SCOPED_TRACE(dayCycle);
        const content::TimeOfDay tod{dayCycle, false, {}};
        GameObject* root = GameObject::Create("Root");
        content::BuildStreetLamps(&root->transform(), road, 9.f, tod);
        content::BuildTown(&root->transform(), road, 9.f, {0, 600, 0, 5, false, {}, {}}, tod);
        const auto lamps = Named(root->transform(), "StreetLamp");
        const auto shops = Named(root->transform(), "Shop");
        // The tenth lamp stands at 30 + 9 × 60 = 570 m, and the next would be at 630, past the end
        // of the road.
        ASSERT_EQ(lamps.size(), 10u);  // every 60 m from 30 m
        ASSERT_FALSE(shops.empty());
        // Cycle 0 is day. Cycles 1 and 2 both count as dark and must light the same things.
        const bool dark = dayCycle != 0;
        int litHeads = 0, pools = 0, litShops = 0;
        for (GameObject* lamp : lamps) {
            // Materials are read by slot: 1 is the head of a lamp and, below, 3 is the window of a
            // shop. Reordering the slots in the kits breaks these checks.
            litHeads += lamp->GetComponent<engine::MeshRenderer>()->sharedMaterial(1)->name() == "LampLit";
            // The pool of light is a separate object under the lamp. Objects are counted by name,
            // so by day it must not be there at all.
            pools += static_cast<int>(Named(lamp->transform(), "LampPool").size());
        }
        for (GameObject* shop : shops)
            litShops += shop->GetComponent<engine::MeshRenderer>()->sharedMaterial(3)->name() == "ShopWindowLit";
        EXPECT_EQ(litHeads, dark ? 10 : 0);
        EXPECT_EQ(pools, dark ? 10 : 0);
        EXPECT_EQ(litShops, dark ? static_cast<int>(shops.size()) : 0);
        // Houses: by day every window dark; after dark most, not all, lit.
        const int lit = CountMaterial(root->transform(), "WindowLit"), unlit = CountMaterial(root->transform(), "WindowDark");
        // The counts cover every material slot under the root. After dark 30 lit and 12 unlit
        // would pass, while 30 lit and none unlit would fail.
        if (dark) {
            EXPECT_GT(lit, unlit);
            EXPECT_GT(unlit, 0);
        } else {
            EXPECT_EQ(lit, 0);
        }
        GameObject::Destroy(root);
        runtime.Frame(1.f / 60.f);
    }
}

TEST_F(SceneryKit, DrawCallsStayFlatAsATownGrows) {
    // A camera high above sees the whole town; the render queue batches what it sees.
    auto batchesFor = [&](float length, int& buildings) {
        // Builds a town as long as the road, returns its number of opaque batches and writes the
        // number of buildings through the reference.
        const content::RoadPath road({{0, 0, 0}, {0, 0, length}});
        GameObject* root = GameObject::Create("Root");
        content::BuildTown(&root->transform(), road, 9.f, {0, length, 0, 11, false, {}, {}}, {});
        buildings = 0;
        for (const char* kind : {"House", "Shop", "Flats"}) buildings += static_cast<int>(Named(root->transform(), kind).size());
        GameObject* eye = GameObject::Create("Eye");
        // The camera looks straight down over the middle at 1.5 times the length. For 400 m that
        // is 600 m up with the ends 200 m either side, about 18 degrees off axis. The angle is the
        // same at any length, so both towns fill the view alike.
        eye->transform().SetPosition({0, length * 1.5f, length / 2});
        eye->transform().SetEulerAngles({90, 0, 0});
        auto* camera = eye->AddComponent<engine::Camera>();
        // The far plane scales with the town as well. At 400 m it lies at 1600 m, well beyond the
        // 600 m down to the ground.
        camera->SetFarClipPlane(length * 4);
        engine::RenderQueue queue;
        // Collecting takes no root, so it is not limited to this town. It must come before the
        // pass is built, since the pass batches what was collected.
        queue.CollectScene();
        engine::CameraPass pass;
        queue.BuildPass(*camera, nullptr, 800, 800, pass, engine::RenderQueue::Shadows::None);
        size_t instances = 0;
        for (const auto& b : pass.opaque) instances += b.instanceCount;
        // A low batch count could also mean that buildings were out of view. Requiring at least
        // four drawn instances per building rules that out.
        EXPECT_GE(instances, static_cast<size_t>(buildings) * 4) << "every building's parts are in view";
        // Town and camera are both removed, and a frame run, before the next call, so the small
        // town does not add to the count for the large one.
        GameObject::Destroy(root);
        GameObject::Destroy(eye);
        runtime.Frame(1.f / 60.f);
        return pass.opaque.size();
    };
    int small = 0, large = 0;
    const size_t few = batchesFor(400, small), many = batchesFor(1600, large);
    // The comparison means something only if the longer town really holds many more buildings. The
    // limit below is 15 percent more draws: from 50 batches in the small town, 57 would pass and
    // 58 would not.
    EXPECT_GE(large, small * 3);
    // Four times the buildings, hardly more draws: only colours not met in the small town add any.
    EXPECT_LE(static_cast<double>(many), few * 1.15) << few << " batches for " << small << " buildings, " << many
                                                      << " for " << large;
}
