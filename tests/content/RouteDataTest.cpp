// The road curve and the route catalogue: the shipped routes and the checks on hand edits.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "content/RoadPath.h"
#include "content/RouteCards.h"
#include "content/RouteCatalog.h"

using content::RoadPath;
using content::RouteCatalog;

// The straight road runs along +Z from the origin, so distance along it equals z and each expected
// value can be read off: 150 m along is z 150. Yaw is in degrees, 0 along +Z, and right of that
// heading is +X.
TEST(RoadPath, PassesThroughItsControlPointsAndMeasuresLength) {
    RoadPath straight({{0, 0, 0}, {0, 0, 100}, {0, 0, 200}});
    EXPECT_NEAR(straight.length(), 200.f, 0.01f);
    EXPECT_NEAR(straight.PointAt(150).z, 150.f, 0.01f);
    EXPECT_NEAR(straight.YawAt(10), 0.f, 0.01f);
    EXPECT_NEAR(straight.RightAt(10).x, 1.f, 1e-5f);
    // The query point stands 5 m to the side of the road. Only its projection onto the road
    // counts, so the answer is 120 and the offset adds nothing.
    EXPECT_NEAR(straight.NearestDistance({5, 0, 120}), 120.f, 0.01f);
    // Out-of-range distances clamp to the ends.
    EXPECT_NEAR(straight.PointAt(-5).z, 0.f, 1e-5f);
    EXPECT_NEAR(straight.PointAt(1e6f).z, 200.f, 1e-3f);
    // The last leg runs from (0, 0, 100) to (100, 0, 100), along +X, which is a yaw of 90. The 3
    // degree tolerance leaves room for the curve to arrive slightly off the line of that leg.
    RoadPath turn({{0, 0, 0}, {0, 0, 100}, {100, 0, 100}});
    EXPECT_NEAR(turn.PointAt(turn.length()).x, 100.f, 1e-3f);
    EXPECT_NEAR(turn.YawAt(turn.length()), 90.f, 3.f);
}

// Three points 100 m apart would stop at 200 m. The fourth lets the path finish at 250 m, so a
// remainder shorter than the step is kept.
TEST(RoadPath, ResampleKeepsBothEnds) {
    RoadPath p({{0, 0, 0}, {0, 0, 250}});
    auto pts = p.Resample(100);
    // This must stop the test on failure, because back() on an empty vector is undefined.
    ASSERT_EQ(pts.size(), 4u);
    EXPECT_NEAR(pts.back().z, 250.f, 1e-3f);
    // One control point gives a road with no length, and resampling it yields no points at all,
    // not a single one.
    EXPECT_TRUE(RoadPath({{1, 0, 1}}).Resample(10).empty());
}

