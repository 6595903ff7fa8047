// A behaviour attached to a game object. The runtime calls the lifecycle hooks in this
// order: Awake (once, on first activation), OnEnable, Start (once, before the first
// FixedUpdate or Update), then each frame FixedUpdate / Update / LateUpdate while the
// component is enabled and its object active in the hierarchy; OnDisable when either stops
// being true; OnDestroy once, at the end of the frame in which it was destroyed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace engine {

class GameObject;
class Transform;
class Collider;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& t) const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    // Marked by Destroy, gone at the end of the frame; lookups skip it already.
    bool destroyPending() const { return destroyPending_; }
    bool isActiveAndEnabled() const;

    // Starts a timed sequence owned by this component; it runs at once up to its first wait.
    // It stops when this component's object is deactivated or destroyed.
    SequenceHandle StartSequence(Sequence sequence);
    void StopSequence(SequenceHandle handle);
    void StopAllSequences();
    // Calls fn after `seconds` of scaled time, under the same rules as a sequence.
    SequenceHandle Invoke(std::function<void()> fn, float seconds);

    // Component lookups on the owning object.
    template <typename T>
    T* GetComponent() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Trigger hooks: `other` is the collider on the other object. The defaults only note that
    // this component has no such hook, so the physics world stops calling it (a crowded stand
    // sends thousands of stays a step): an override never calls them.
    enum TriggerHook : uint8_t { kTriggerEnter = 1, kTriggerStay = 2, kTriggerExit = 4 };
    virtual void OnTriggerEnter(Collider& /*other*/) { missingTriggerHooks_ |= kTriggerEnter; }
    virtual void OnTriggerStay(Collider& /*other*/) { missingTriggerHooks_ |= kTriggerStay; }
    virtual void OnTriggerExit(Collider& /*other*/) { missingTriggerHooks_ |= kTriggerExit; }
    // The TriggerHook bits of the hooks seen to be the defaults.
    uint8_t missingTriggerHooks() const { return missingTriggerHooks_; }
    // Whether the trigger hooks above care about a trigger moving with a body meeting a static
    // solid collider (this component on either of the two). When no component of either object
    // says so, the physics world never pairs the two, so a crowd of moving triggers does not
    // test itself against the ground. Asked when the component joins its object: the answer
    // must not change afterwards.
    virtual bool HearsStaticTriggerPairs() const { return false; }

private:
    friend class GameObject;
    friend class Runtime;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  // OnEnable delivered and OnDisable not yet
    bool destroyPending_ = false;
    uint8_t missingTriggerHooks_ = 0;
    int updateSlot_ = -1;  // position in the runtime's update list, -1 when absent
    std::vector<SequenceHandle> sequences_;
};

}  // namespace engine

// Component lookups are defined with GameObject.
#include "engine/core/GameObject.h"
