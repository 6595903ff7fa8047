// Named templates: builder functions that make a fresh object tree (a bus, a passenger, the
// audio manager). Instantiating a template runs its builder inside a build batch, so every
// field is filled in before the components' Awake runs.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

class Resources {
public:
    using Builder = std::function<GameObject*()>;
    static void Register(const std::string& name, Builder builder);
    static bool Has(const std::string& name);
    // Builds the template as a root object at the origin; null when unknown.
    static GameObject* Load(const std::string& name);
};

}  // namespace engine
