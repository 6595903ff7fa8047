// A route's level content as the builder lays it out on the shipped roads: the guidance
// chevrons and the path of the distance display.
#include <gtest/gtest.h>

#include <cmath>

#include "ShippedRoutes.h"
#include "content/RoadPath.h"
#include "content/RouteBuilder.h"
#include "content/RouteCatalog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

using content::RoadPath;
using engine::Vector3;

namespace {
const content::RouteCatalog& Catalog() { return ShippedRoutes(); }

class RouteBuilder : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        ASSERT_LT(static_cast<size_t>(GetParam()), Catalog().routes.size());
        data = &Catalog().routes[static_cast<size_t>(GetParam())];
        road = std::make_unique<RoadPath>(data->controlPoints);
        built = content::BuildRoute(*data, GetParam(), {}, {});
        ASSERT_NE(built.root, nullptr);
    }
    // Where a point lies: its distance along the road and its offset right of the lane centre.
    std::pair<float, float> OnLane(const Vector3& p) const {
        const float d = road->NearestDistance(p);
        const Vector3 lane = road->PointAt(d) + road->RightAt(d) * content::LaneOffset(*data);
        return {d, glm::dot(p - lane, road->RightAt(d))};
    }
    engine::Runtime runtime;
    const content::RouteData* data = nullptr;
    std::unique_ptr<RoadPath> road;
    content::BuiltRoute built;
};
}  // namespace

// Each chevron is two arms that meet at a tip on the lane centre; the tip lies ahead, towards
// the next stand, so the arms open back towards the bus.
TEST_P(RouteBuilder, TheLaneChevronsPointTowardsTheNextStand) {
    int arms = 0;
    for (engine::Transform* track : built.root->transform().children()) {
        if (track->gameObject().name() != "MapTrack") continue;
        for (engine::Transform* arm : track->children()) {
            ASSERT_EQ(arm->gameObject().name(), "Chevron");
            const Vector3 half = arm->forward() * 0.7f;  // half the arm's 1.4 m length
            auto [alongA, offA] = OnLane(arm->position() + half);
            auto [alongB, offB] = OnLane(arm->position() - half);
            // The end nearer the lane centre is the tip.
            const bool aIsTip = std::abs(offA) < std::abs(offB);
            const float tip = aIsTip ? alongA : alongB, tail = aIsTip ? alongB : alongA;
            EXPECT_GT(tip, tail + 0.5f) << "chevron arm at " << alongA << " m points back";
            ++arms;
        }
    }
    EXPECT_GT(arms, 20);
}

// The display's path starts where the door first closes, at the first stand, runs along the
// lane the bus drives with no gap the bus could pass without meeting a point (a point is met
// within 50 m), and ends at the final stand.
TEST_P(RouteBuilder, TheDistancePathRunsAlongTheLaneFromTheFirstStandToTheLast) {
    const auto& w = built.waypoints;
    ASSERT_GE(w.size(), 2u);
    const float first = data->stands.front().distance, last = data->stands.back().distance;
    auto [startAlong, startOff] = OnLane(w.front()->position());
    EXPECT_NEAR(startAlong, first, 1.f);
    auto [endAlong, endOff] = OnLane(w.back()->position());
    EXPECT_NEAR(endAlong, last, 1.f);
    float previous = -1;
    for (size_t i = 0; i < w.size(); ++i) {
        auto [along, off] = OnLane(w[i]->position());
        EXPECT_LT(std::abs(off), 0.5f) << "point " << i;
        EXPECT_GT(along, previous) << "point " << i;
        if (i > 0) {
            EXPECT_LE(glm::length(w[i]->position() - w[i - 1]->position()), 100.5f) << "point " << i;
        }
        previous = along;
    }
    EXPECT_GE(w.size(), static_cast<size_t>((last - first) / 100.f) + 1);
}

INSTANTIATE_TEST_SUITE_P(ShippedRoutes, RouteBuilder, ::testing::Values(0, 3, 8));

