// The larger-text option of the gameplay settings: every label of the driving HUD drawn a
// size up, each from the size its layout gave it, so switching back and forth never drifts.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace game {

class HudTextSize : public engine::Component {
public:
    static constexpr float kLarge = 1.25f;

    // Takes every label under `root` with its size now as the normal one.
    void Collect(engine::GameObject* root);
    void SetLarge(bool large);
    bool large() const { return large_; }

private:
    struct Label {
        engine::Ref<engine::Text> text;
        int normal;
    };
    std::vector<Label> labels_;
    bool large_ = false;
};

}  // namespace game
