// A piece of the engine that the frame loop drives at fixed points (input, physics, audio,
// rendering, the preference store). Systems are owned by the runtime.
#pragma once

namespace engine {

class RuntimeSystem {
public:
    virtual ~RuntimeSystem() = default;
    // Before anything else in the frame (input polling).
    virtual void BeginFrame() {}
    // Once per fixed step, after every FixedUpdate (the physics step and its trigger events).
    virtual void FixedStep(float /*fixedDelta*/) {}
    // After LateUpdate.
    virtual void Render() {}
    // Last, after destruction and any scene switch.
    virtual void EndFrame() {}
    virtual void BeforeSceneUnload() {}
    virtual void AfterSceneLoad() {}
};

}  // namespace engine