TEST(RouteCatalog, TheShippedRoutesAreNineAndSound) {
    std::string error;
    auto catalog = RouteCatalog::Load(std::string(COACHWAY_ASSET_DIR) + "/routes.json", &error);
    ASSERT_TRUE(catalog) << error;
    // The name tables below hold nine entries and the loops index up to nine, so a different count
    // has to end the test here.
    ASSERT_EQ(catalog->routes.size(), 9u);
    const char* from[] = {"Morbi",  "Halved",  "Rajkot", "Jasdan", "Jetpur",
                          "Amreli", "Mangrol", "Mahuva", "Limbdi"};
    const char* to[] = {"Amreli", "Amreli", "Jetpur", "Limbdi", "Mangrol",
                        "Halved", "Amreli", "Jasdan", "Mahuva"};
    for (size_t i = 0; i < 9; ++i) {
        const auto& r = catalog->routes[i];
        EXPECT_EQ(r.from, from[i]);
        EXPECT_EQ(r.to, to[i]);
        // The length is measured from the curve through the control points, since the limits on
        // stands, places and junctions below all depend on the real road.
        const float length = RoadPath(r.controlPoints).length();
        EXPECT_GE(length, 3000.f) << i;
        EXPECT_LE(length, 6000.f) << i;
        EXPECT_GE(r.stands.size(), 4u);
        EXPECT_LE(r.stands.size(), 8u);
        EXPECT_LT(r.stands.back().distance, length - 40.f) << i;
        // The final stand is left out, as the passenger range applies only to the stands before
        // it. Writing s + 1 < size() also avoids the wrap that size() - 1 would give on an empty
        // list.
        for (size_t s = 0; s + 1 < r.stands.size(); ++s) {
            EXPECT_GE(r.stands[s].passengers, 2);
            EXPECT_LE(r.stands[s].passengers, 5);
        }
        // The origin town, open country or a village, the destination town: the first stand
        // in the first town, the final one in the last.
        ASSERT_GE(r.places.size(), 2u) << i;
        const auto& origin = r.places.front();
        const auto& destination = r.places.back();
        EXPECT_EQ(origin.kind, content::PlaceKind::Town);
        EXPECT_EQ(destination.kind, content::PlaceKind::Town);
        // The first town starts at exactly 0, but the last one is compared with a length computed
        // from the curve, so it may end up to 1 m short.
        EXPECT_EQ(origin.from, 0.f);
        EXPECT_GE(destination.to, length - 1.f) << i;
        EXPECT_LT(r.stands.front().distance, origin.to);
        EXPECT_GT(r.stands.back().distance, destination.from);
        // The first and last places are skipped because they were checked as towns above. With
        // only two places the loop does not run, which makes villages optional.
        for (size_t p = 1; p + 1 < r.places.size(); ++p) EXPECT_EQ(r.places[p].kind, content::PlaceKind::Village);
        // The gap runs from the end of the first town to the start of the last, so any village on
        // the way counts as part of it.
        EXPECT_GT(destination.from - origin.to, 1000.f) << i;  // country between the towns
        // At least two signalised junctions and a side road with give-way lines on every
        // route, on the road and away from its ends.
        EXPECT_GE(r.junctions.size(), 2u) << i;
        EXPECT_GE(r.sideRoads.size(), 1u) << i;
        for (const auto& j : r.junctions) {
            EXPECT_GE(j.distance, 150.f) << i;
            EXPECT_LE(j.distance, length - 150.f) << i;
        }
        for (const auto& sr : r.sideRoads) {
            EXPECT_GE(sr.distance, 150.f) << i;
            EXPECT_LE(sr.distance, length - 150.f) << i;
        }
        // A zebra crossing in each town.
        for (const auto* town : {&origin, &destination})
            EXPECT_TRUE(std::any_of(r.crossings.begin(), r.crossings.end(), [&](const auto& c) {
                // The comparison is strict, so a crossing exactly on a town's boundary does not
                // count for that town.
                return c.distance > town->from && c.distance < town->to;
            })) << i;
    }
    // Cash grows with the length of the road.
    for (size_t i = 0; i < 9; ++i)
        for (size_t k = 0; k < 9; ++k)
            if (RoadPath(catalog->routes[i].controlPoints).length() + 200 <
                RoadPath(catalog->routes[k].controlPoints).length()) {
                // Only pairs whose lengths differ by more than 200 m get here. A 4000 m road must
                // pay less than a 4300 m one, while 4000 m against 4150 m is not compared. A route
                // is never compared with itself.
                EXPECT_LT(catalog->routes[i].LevelCash, catalog->routes[k].LevelCash) << i << " vs " << k;
            }
}

