/*
 * Turns the text of a JSON route file into a checked RouteCatalog, or into one line saying why it
 * was refused. Load reads the file and hands its text to Parse, which takes each entry of "routes"
 * through ReadRoute and then reads the optional "map". Within a route, the Read helpers fill a
 * RouteData and the Check helpers then test its figures against each other. The result is all or
 * nothing: one bad route or map entry gives nullopt, and the half-filled data is dropped.
 */
#include "content/RouteCatalog.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"
#include "engine/core/TextFile.h"

namespace content {

namespace {
// Returns false so that a reader or check can refuse and give its reason in one return statement.
// A null error is allowed and just drops the reason.
bool Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

// A number read from the route file as T, or a json type_error when it is not a number or does not
// fit: get<int>() of 1e101 (or get<float>() of 1e39) is undefined behaviour, not an error.
template <typename T>
T Number(const nlohmann::json& v) {
    // Unsigned and signed values are compared apart, each in its own 64-bit type, so a large
    // positive number is not turned negative before the test. One that does not fit T falls
    // through to the throw at the end.
    if (v.is_number_integer() || v.is_number_unsigned()) {
        if constexpr (std::is_integral_v<T>) {
            if (v.is_number_unsigned()
                    ? v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<T>::max())
                    : v.get<int64_t>() >= std::numeric_limits<T>::min() &&
                          v.get<int64_t>() <= std::numeric_limits<T>::max())
                return v.get<T>();
        } else {
            // No range test is needed here: the largest 64-bit integer, about 1.8e19, is far below
            // the largest float.
            return static_cast<T>(v.get<double>());
        }
    } else if (v.is_number_float()) {
        const double d = v.get<double>();
        // The test comes before the cast because casting an out-of-range double is undefined.
        // lowest() matters for float, whose min() is the smallest positive value and would turn
        // away every negative coordinate.
        if (std::isfinite(d) && d >= static_cast<double>(std::numeric_limits<T>::lowest()) &&
            d <= static_cast<double>(std::numeric_limits<T>::max())) {
            if constexpr (std::is_integral_v<T>) {
                // A whole number written with a decimal point still counts as an integer: 500.0
                // gives 500, while 500.5 goes on to the throw.
                if (d == std::trunc(d)) return static_cast<T>(d);
            } else {
                return static_cast<T>(d);
            }
        }
    }
    // Thrown as the library's own exception type so that the catch in ReadFields reports it like a
    // missing key. Callers therefore have to run inside that try.
    throw nlohmann::json::type_error::create(302, "a number out of range or of the wrong kind", &v);
}

// Only an absent key takes the fallback. A key that is present but null or a string still throws
// from Number.
template <typename T>
T NumberOr(const nlohmann::json& j, const char* key, T fallback) {
    return j.contains(key) ? Number<T>(j[key]) : fallback;
}

// Relies on ReadFields having checked that "stands" is a list. Order and spacing are left to
// CheckStands, since they need the whole list.
bool ReadStands(const nlohmann::json& j, const std::string& where, RouteData& r, std::string* error) {
    for (const auto& s : j.at("stands")) {
        if (!s.is_object()) return Fail(error, where + "a stand is not an object");
        StandData st;
        st.distance = Number<float>(s.at("distance"));
        st.passengers = NumberOr<int>(s, "passengers", 0);
        // Tested by hand so that the message names the field, where value() would throw a general
        // type error.
        if (s.contains("final") && !s["final"].is_boolean())
            return Fail(error, where + "a stand's final is not true or false");
        st.final = s.value("final", false);
        r.stands.push_back(st);
    }
    return true;
}

bool ReadJunctions(const nlohmann::json& j, const std::string& where, RouteData& r, std::string* error) {
    if (!j.contains("junctions")) return true;
    for (const auto& s : j.at("junctions")) {
        JunctionData jd;
        jd.distance = Number<float>(s.at("distance"));
        // The fallback is the field's own initial value, so the default timings live in
        // JunctionData and are not repeated here.
        jd.green = NumberOr<float>(s, "green", jd.green);
        jd.amber = NumberOr<float>(s, "amber", jd.amber);
        jd.allRed = NumberOr<float>(s, "allRed", jd.allRed);
        jd.offset = NumberOr<float>(s, "offset", jd.offset);
        const std::string side = s.value("side", std::string("both"));
        if (side != "left" && side != "right" && side != "both")
            return Fail(error, where + "a junction's side is left, right or both");
        // Each flag is cleared only by the opposite word: "left" gives left true and right false,
        // and "both" leaves the two true.
        jd.left = side != "right";
        jd.right = side != "left";
        r.junctions.push_back(jd);
    }
    return true;
}

bool ReadSideRoads(const nlohmann::json& j, const std::string& where, RouteData& r, std::string* error) {
    if (!j.contains("sideRoads")) return true;
    for (const auto& s : j.at("sideRoads")) {
        SideRoadData sd;
        sd.distance = Number<float>(s.at("distance"));
        // Defaults to one side, unlike a junction, which defaults to both: a side road leaves the
        // route on a single side.
        const std::string side = s.value("side", std::string("right"));
        if (side != "left" && side != "right") return Fail(error, where + "a side road's side is left or right");
        sd.right = side == "right";
        r.sideRoads.push_back(sd);
    }
    return true;
}

bool ReadPlaces(const nlohmann::json& j, const std::string& where, RouteData& r, std::string* error) {
    // With no list, places stays empty, and PlacesOf then puts a short town at each end of the
    // road.
    if (!j.contains("places")) return true;
    for (const auto& s : j.at("places")) {
        PlaceData pd;
        const std::string kind = s.value("kind", std::string("town"));
        if (kind != "town" && kind != "village") return Fail(error, where + "a place is a town or a village");
        pd.kind = kind == "town" ? PlaceKind::Town : PlaceKind::Village;
        pd.from = Number<float>(s.at("from"));
        pd.to = Number<float>(s.at("to"));
        r.places.push_back(pd);
    }
    return true;
}

// The route's fields as the file has them; a missing or mistyped one fails with why.
bool ReadFields(const nlohmann::json& j, const std::string& where, RouteData& r, std::string* error) {
    // The try also covers the four list readers below, which let a missing key or wrong type throw
    // from at(), value() or Number.
    try {
        r.levelNo = j.at("levelNo").get<std::string>();
        r.from = j.at("from").get<std::string>();
        r.to = j.at("to").get<std::string>();
        r.LevelCash = Number<int>(j.at("LevelCash"));
        r.LevelTime = NumberOr<int>(j, "LevelTime", 0);
        // LaneOffset takes a quarter of this, so the default of 9 puts the lane centre 2.25 m
        // right of the centre line.
        r.roadWidth = NumberOr<float>(j, "roadWidth", 9.f);
        r.speedLimit = NumberOr<float>(j, "speedLimit", 50.f);
        // Used by BuildSavePoints both as the first distance and as the step: 500 on a 2040 m road
        // gives points at 500, 1000 and 1500, as the loop ends 50 m before the road does.
        r.savePointEvery = NumberOr<float>(j, "savePointEvery", 500.f);
        if (!j.at("controlPoints").is_array()) return Fail(error, where + "controlPoints is not a list");
        if (!j.at("stands").is_array()) return Fail(error, where + "stands is not a list");
        for (const auto& p : j.at("controlPoints")) {
            if (!p.is_array() || p.size() != 2) return Fail(error, where + "a control point is not [x, z]");
            // The file gives only x and z; height is set to 0, so the route is flat.
            r.controlPoints.push_back({Number<float>(p[0]), 0.f, Number<float>(p[1])});
        }
        // Whichever reader fails has already written its reason, so false is passed on without
        // another Fail.
        if (!ReadStands(j, where, r, error) || !ReadJunctions(j, where, r, error) ||
            !ReadSideRoads(j, where, r, error) || !ReadPlaces(j, where, r, error))
            return false;
        if (j.contains("crossings")) {
            for (const auto& s : j.at("crossings")) r.crossings.push_back({Number<float>(s.at("distance"))});
        }
    } catch (const nlohmann::json::exception& e) {
        return Fail(error, where + e.what());
    }
    return true;
}

// The road's own figures: finite, in range, enough points and stands to drive.
bool CheckRoad(const RouteData& r, const std::string& where, std::string* error) {
    // A number too large for a float reads as infinity, which no road can be built from.
    for (const auto& p : r.controlPoints)
        if (!std::isfinite(p.x) || !std::isfinite(p.z))
            return Fail(error, where + "a control point is not finite");
    for (const auto& st : r.stands)
        if (!std::isfinite(st.distance)) return Fail(error, where + "a stand distance is not finite");
    if (!std::isfinite(r.roadWidth) || !std::isfinite(r.savePointEvery))
        return Fail(error, where + "roadWidth and savePointEvery must be finite");
    if (r.LevelCash < 0) return Fail(error, where + "LevelCash is negative");
    if (r.roadWidth < 6 || r.roadWidth > 30) return Fail(error, where + "roadWidth must be 6 to 30 m");
    // The finite test is not redundant: every comparison with NaN is false, so the range alone
    // would let one through.
    if (!std::isfinite(r.speedLimit) || r.speedLimit < 20 || r.speedLimit > 120)
        return Fail(error, where + "speedLimit must be 20 to 120 km/h");
    if (r.controlPoints.size() < 2) return Fail(error, where + "a road needs at least two control points");
    // CheckStands calls front() on this list, so this has to be established before it runs.
    if (r.stands.size() < 2) return Fail(error, where + "a route needs at least two stands");
    return true;
}

bool CheckStands(const RouteData& r, const std::string& where, std::string* error) {
    for (size_t i = 0; i < r.stands.size(); ++i) {
        const StandData& s = r.stands[i];
        const bool last = i + 1 == r.stands.size();
        // Catches both a final stand in mid-route and a last stand not marked final. BuildStand
        // gives a final stand no spawn points, which is why its passenger count goes unchecked
        // below.
        if (s.final != last) return Fail(error, where + "only the last stand is final");
        if (!last && (s.passengers < 1 || s.passengers > 8))
            return Fail(error, where + "a stand before the last needs 1 to 8 passengers");
        if (i > 0 && s.distance <= r.stands[i - 1].distance + 50)
            return Fail(error, where + "stands must be in driving order, 50 m apart at least");
    }
    // The bus spawns at 25 m and a zone is 14 m long, so a stand at 60 has its near edge at 53,
    // leaving 28 m from the spawn point.
    if (r.stands.front().distance < 60) return Fail(error, where + "the first stand is too near the start");
    return true;
}

bool CheckSideRoads(const RouteData& r, const std::string& where, std::string* error) {
    for (size_t i = 0; i < r.sideRoads.size(); ++i) {
        const float d = r.sideRoads[i].distance;
        // The limits themselves pass: side roads at 100 and 200 are accepted, at 100 and 199
        // refused. The i > 0 test keeps the first entry from looking behind the list.
        if (!std::isfinite(d) || d < 100 || (i > 0 && d < r.sideRoads[i - 1].distance + 100))
            return Fail(error, where + "side roads must be in driving order, 100 m from the start and apart");
        // Every stand is compared, not just the nearest. A stand at 500 rules out distances
        // between 460 and 600, with both ends allowed.
        for (const StandData& st : r.stands)
            if (d > st.distance - 40 && d < st.distance + 100)
                return Fail(error, where + "a side road must lie 40 m before or 100 m after every stand");
        for (const JunctionData& jd : r.junctions)
            if (std::abs(d - jd.distance) < 60)
                return Fail(error, where + "a side road must lie 60 m from every junction");
    }
    return true;
}

// The distance between junctions and side roads is not tested again here, as CheckSideRoads has
// covered each pair.
bool CheckJunctions(const RouteData& r, const std::string& where, std::string* error) {
    for (size_t i = 0; i < r.junctions.size(); ++i) {
        const JunctionData& jd = r.junctions[i];
        // offset gets only this finite test; the other four figures also have ranges below.
        for (float v : {jd.distance, jd.green, jd.amber, jd.allRed, jd.offset})
            if (!std::isfinite(v)) return Fail(error, where + "a junction's figures must be finite");
        if (jd.green < 5 || jd.green > 90 || jd.amber < 2 || jd.amber > 6 || jd.allRed < 0 || jd.allRed > 5)
            return Fail(error, where + "a junction's lights need 5-90 s green, 2-6 s amber, 0-5 s all-red");
        if (jd.distance < 100 || (i > 0 && jd.distance < r.junctions[i - 1].distance + 100))
            return Fail(error, where + "junctions must be in driving order, 100 m from the start and apart");
        // A stand just before a junction: traffic could not pull round the bus there.
        for (const StandData& st : r.stands)
            if (jd.distance > st.distance - 40 && jd.distance < st.distance + 100)
                return Fail(error, where + "a junction must lie 40 m before or 100 m after every stand");
    }
    return true;
}

// Places may touch but not overlap: 0 to 150 followed by 150 to 200 passes. The road's length is
// not known here, so PlacesOf later cuts a place at the road's end and drops it if 20 m or less
// remain.
bool CheckPlaces(const RouteData& r, const std::string& where, std::string* error) {
    for (size_t i = 0; i < r.places.size(); ++i) {
        const PlaceData& p = r.places[i];
        if (!std::isfinite(p.from) || !std::isfinite(p.to) || p.from < 0 || p.to < p.from + 50 ||
            (i > 0 && p.from < r.places[i - 1].to))
            return Fail(error, where + "places must be in driving order, 50 m long at least, apart");
    }
    return true;
}

// Needs the stands, junctions and side roads already read, since each crossing is measured against
// all of them. A gap of exactly 30 m passes.
bool CheckCrossings(const RouteData& r, const std::string& where, std::string* error) {
    for (size_t i = 0; i < r.crossings.size(); ++i) {
        const float d = r.crossings[i].distance;
        if (!std::isfinite(d) || d < 60 || (i > 0 && d < r.crossings[i - 1].distance + 40))
            return Fail(error, where + "crossings must be in driving order, 60 m from the start, 40 m apart");
        // Painted over a parking zone or a junction's mouth, it would be lost under them.
        for (const StandData& st : r.stands)
            if (std::abs(d - st.distance) < 30) return Fail(error, where + "a crossing must lie 30 m from every stand");
        for (const JunctionData& jd : r.junctions)
            if (std::abs(d - jd.distance) < 30)
                return Fail(error, where + "a crossing must lie 30 m from every junction");
        for (const SideRoadData& sd : r.sideRoads)
            if (std::abs(d - sd.distance) < 30)
                return Fail(error, where + "a crossing must lie 30 m from every side road");
    }
    return true;
}

// Read, then checked in this order; the first fault found is the one reported.
bool ReadRoute(const nlohmann::json& j, size_t index, RouteData& r, std::string* error) {
    // The index counts from 0, so a fault in the third route of the file reads "route 2: ".
    const std::string where = "route " + std::to_string(index) + ": ";
    if (!j.is_object()) return Fail(error, where + "not an object");
    // && stops at the first failure, which keeps its message from being overwritten and lets later
    // checks rely on earlier ones.
    return ReadFields(j, where, r, error) && CheckRoad(r, where, error) && CheckStands(r, where, error) &&
           CheckSideRoads(r, where, error) && CheckJunctions(r, where, error) && CheckPlaces(r, where, error) &&
           CheckCrossings(r, where, error);
}

// A fraction of the map area: a finite number in [0, 1].
bool Fraction(const nlohmann::json& v, float* out) {
    // Tells a wrong type by returning false, not by throwing, because ReadMap runs outside the try
    // in ReadFields. On failure the output keeps its former value.
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    if (!std::isfinite(d) || d < 0 || d > 1) return false;
    *out = static_cast<float>(d);
    return true;
}

// Nothing here catches a json exception, so each value's type is tested before it is used. A
// missing map, or any missing part of it, is no fault and leaves MapData's defaults.
bool ReadMap(const nlohmann::json& doc, MapData& map, std::string* error) {
    if (!doc.contains("map")) return true;
    const nlohmann::json& m = doc["map"];
    if (!m.is_object()) return Fail(error, "map: not an object");
    if (m.contains("pinAt") && !Fraction(m["pinAt"], &map.pinAt))
        return Fail(error, "map.pinAt: not a number from 0 to 1");
    if (m.contains("pinsAt")) {
        const nlohmann::json& pins = m["pinsAt"];
        if (!pins.is_array()) return Fail(error, "map.pinsAt: not a list");
        for (const nlohmann::json& at : pins) {
            float f = 0;
            if (!Fraction(at, &f)) return Fail(error, "map.pinsAt: each should be a number from 0 to 1");
            map.pinsAt.push_back(f);
        }
    }
    if (!m.contains("towns")) return true;
    if (!m["towns"].is_object()) return Fail(error, "map.towns: not an object");
    // The library keeps object keys sorted, so the towns come out in order of name and not as the
    // file lists them.
    for (auto it = m["towns"].begin(); it != m["towns"].end(); ++it) {
        const nlohmann::json& at = it.value();
        MapTown town{it.key(), {0, 0}};
        // The size is tested before at[1] is touched, since indexing a const array past its end is
        // undefined.
        if (!at.is_array() || at.size() != 2 || !Fraction(at[0], &town.at.x) || !Fraction(at[1], &town.at.y))
            return Fail(error, "map.towns." + it.key() + ": not [x, y] with each from 0 to 1");
        map.towns.push_back(std::move(town));
    }
    return true;
}
}  // namespace

