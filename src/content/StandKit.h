// The bus shelter of a stand: posts, a roof, glass at the back and sides, a bench, a light
// that comes on after dark, and a sign on a pole facing the oncoming bus with the stand's
// name painted on it.
#pragma once

#include <memory>
#include <string>

#include "content/RouteBuilder.h"
#include "content/SceneKit.h"
#include "engine/core/Component.h"
#include "engine/render/Texture.h"

namespace content {

// The name on a stand's sign: the origin town's name at the first stand, the destination's at
// the final one, and the stop's number along the way.
std::string StandName(const RouteData& route, size_t index);

// The name a stand's sign carries, for whoever reads the scene.
class StandSign : public engine::Component {
public:
    std::string text;
};

// Builds the shelter under `stand` (the zone's centre, facing along the road), its front
// `kerb` metres to the right, where the road's edge is.
GameObject* BuildShelter(Transform* stand, float kerb, const std::string& name, const TimeOfDay& tod);

// The stand's name in white capitals on the sign's blue, `height` pixels tall.
std::shared_ptr<engine::Texture> SignTexture(const std::string& text, int height = 64);

}  // namespace content
