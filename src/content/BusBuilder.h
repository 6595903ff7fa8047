// The bus templates ("Bus0", "Bus1", ...) from assets/vehicles.json: a low-poly bus with the
// driving package's controller, its door and wiper animations, seats, boarding and alighting
// paths, the right-mirror camera, the four wheel-corner colliders and the route components.
#pragma once

#include <string>
#include <vector>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace content {

struct BusEntry {
    std::string name, templateName;
    std::string body, stripe;  // "#RRGGBB"
    float mass = 12000, torque = 1200, maxSpeedKmh = 100;
    float cameraDistance = 16, cameraHeight = 6;
};

// Reads the catalogue; an unreadable file gives one plain bus so the game still runs.
std::vector<BusEntry> LoadBusCatalogue(const std::string& path);
// Registers one template per bus; returns the template names in catalogue order.
std::vector<std::string> RegisterBusTemplates(const std::vector<BusEntry>& buses);

// The bus as the showroom shows it: body, windows and wheels under `parent`, without the
// driving package, physics or route components.
engine::GameObject* BuildBusModel(const BusEntry& entry, engine::Transform* parent);

// Bus geometry shared with the scene and tests.
constexpr float kBusLength = 12.f;
constexpr float kBusWidth = 2.5f;
constexpr float kFrontAxle = 3.8f, kRearAxle = -2.6f, kWheelTrack = 1.05f, kWheelRadius = 0.5f;

}  // namespace content
