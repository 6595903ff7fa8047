// A route's traffic and junctions as the builder makes them on the shipped roads: as many
// vehicles as the density asks for, each a kinematic solid with its own lamps, the junctions'
// stop lines in the traffic model on both lanes, signal heads that show one lamp, the one the
// cycle gives, and the side roads with their give-way lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "ShippedRoutes.h"
#include "content/RouteBuilder.h"
#include "content/RouteCatalog.h"
#include "content/TrafficBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "game/traffic/SignalHead.h"

namespace {
const content::RouteCatalog& Catalog() { return ShippedRoutes(); }

struct Built {
    engine::Runtime runtime;
    content::BuiltRoute route;
    game::TrafficManager* traffic = nullptr;
    Built(int index, int density, content::TimeOfDay tod = {}) {
        const content::RouteData& data = Catalog().routes.at(static_cast<size_t>(index));
        route = content::BuildRoute(data, index, {}, tod);
        traffic = content::BuildTraffic(
            &route.root->transform(), data, tod,
            {density, 12.f, {"#E8B320", "#2B4C7E"}, 4000u + static_cast<unsigned>(index)});
    }
};

TEST(TrafficBuilder, BuildsTheVehiclesTheDensityAsksForAsKinematicSolids) {
    for (int density : {1, 15, 30}) {
        Built b(0, density);
        ASSERT_NE(b.traffic, nullptr);
        // The densest traffic is built, the vehicles beyond the density in reserve (hidden) for
        // the settings to call during the route.
        ASSERT_EQ(b.traffic->visuals.size(), static_cast<size_t>(content::kMaxVehicles));
        EXPECT_EQ(b.traffic->traffic()->vehicles().size(), static_cast<size_t>(content::kMaxVehicles));
        EXPECT_EQ(b.traffic->traffic()->activeVehicles(), density);
        EXPECT_EQ(b.traffic->traffic()->wanted(), density);
        for (const game::TrafficVisual& v : b.traffic->visuals) {
            ASSERT_NE(v.root, nullptr);
            auto* body = v.root->GetComponent<engine::RigidBody>();
            ASSERT_NE(body, nullptr);
            EXPECT_TRUE(body->isKinematic());
            EXPECT_EQ(v.brakeLamps.size(), 2u);
            EXPECT_EQ(v.leftBlinkers.size(), 2u);
            EXPECT_EQ(v.rightBlinkers.size(), 2u);
            for (engine::GameObject* lamp : v.brakeLamps) EXPECT_FALSE(lamp->activeSelf());
            EXPECT_NE(v.root->tag(), "Player");  // the stands' triggers only hear the bus
        }
    }
}

TEST(TrafficBuilder, HeadlampsGlowOnlyAfterDark) {
    for (int day : {0, 2}) {
        content::TimeOfDay tod;
        tod.dayCycle = day;
        Built b(1, 4, tod);
        ASSERT_NE(b.traffic, nullptr);
        int glowing = 0, lamps = 0;
        for (const auto* r :
             b.traffic->visuals[0].root->GetComponentsInChildren<engine::MeshRenderer>(true)) {
            if (r->gameObject().name() != "HeadLamp") continue;
            ++lamps;
            if (r->sharedMaterial()->shading() == engine::Shading::Unlit) ++glowing;
        }
        EXPECT_EQ(lamps, 2);
        EXPECT_EQ(glowing, day == 2 ? 2 : 0) << "day cycle " << day;
    }
}

TEST(TrafficBuilder, JunctionsStopBothLanesAndTheirHeadsShowTheCycleSideRoadsGiveWay) {
    for (int index = 0; index < static_cast<int>(Catalog().routes.size()); ++index) {
        SCOPED_TRACE("route " + std::to_string(index));
        const content::RouteData& data = Catalog().routes[static_cast<size_t>(index)];
        Built b(index, 0);  // an empty road still has its lights
        ASSERT_NE(b.traffic, nullptr);
        const game::TrafficModel& model = *b.traffic->traffic();
        EXPECT_EQ(model.activeVehicles(), 0);
        ASSERT_EQ(model.signals().size(), data.junctions.size());
        ASSERT_EQ(model.stopLines().size(), 2 * data.junctions.size());
        for (size_t j = 0; j < data.junctions.size(); ++j) {
            const game::TrafficStopLine& forward = model.stopLines()[2 * j];
            const game::TrafficStopLine& back = model.stopLines()[2 * j + 1];
            EXPECT_EQ(forward.lane, 0);
            EXPECT_EQ(back.lane, 1);
            // Both before the junction's centre, in each lane's own direction.
            EXPECT_LT(model.RoadDistance(0, forward.at), data.junctions[j].distance);
            EXPECT_GT(model.RoadDistance(1, back.at), data.junctions[j].distance);
        }
        // The give-way side roads, and each junction's arms with its lights.
        size_t arms = 0;
        for (const auto& j : data.junctions) arms += (j.left ? 1 : 0) + (j.right ? 1 : 0);
        EXPECT_EQ(model.sideRoads().size(), data.sideRoads.size() + arms);
        // An arm's stop line lies across the lane that comes out to the main road (traffic keeps
        // right), where the model has its traffic wait.
        size_t armLines = 0;
        for (const auto* r : b.route.root->GetComponentsInChildren<engine::MeshRenderer>(true)) {
            if (r->gameObject().name() != "StopLine") continue;
            size_t hint = 0;
            const auto at = b.traffic->road.Project(r->transform().position(), &hint);
            if (std::abs(at.lateral) < data.roadWidth / 2) continue;  // the main road's own
            const auto nearest = std::min_element(data.junctions.begin(), data.junctions.end(), [&](auto& a, auto& c) {
                return std::abs(a.distance - at.distance) < std::abs(c.distance - at.distance);
            });
            EXPECT_GT((at.distance - nearest->distance) * at.lateral, 0.f) << "arm line at " << at.distance;
            EXPECT_NEAR(std::abs(at.distance - nearest->distance), 1.75f, 0.3f);
            ++armLines;
        }
        EXPECT_EQ(armLines, arms);
        size_t giveWayLines = 0;
        for (const auto* t : b.route.root->GetComponentsInChildren<engine::MeshRenderer>(true))
            if (t->gameObject().name() == "GiveWayLine") ++giveWayLines;
        EXPECT_GE(giveWayLines, 4 * data.sideRoads.size())
            << "a double dashed line across each side road's mouth";
        size_t expectedHeads = 0;
        for (const auto& j : data.junctions) expectedHeads += 2 + (j.left ? 1 : 0) + (j.right ? 1 : 0);
        const auto heads = b.route.root->GetComponentsInChildren<game::SignalHead>(true);
        EXPECT_EQ(heads.size(), expectedHeads);
        b.route.root->SetActive(true);
        for (game::SignalHead* head : heads) {
            head->Update();
            const game::SignalState state =
                model.signals()[static_cast<size_t>(head->signal)].StateAt(model.time(), head->phase);
            const int on = state == game::SignalState::Red ? 0 : state == game::SignalState::Amber ? 1 : 2;
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(head->lit[static_cast<size_t>(i)]->activeSelf(), i == on);
                EXPECT_EQ(head->dark[static_cast<size_t>(i)]->activeSelf(), i != on);
            }
        }
    }
}
}  // namespace
