/*
 * Forwards the static scene calls to the single current Runtime, which holds the registered
 * builders, the active scene's name and the pending load. Nothing is stored here, so a Runtime
 * must exist before a scene is registered, queried or loaded.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Runtime.h"

namespace engine {

void SceneManager::Register(const std::string& name, Builder builder) {
    Runtime::Current().RegisterScene(name, std::move(builder));
}
void SceneManager::RegisterStaged(const std::string& name, StagedBuilder builder) {
    Runtime::Current().RegisterStagedScene(name, std::move(builder));
}
bool SceneManager::Exists(const std::string& name) {
    return Runtime::Current().HasScene(name);
}
void SceneManager::LoadScene(const std::string& name) {
    Runtime::Current().RequestScene(name);
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    return Runtime::Current().RequestSceneAsync(name);
}
const std::string& SceneManager::ActiveSceneName() {
    return Runtime::Current().activeScene();
}

}  // namespace engine
