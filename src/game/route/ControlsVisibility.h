// The on-screen driving controls are hidden for several reasons at once: a stop (door open
// until the drive-off), the pause overlay and the level's end. Each owner hides and shows only
// for its own reason and the controls are shown while none holds, so closing the pause gives
// back only what the stand cycle had shown, and a drive-off behind the pause waits for it.
#pragma once

#include <cstdint>

namespace game {

class UIManager;

class ControlsVisibility {
public:
    enum class Reason : std::uint8_t { Stop = 1, Pause = 2, LevelEnded = 4 };

    explicit ControlsVisibility(UIManager* ui = nullptr) : ui_(ui) {}

    void Hide(Reason why);
    void Show(Reason why);
    bool Shown() const { return hiders_ == 0; }

private:
    static std::uint8_t Bit(Reason why) { return static_cast<std::uint8_t>(why); }
    void Apply() const;

    UIManager* ui_;
    std::uint8_t hiders_ = 0;
};

}  // namespace game
