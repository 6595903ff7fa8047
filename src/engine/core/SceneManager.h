// Scenes by name. A scene is a builder function that creates its objects; loading one
// destroys every object not kept with DontDestroyOnLoad and runs the builder.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A background scene load. Progress is the share of the scene's preparation and build-ahead
// steps and background tasks done, times 0.9 (a scene without steps reads 0.9 at the first poll); it holds at 0.9 while
// allowSceneActivation is false. Once allowed, the scene switches at the end of a later frame,
// progress becomes 1 and isDone true.
struct AsyncOperation {
    std::string sceneName;
    float progress = 0;
    bool isDone = false;
    bool allowSceneActivation = true;
};

// A scene whose load is split into steps. During a background load one `prepare` step runs at
// the end of each frame while the previous scene plays on (reading files, making meshes and
// templates: nothing that creates scene objects), and the `background` tasks run in order on a
// worker thread (pure computation touching nothing the frame uses, such as synthesising
// sounds). Then one `buildAhead` step per frame creates a part of the new scene's objects:
// they are held dormant (not woken, enabled, updated or drawn) while the old scene plays on,
// and the switch keeps them. `build` creates the rest in the frame the scene switches, and
// every held object wakes with them, in the order all were made, as one build would have
// woken them. An immediate load runs everything at once on the calling thread.
struct StagedScene {
    std::vector<std::function<void()>> prepare;
    std::vector<std::function<void()>> background;
    std::vector<std::function<void()>> buildAhead;
    std::function<void()> build;
};

class SceneManager {
public:
    using Builder = std::function<void()>;
    // Makes a fresh set of steps for each load (they share that load's prepared data).
    using StagedBuilder = std::function<StagedScene()>;
    static void Register(const std::string& name, Builder builder);
    static void RegisterStaged(const std::string& name, StagedBuilder builder);
    static bool Exists(const std::string& name);
    // Replaces the current scene at the end of this frame. Unknown names log an error.
    static void LoadScene(const std::string& name);
    // Starts a background load; null (and an error line) for an unknown name.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    static const std::string& ActiveSceneName();
};

}  // namespace engine
