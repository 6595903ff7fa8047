// A small notice at the foot of the screen while the preference store cannot write its file
// ("Progress can't be saved: disk full"), hidden again once a write succeeds. It never takes
// a touch and never stops the game. A canvas of its own, kept across scene loads.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/RuntimeSystem.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace app {

class SaveNotice : public engine::RuntimeSystem {
public:
    void EndFrame() override;
    // What the notice says now; empty while it is hidden.
    std::string shownText() const;

private:
    bool Ensure();
    engine::Ref<engine::GameObject> root_;
    engine::Ref<engine::Text> text_;
    std::string shown_;
};

}  // namespace app
