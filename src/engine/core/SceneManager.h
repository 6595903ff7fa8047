// Scenes by name. A scene is a builder function that creates its objects; loading one
// destroys every object not kept with DontDestroyOnLoad and runs the builder.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

// A background scene load. Progress climbs over a few frames to 0.9 and holds there while
// allowSceneActivation is false; once allowed, the scene switches at the end of a later
// frame, progress becomes 1 and isDone true.
struct AsyncOperation {
    std::string sceneName;
    float progress = 0;
    bool isDone = false;
    bool allowSceneActivation = true;
};

class SceneManager {
public:
    using Builder = std::function<void()>;
    static void Register(const std::string& name, Builder builder);
    static bool Exists(const std::string& name);
    // Replaces the current scene at the end of this frame. Unknown names log an error.
    static void LoadScene(const std::string& name);
    // Starts a background load; null (and an error line) for an unknown name.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    static const std::string& ActiveSceneName();
};

}  // namespace engine
