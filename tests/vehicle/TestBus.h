// A 12-tonne test bus on the flat test ground: body box, four wheels (front steer, rear drive
// and handbrake) and the four corner colliders "FL", "FR", "BL", "BR".
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "support/FlatGround.h"
#include "vehicle/VehicleController.h"

namespace vehicle_test {

// Callers create the FlatGround first and then call this. At yaw 0 the bus faces +z, with +x on
// its right.
inline vehicle::VehicleController* MakeBus(const engine::Vector3& at = {0, 0.1f, 0}, float yawDeg = 0) {
    using engine::GameObject;
    // Lives until the function returns, so the wheels added after the controller component still
    // belong to the same build.
    engine::Runtime::BuildScope batch;
    GameObject* bus = GameObject::Create("Bus");
    bus->SetTag("Player");
    bus->transform().SetPositionAndRotation(at, engine::Euler(0, yawDeg, 0));
    bus->AddComponent<engine::RigidBody>();
    GameObject* shell = GameObject::Create("Body", &bus->transform());
    shell->SetTag("Player");
    auto* box = shell->AddComponent<engine::BoxCollider>();
    box->SetSize({2.5f, 2.6f, 11.5f});
    box->SetCenter({0, 1.9f, 0.5f});
    auto* v = bus->AddComponent<vehicle::VehicleController>();
    // This order fixes the wheel indices the tests use: 0 and 1 are front, 2 and 3 rear, and the
    // odd ones are on the right.
    const char* names[] = {"FL", "FR", "BL", "BR"};
    const float xs[] = {-1.05f, 1.05f, -1.05f, 1.05f};
    const float zs[] = {3.6f, 3.6f, -2.6f, -2.6f};
    for (int i = 0; i < 4; ++i) {
        vehicle::WheelSetup w;
        w.name = names[i];
        w.position = {xs[i], 0.5f, zs[i]};
        w.radius = 0.5f;
        w.steer = i < 2;
        w.drive = i >= 2;
        w.handbrake = i >= 2;
        GameObject* wheel = GameObject::Create(std::string("Wheel") + names[i], &bus->transform());
        wheel->transform().SetLocalPosition(w.position);
        // The model is a child of the wheel object, so it can be swapped while the wheel object
        // stays in place.
        GameObject* model = GameObject::Create("Model", &wheel->transform());
        w.wheel = wheel;
        w.model = model;
        v->wheels.push_back(w);
        GameObject* corner = GameObject::Create(names[i], &bus->transform());
        // Corners sit a little outside the wheels: for FL, x is -1.05 * 1.1 = -1.155 and z is 3.6
        // * 1.25 = 4.5.
        corner->transform().SetLocalPosition({xs[i] * 1.1f, 0.6f, zs[i] * 1.25f});
        corner->AddComponent<engine::BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});
    }
    return v;
}

inline float Heading(const vehicle::VehicleController& v) {
    return v.transform().eulerAngles().y;
}

}  // namespace vehicle_test
