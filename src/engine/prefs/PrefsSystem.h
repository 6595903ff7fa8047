// Ties the preference store to the frame loop: every change is committed before a scene is
// unloaded, so a scene change never leaves values only in memory.
#pragma once

#include "engine/core/RuntimeSystem.h"

namespace engine {

class PrefsSystem : public RuntimeSystem {
public:
    void BeforeSceneUnload() override;
    // A store without a writer thread commits between frames.
    void EndFrame() override;
    // The app calls this when the game is paused or loses focus.
    void OnPause();
};

}  // namespace engine
