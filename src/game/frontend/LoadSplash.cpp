/*
 * Runs the splash as one sequence: it starts the menu scene's load with activation held back,
 * shows the progress each frame, and releases the scene after the full bar has been seen.
 */
#include "game/frontend/LoadSplash.h"

#include <cmath>
#include <cstdio>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFields.h"
#include "game/PrefManager.h"

namespace game {

// Rounds to the nearest whole percent: 0.066 gives 7 and prints as "07%".
std::string LoadSplash::PercentText(float progress) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d%%", static_cast<int>(std::lround(progress * 100.f)));
    return buf;
}

void LoadSplash::Fields(engine::UiFields& f) {
    f.Add("FillBar", "FillBar", FillBar);
    f.Add("progressText", "progressText", progressText);
}

void LoadSplash::Start() {
    PrefManager::SetIsSplash(1);
    StartSequence(LoadScene("Garage"));
}

void LoadSplash::ShowProgress(float progress) {
    if (progressText) progressText->SetText(PercentText(progress));
    if (FillBar) FillBar->SetFillAmount(progress);
}

engine::Sequence LoadSplash::LoadScene(std::string scene) {
    scene_ = std::move(scene);
    co_await engine::NextFrame();
    operation_ = engine::SceneManager::LoadSceneAsync(scene_);
    if (progressText) progressText->SetText("00%");
    if (!operation_) co_return;  // an unknown scene was logged; the splash stays
    // Holds the loaded scene back, so it cannot replace the splash before the full bar is shown.
    operation_->allowSceneActivation = false;
    for (;;) {
        if (operation_->isDone) co_return;
        // Once the full bar has been shown, it stays full until the menu takes over.
        ShowProgress(operation_->allowSceneActivation ? 1.f : operation_->progress);
        co_await engine::NextFrame();
        // 0.9 counts as ready while activation is held. After the release the loop only waits for
        // isDone, so the half-second pause is not repeated.
        if (operation_->progress < 0.9f || operation_->allowSceneActivation) continue;
        ShowProgress(1);
        if (progressText) progressText->SetText("100%");
        co_await engine::Wait(0.5);
        operation_->allowSceneActivation = true;
    }
}

}  // namespace game
