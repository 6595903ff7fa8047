/*
 * Holds no state: frame loop events become PlayerPrefs calls, a Save on unload or pause, a Pump
 * per frame.
 */
#include "engine/prefs/PrefsSystem.h"

#include "engine/prefs/PlayerPrefs.h"

namespace engine {

void PrefsSystem::BeforeSceneUnload() {
    PlayerPrefs::Save();
}

void PrefsSystem::EndFrame() {
    PlayerPrefs::Pump();
}

void PrefsSystem::OnPause() {
    PlayerPrefs::Save();
}

}  // namespace engine
