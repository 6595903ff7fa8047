/*
 * Keeps template builders by name in the current runtime and runs them on demand.
 */
#include "engine/core/Resources.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

void Resources::Register(const std::string& name, Builder builder) {
    Runtime::Current().templates()[name] = std::move(builder);
}

bool Resources::Has(const std::string& name) {
    return Runtime::Current().templates().count(name) > 0;
}

GameObject* Resources::Load(const std::string& name) {
    auto& templates = Runtime::Current().templates();
    auto it = templates.find(name);
    if (it == templates.end()) {
        Log::Error("no template named \"" + name + "\"");
        return nullptr;
    }
    // Components made by the builder wake when the outermost batch closes, which may be the
    // caller's.
    Runtime::BuildScope batch;
    return it->second();
}

}  // namespace engine
