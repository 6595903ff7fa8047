// The menu's showroom from assets/showroom.json: a lit garage interior (floor, walls, ceiling
// lamps, the key light with shadows), the turntable at the spawn point with the shown bus on it,
// the camera, and the orbit rig: the target the camera turns around, whose animator holds the
// short moves the menu's screens play ("Start", "Start Back", the customization states).
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {
class MouseOrbit;
}

namespace content {

struct BusEntry;

struct ShowroomData {
    nlohmann::json doc;  // the parsed assets/showroom.json (an object; empty when unreadable)
};

// Reads the showroom's data; an unreadable file gives the built-in defaults with an error line.
std::shared_ptr<ShowroomData> LoadShowroom(const std::string& path);

struct Showroom {
    engine::GameObject* root = nullptr;       // "_Garage": everything of the room
    engine::Transform* spawnPoint = nullptr;  // "SpawnPoint", top of the turntable
    engine::GameObject* shownBus = nullptr;   // the bus standing on it
    game::MouseOrbit* orbit = nullptr;        // on the camera
};

// Builds the showroom with `bus` on the stand; `touchInput` picks the orbit's touch mode.
Showroom BuildShowroom(const ShowroomData& data, const BusEntry& bus, bool touchInput);

}  // namespace content