// Each broken entry pairs a text with a fragment its error must contain, so an edit refused for
// the wrong reason still fails. Valid variants are parsed along the way to show that the templates
// themselves load.
TEST(RouteCatalog, RefusesBrokenHandEdits) {
    // A single route object without the optional sections. It is wrapped in a routes array by the
    // caller and must load, or the refusals below would prove nothing.
    const std::string good =
        R"({"levelNo":"x","from":"a","to":"b","LevelCash":100,"controlPoints":[[0,0],[0,500]],)"
        R"("stands":[{"distance":100,"passengers":2},{"distance":300,"final":true}]})";
    std::string error;
    EXPECT_TRUE(RouteCatalog::Parse("{\"routes\":[" + good + "]}", &error)) << error;
    std::vector<std::pair<std::string, std::string>> broken = {
        {"not json", "routes"},
        {R"({"routes":[]})", "no routes"},
        {R"({"routes":[{"levelNo":"x"}]})", "route 0"},
        {R"({"routes":[{"levelNo":"x","from":"a","to":"b","LevelCash":-1,"controlPoints":[[0,0],[0,9]],"stands":[]}]})",
         "negative"},
        {R"({"routes":[{"levelNo":"x","from":"a","to":"b","LevelCash":1,"controlPoints":[[0,0],[0,500]],)"
         R"("stands":[{"distance":100,"final":true},{"distance":300,"final":true}]}]})",
         "final"},
        {R"({"routes":[{"levelNo":"x","from":"a","to":"b","LevelCash":1,"controlPoints":[[0,0],[0,500]],)"
         R"("stands":[{"distance":300,"passengers":2},{"distance":100,"final":true}]}]})",
         "order"},
    };
    // Junctions: a table of hand edits the catalogue refuses.
    auto withJunction = [](const std::string& junction) {
        // The road is 900 m long with stands at 100 and 800. The argument is pasted into the
        // junctions array, so it may hold several objects separated by commas.
        return R"({"routes":[{"levelNo":"x","from":"a","to":"b","LevelCash":1,"controlPoints":[[0,0],[0,900]],)"
               R"("stands":[{"distance":100,"passengers":2},{"distance":800,"final":true}],"junctions":[)" +
               junction + "]}]}";
    };
    EXPECT_TRUE(RouteCatalog::Parse(withJunction(R"({"distance":400,"side":"left"})"), &error)) << error;
    const auto parsed =
        RouteCatalog::Parse(withJunction(R"({"distance":400,"side":"left","green":25})"), &error);
    ASSERT_TRUE(parsed);
    // "left" sets the left flag alone, and the given green time is carried through unchanged.
    EXPECT_TRUE(parsed->routes[0].junctions[0].left);
    EXPECT_FALSE(parsed->routes[0].junctions[0].right);
    EXPECT_FLOAT_EQ(parsed->routes[0].junctions[0].green, 25.f);
    broken.push_back({withJunction(R"({"distance":400,"side":"up"})"), "side"});
    broken.push_back({withJunction(R"({"distance":400,"green":1})"), "green"});
    // 1e60 is a valid JSON number but lies beyond the largest float, about 3.4e38, so it has to be
    // caught before it is stored as one.
    broken.push_back({withJunction(R"({"distance":400,"amber":1e60})"), "out of range"});
    // 150 is 50 m past the stand at 100, and 780 in the next entry is 20 m short of the stand at
    // 800. The pair covers both sides of a stand.
    broken.push_back({withJunction(R"({"distance":150})"), "every stand"});
    broken.push_back({withJunction(R"({"distance":780})"), "every stand"});
    // Both junctions are at least 300 m from a stand, which leaves their order as the thing to
    // refuse.
    broken.push_back({withJunction(R"({"distance":500},{"distance":450})"), "driving order"});
    broken.push_back({withJunction(R"({"side":"left"})"), "distance"});
    // Side roads: beside a stand, on top of a junction, on no side.
    auto withSideRoad = [](const std::string& road) {
        // A fixed junction at 400 joins the two stands, so a side road can be tested against both.
        // The accepted one at 600 is 200 m from the junction and from the last stand.
        return R"({"routes":[{"levelNo":"x","from":"a","to":"b","LevelCash":1,"controlPoints":[[0,0],[0,900]],)"
               R"("stands":[{"distance":100,"passengers":2},{"distance":800,"final":true}],)"
               R"("junctions":[{"distance":400}],"sideRoads":[)" +
               road + "]}]}";
    };
    EXPECT_TRUE(RouteCatalog::Parse(withSideRoad(R"({"distance":600,"side":"left"})"), &error)) << error;
    broken.push_back({withSideRoad(R"({"distance":150})"), "every stand"});
    // 430 is 30 m past the junction at 400 and far from either stand, so the junction rule is the
    // one that answers.
    broken.push_back({withSideRoad(R"({"distance":430})"), "junction"});
    broken.push_back({withSideRoad(R"({"distance":600,"side":"both"})"), "left or right"});
    broken.push_back({withSideRoad(R"({"distance":600},{"distance":550})"), "driving order"});
    // Places and zebra crossings; a route without them reads as before (a short town at each end).
    auto withPlaces = [](const std::string& places, const std::string& crossings) {
        // Both arguments are pasted into arrays, and an empty string gives an empty array. That
        // lets a place or a crossing be broken on its own.
        return R"({"routes":[{"levelNo":"x","from":"a","to":"b","LevelCash":1,"controlPoints":[[0,0],[0,900]],)"
               R"("stands":[{"distance":100,"passengers":2},{"distance":800,"final":true}],)"
               R"("junctions":[{"distance":400}],"sideRoads":[{"distance":600}],"places":[)" +
               places + R"(],"crossings":[)" + crossings + "]}]}";
    };
    // Places need not touch: these leave gaps from 300 to 450 and from 550 to 650. The third has
    // no kind, which tests the default.
    const std::string places = R"({"kind":"town","from":0,"to":300},{"kind":"village","from":450,"to":550},)"
                               R"({"from":650,"to":900})";
    // The crossings keep at least 100 m from the stands, the junction and the side road: 700 is
    // 100 m from both the side road at 600 and the stand at 800.
    const auto withAll = RouteCatalog::Parse(withPlaces(places, R"({"distance":250},{"distance":700})"), &error);
    ASSERT_TRUE(withAll) << error;
    ASSERT_EQ(withAll->routes[0].places.size(), 3u);
    EXPECT_EQ(withAll->routes[0].places[1].kind, content::PlaceKind::Village);
    EXPECT_EQ(withAll->routes[0].places[2].kind, content::PlaceKind::Town);  // a town unless named
    EXPECT_FLOAT_EQ(withAll->routes[0].places[1].to, 550.f);
    EXPECT_EQ(withAll->routes[0].crossings.size(), 2u);
    const auto without = RouteCatalog::Parse(withJunction(R"({"distance":400})"), &error);
    ASSERT_TRUE(without) << error;
    EXPECT_TRUE(without->routes[0].places.empty());
    EXPECT_TRUE(without->routes[0].crossings.empty());
    broken.push_back({withPlaces(R"({"kind":"city","from":0,"to":300})", ""), "town or a village"});
    broken.push_back({withPlaces(R"({"from":0,"to":30})", ""), "50 m long"});
    // The second place starts at 200, before the first ends at 300. An overlap is reported as a
    // fault of driving order, as is the negative start in the next entry.
    broken.push_back({withPlaces(R"({"from":0,"to":300},{"from":200,"to":500})", ""), "driving order"});
    broken.push_back({withPlaces(R"({"from":-10,"to":300})", ""), "driving order"});
    broken.push_back({withPlaces(R"({"to":300})", ""), "from"});
    broken.push_back({withPlaces("", R"({"distance":110})"), "every stand"});
    broken.push_back({withPlaces("", R"({"distance":420})"), "every junction"});
    broken.push_back({withPlaces("", R"({"distance":590})"), "every side road"});
    broken.push_back({withPlaces("", R"({"distance":300},{"distance":250})"), "driving order"});
    for (const auto& [text, why] : broken) {
        // The string is shared by all the cases, so it is cleared to keep an earlier message from
        // satisfying the search below.
        error.clear();
        EXPECT_FALSE(RouteCatalog::Parse(text, &error)) << text;
        EXPECT_NE(error.find(why), std::string::npos) << error;
    }
}

