// The bus catalogue from assets/vehicles.json and the templates built from it: for the route,
// "Bus0", "Bus1", ... (a low-poly bus with the driving package's controller, its door and wiper
// animations, seats, boarding and alighting paths, the right-mirror camera, the four
// wheel-corner colliders and the route components); for the garage's stand, "ShowroomBus0", ...
// (the same bus without the route components, its engine off). One list, one order: a bus's
// position is its vehicle index for both and for the garage's catalogue.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/garage/VehicleManager.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace content {

struct BusEntry {
    std::string name, templateName;
    int vehicleId = 0;         // position in the catalogue: the id of its stored looks
    std::string body, stripe;  // "#RRGGBB"
    // Shape: "city" (upright front, low floor) or "coach" (raked screen, luggage bays).
    std::string style = "city";
    float length = 12;
    int decks = 1;       // 2: a double-decker
    int doors = 1;       // 1 front; 2 adds a middle door; 3 adds one behind the rear axle
    int windowRows = 1;  // on a single deck, 2 adds a row of roof-line lights
    float frontAxle = 3.8f, rearAxle = -2.6f;  // axle positions from the centre, metres
    // Driving.
    float mass = 12000, torque = 1200, maxSpeedKmh = 100;
    float grip = 0.85f;      // tyre friction before a slide
    float brakes = 1.2f;     // brake force as a multiple of weight x grip
    float comHeight = 1.0f;  // centre of mass above the road
    float cameraDistance = 16, cameraHeight = 6;
    // The driver's eye, bus-local metres (x right, y up, z forward from the centre): the cab
    // view looks from here, and the driver, the hands and the cab's side-view camera sit by it.
    engine::Vector3 driverEye{-0.7f, 2.4f, 4.9f};
    // Garage.
    int CarPrice = 0;  // the garage shows it as its price tag (`game::PriceLabel`)
    int rewardCount = 0;
    float Speed = 0, Handling = 0, Break = 0;  // measured: see BusTrials
    bool switchInterior = true;                // whether the cab shows the driver's hands and side camera
};

// Reads the catalogue; an unreadable file gives one plain bus so the game still runs.
// Never empty: an unreadable catalogue gives one plain bus, a value of the wrong kind its
// default. `fault`, when given, receives the first problem ("FILE: buses[2].mass should be a
// number"); the game refuses to start on one (content::FirstDataFault).
std::vector<BusEntry> LoadBusCatalogue(const std::string& path, std::string* fault = nullptr);
// Registers the route and showroom templates of every bus; returns the route templates' names
// in catalogue order. A route bus carries headlights, which route play switches on after dark.
// The route buses' destination displays show `destination` (the showroom's show each bus's name).
std::vector<std::string> RegisterBusTemplates(const std::vector<BusEntry>& buses,
                                              const std::string& destination = "");
// Builds one bus (inside the caller's build batch): the route's, or the showroom's; its
// destination display shows `destination`, or the bus's name when that is empty.
engine::GameObject* BuildBus(const BusEntry& bus, bool showroom, const std::string& destination = "");
// The garage's catalogue of the same buses, each entry's CarObj its showroom template.
game::VehicleManager MakeVehicleManager(const std::vector<BusEntry>& buses);
// The showroom template's name of a bus.
std::string ShowroomTemplateName(const BusEntry& bus);
// The bus as the showroom shows it: body, windows, seats and wheels under `parent`, without
// the driving package, physics or route components.
engine::GameObject* BuildBusModel(const BusEntry& entry, engine::Transform* parent);

// Geometry every bus shares.
constexpr float kBusWidth = 2.5f;
constexpr float kWheelTrack = 1.05f, kWheelRadius = 0.5f;
constexpr float kFloorHeight = 1.0f;

}  // namespace content