// Routes are read before the map, so a fault in a route is reported ahead of one in the map. An
// empty "routes" list is refused too.
std::optional<RouteCatalog> RouteCatalog::Parse(const std::string& text, std::string* error) {
    std::string why;
    const auto parsed = engine::ParseJson(text, kMaxDepth, &why);
    if (!parsed) {
        Fail(error, why + " (expected an object with a \"routes\" array)");
        return std::nullopt;
    }
    const nlohmann::json& doc = *parsed;
    // The order matters: indexing a const object by a key it lacks is undefined, so contains() has
    // to come before doc["routes"].
    if (!doc.is_object() || !doc.contains("routes") || !doc["routes"].is_array()) {
        Fail(error, "expected an object with a \"routes\" array");
        return std::nullopt;
    }
    RouteCatalog catalog;
    for (size_t i = 0; i < doc["routes"].size(); ++i) {
        RouteData r;
        if (!ReadRoute(doc["routes"][i], i, r, error)) return std::nullopt;
        catalog.routes.push_back(std::move(r));
    }
    if (catalog.routes.empty()) {
        Fail(error, "no routes");
        return std::nullopt;
    }
    if (!ReadMap(doc, catalog.map, error)) return std::nullopt;
    return catalog;
}

// The file is read with a limit of kMaxBytes, and a failed read passes on its own error text
// unchanged.
std::optional<RouteCatalog> RouteCatalog::Load(const std::string& path, std::string* error) {
    const engine::TextFile file = engine::ReadTextFile(path, kMaxBytes);
    if (!file) {
        Fail(error, file.error);
        return std::nullopt;
    }
    auto catalog = Parse(file.text, error);
    // Parse sets the reason on each of its failures, so there is text to put the path in front of,
    // as in the quoted path followed by ": route 2: only the last stand is final".
    if (!catalog && error) *error = engine::QuoteForLog(path) + ": " + *error;
    return catalog;
}

}  // namespace content