// The map section is typed too: a value of the wrong kind is an error naming it, never an
// exception thrown into the menu.
TEST(RouteCatalog, RefusesAMapOfTheWrongShape) {
    // The text stops before the outer closing brace. Each tail below adds one more section and
    // then closes the object.
    const std::string routes =
        R"({"routes":[{"levelNo":"x","from":"a","to":"b","LevelCash":100,"controlPoints":[[0,0],[0,500]],)"
        R"("stands":[{"distance":100,"passengers":2},{"distance":300,"final":true}]}])";
    // 1e300 parses as a double but does not fit a float. The last tail nests 100000 arrays, which
    // must be refused by a depth limit before recursion could exhaust the stack.
    const std::pair<std::string, std::string> broken[] = {
        {R"(, "map": 5})", "map: not an object"},
        {R"(, "map": {"pinAt": "middle"}})", "map.pinAt"},
        {R"(, "map": {"pinAt": 7}})", "map.pinAt"},
        {R"(, "map": {"towns": []}})", "map.towns"},
        {R"(, "map": {"towns": {"a": [0.1]}}})", "map.towns.a"},
        {R"(, "map": {"towns": {"a": ["x", 0.2]}}})", "map.towns.a"},
        {R"(, "map": {"towns": {"a": [1e300, 0.2]}}})", "map.towns.a"},
        {R"(, "x": )" + std::string(100000, '[') + std::string(100000, ']') + "}", "nested deeper"},
    };
    for (const auto& [tail, why] : broken) {
        std::string error;
        EXPECT_FALSE(RouteCatalog::Parse(routes + tail, &error)) << why;
        EXPECT_NE(error.find(why), std::string::npos) << error;
    }
    std::string error;
    const auto good = RouteCatalog::Parse(
        routes + R"(, "map": {"pinAt": 0.5, "towns": {"b": [0.9, 0.1], "a": [0, 1]}}})", &error);
    ASSERT_TRUE(good) << error;
    EXPECT_FLOAT_EQ(good->map.pinAt, 0.5f);
    ASSERT_EQ(good->map.towns.size(), 2u);
    // The text lists b before a, yet a comes out first, so callers cannot rely on the order in the
    // file.
    EXPECT_EQ(good->map.towns[0].name, "a");
    EXPECT_EQ(good->map.towns[1].at.x, 0.9f);
}

