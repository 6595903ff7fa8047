// The runtime: owns the objects of the loaded scene, the timing, the timed sequences, the
// scenes, templates and engine systems, and runs the frame loop. One exists at a time and
// is reached by the static facades (Time, Random, SceneManager, GameObject::Find, ...).
#pragma once

#include <atomic>
#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/RuntimeSystem.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"

namespace engine {

class Runtime {
public:
    struct Settings {
        uint64_t seed = 0;
        float fixedDeltaTime = 0.02f;
        int maxFixedStepsPerFrame = 8;  // cap on catch-up after a long frame
        // A background load's worker is waited for once its steps are done, instead of polled:
        // runs on a simulated clock (headless, tests) then see the same frames on any machine.
        bool waitForLoadWork = false;
    };

    explicit Runtime(Settings settings);
    Runtime() : Runtime(Settings{}) {}
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Current();
    static bool Exists() { return current_ != nullptr; }

    // One frame of `unscaledDelta` seconds.
    void Frame(float unscaledDelta);

    // Engine systems, driven by the frame loop in the order they were added.
    template <typename T, typename... Args>
    T* AddSystem(Args&&... args) {
        auto s = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = s.get();
        systems_.push_back(std::move(s));
        return raw;
    }
    template <typename T>
    T* GetSystem() const {
        for (const auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    // While a build batch is open, Awake/OnEnable of new components wait until it closes, so
    // a builder can fill in fields first. Batches nest.
    class BuildScope {
    public:
        BuildScope() { Runtime::Current().BeginBuild(); }
        ~BuildScope() { Runtime::Current().EndBuild(); }
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;
    };
    void BeginBuild() { ++buildDepth_; }
    void EndBuild();
    bool building() const { return buildDepth_ > 0; }

    TimeState& time() { return time_; }
    Random::Generator& random() { return random_; }
    Scheduler& scheduler() { return scheduler_; }
    std::map<std::string, Resources::Builder>& templates() { return templates_; }

    // Scenes.
    void RegisterScene(const std::string& name, SceneManager::Builder builder);
    void RegisterStagedScene(const std::string& name, SceneManager::StagedBuilder builder);
    bool HasScene(const std::string& name) const { return scenes_.count(name) > 0; }
    void RequestScene(const std::string& name);
    std::shared_ptr<AsyncOperation> RequestSceneAsync(const std::string& name);
    const std::string& activeScene() const { return activeScene_; }
    // Loads a scene right now (used at start-up, before the first frame).
    void LoadSceneNow(const std::string& name);

    // Objects.
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    size_t ObjectCount() const { return objects_.size(); }
    // Destroys marked objects and components now (normally done at the end of each frame).
    void FlushDestroyed();

private:
    friend class GameObject;
    friend class Component;

    GameObject* NewObject(const std::string& name);
    void QueueDestroy(GameObject* o);
    void QueueDestroy(Component* c);
    void DestroyNow(GameObject* o);
    void DestroyComponentNow(Component* c);
    void QueueActivation(Component* c) { activationQueue_.emplace_back(c); }
    // Awake (once) and OnEnable, honouring the build batch.
    void Activate(Component* c);
    void Deactivate(Component* c);
    void AddToUpdates(Component* c);
    void RemoveFromUpdates(Component* c);
    void RunPendingStarts();
    template <typename Hook>
    void RunPass(Hook hook);
    void CompactUpdates();
    void ProcessSceneRequests();
    // Replaces the scene; `prepared` holds the steps of a background load whose preparation ran.
    void SwitchScene(const std::string& name, StagedScene* prepared = nullptr);
    // Runs one build-ahead step, keeping what it makes dormant.
    void BuildAhead(const std::function<void()>& step);
    // Destroys what a replaced load's build-ahead steps made.
    void DropHeld();

    static inline Runtime* current_ = nullptr;

    Settings settings_;
    TimeState time_;
    double accumulator_ = 0;
    Random::Generator random_;
    Scheduler scheduler_;
    std::vector<std::unique_ptr<RuntimeSystem>> systems_;
    std::map<std::string, Resources::Builder> templates_;
    std::map<std::string, SceneManager::StagedBuilder> scenes_;
    std::string activeScene_;
    std::string pendingScene_;
    std::shared_ptr<AsyncOperation> pendingAsync_;
    StagedScene pendingSteps_;  // the background load's steps
    size_t pendingStepsDone_ = 0;
    size_t pendingBuildsDone_ = 0;
    // What the load's build-ahead steps made: the root objects the switch keeps, and the
    // components waiting to wake once the scene is switched.
    std::vector<Ref<GameObject>> heldRoots_;
    std::vector<Ref<Component>> heldActivation_;
    // The load's background tasks on their worker, and how many of them have finished.
    std::future<void> pendingWork_;
    size_t pendingBackgroundNext_ = 0;  // without threads: the next background task to run
    bool BackgroundDone() const;
    void RunBackgroundStep(bool all);
    std::shared_ptr<std::atomic<size_t>> pendingWorkDone_;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> updates_;  // live, started components; null where removed
    bool updatesDirty_ = false;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<Component>> activationQueue_;
    int buildDepth_ = 0;
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    bool shuttingDown_ = false;
};

}  // namespace engine
