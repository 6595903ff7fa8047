// The splash scene's loader: marks the splash as seen, then loads the menu scene in the
// background behind a progress bar and a percentage, holds the full bar for half a second once
// the load is ready, and lets the menu take over.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/SceneManager.h"

namespace engine {
class Image;
class Text;
class UiFields;
}  // namespace engine

namespace game {

class LoadSplash : public engine::Component {
public:
    engine::Image* FillBar = nullptr;
    engine::Text* progressText = nullptr;

    // The bar and the percentage of splash.json.
    void Fields(engine::UiFields& f);
    void Start() override;
    // The splash load sequence, advanced once per frame.
    engine::Sequence LoadScene(std::string scene);

    // "00%", "07%", "42%", "100%": whole percent with at least two digits.
    static std::string PercentText(float progress);

private:
    void ShowProgress(float progress);
    std::string scene_;
    std::shared_ptr<engine::AsyncOperation> operation_;
};

}  // namespace game