TEST(RouteCards, TheSelectionPanelsCardsComeFromTheCatalogue) {
    std::string error;
    auto catalog = RouteCatalog::Load(std::string(COACHWAY_ASSET_DIR) + "/routes.json", &error);
    ASSERT_TRUE(catalog) << error;
    const auto cards = content::RouteCards(catalog->routes);
    ASSERT_EQ(cards.size(), catalog->routes.size());
    const char* km[] = {"172 KM", "184 KM", "189 KM", "191 KM", "182 KM", "183 KM", "201 KM", "182 KM", "165 KM"};
    for (size_t i = 0; i < cards.size(); ++i) {
        EXPECT_EQ(cards[i].from, catalog->routes[i].from) << i;
        EXPECT_EQ(cards[i].to, catalog->routes[i].to) << i;
        // Distances are expected by route position. Past the end of the table the card must show
        // an empty string.
        EXPECT_EQ(cards[i].distance, i < std::size(km) ? km[i] : "") << i;
    }
    // A route past the quoted journeys still gets its towns.
    catalog->routes.push_back(catalog->routes[0]);
    // The added route is a copy of the first with a new origin. Its distance must be blank and not
    // the first route's 172 KM.
    catalog->routes.back().from = "Extra";
    const auto more = content::RouteCards(catalog->routes);
    EXPECT_EQ(more.back().from, "Extra");
    EXPECT_EQ(more.back().distance, "");
}
