// Small builders shared by the scene and template builders: an object with a mesh and a
// material, with or without a collider, and the game's shared materials.
#pragma once

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace content {

// The engine types every builder speaks in, named once for all of them.
using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector3;

enum class Solid { None, Box, Trigger };

// A child object at a local position with a mesh and a shared material.
engine::GameObject* AddMesh(engine::Transform* parent, const std::string& name,
                            std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> material,
                            const engine::Vector3& localPos, const engine::Vector3& eulerDeg = {0, 0, 0});
// A box-shaped child, optionally with a box collider of the same size.
engine::GameObject* AddBox(engine::Transform* parent, const std::string& name, const engine::Vector3& size,
                           std::shared_ptr<engine::Material> material, const engine::Vector3& localPos,
                           Solid solid = Solid::None, const engine::Vector3& eulerDeg = {0, 0, 0});
// An empty child used as a point (position and rotation).
engine::Transform* AddPoint(engine::Transform* parent, const std::string& name,
                            const engine::Vector3& localPos, const engine::Vector3& eulerDeg = {0, 0, 0});

// Shared materials by name, made on first use (one per colour, so draws batch).
std::shared_ptr<engine::Material> SharedMaterial(const std::string& name, engine::Color color,
                                                 engine::Shading shading = engine::Shading::Lit,
                                                 bool transparent = false);

}  // namespace content
