// The first-drive guide's steps, in the order a new driver meets them, and what ends each:
// pull away, steer, follow the arrow and the minimap to the stand, indicate, stop with all
// four wheels in the zone, wait while the door opens and the passengers board, drive on.
// Fed what the player and the stand cycle did this frame; a step waits until it is done. The
// route never waits for the guide: when the bus nears the stand before the driver has steered,
// or the door opens before they indicated, the guide follows it there. Plain class: no scene,
// no store.
#pragma once

#include <string>

namespace game {

enum class InputKind { Touch, Keyboard, Gamepad };

class GuideSteps {
public:
    enum class Step { PullAway, Steer, FollowArrow, Indicate, StopInZone, Boarding, DriveOn, Done };
    static constexpr int kSteps = static_cast<int>(Step::Done);

    // What happened this frame.
    struct Seen {
        float dt = 0;
        float speedKmh = 0;        // forward speed
        float steer = 0;           // the steering input, -1..1
        float standDistance = -1;  // metres to the active stand's zone; negative: none
        bool indicating = false;   // either indicator on
        bool doorOpen = false;     // the bus is stopped at the stand with its door open
    };

    explicit GuideSteps(bool show) : step_(show ? Step::PullAway : Step::Done), shown_(show) {}

    void Update(const Seen& seen);
    // The Skip control: the guide ends here.
    void Skip();

    Step step() const { return step_; }
    bool shown() const { return shown_; }
    bool active() const { return step_ != Step::Done; }
    bool skipped() const { return skipped_; }
    // Steps done by the player so far (a step the stand cycle moved past does not count).
    int completed() const { return completed_; }
    // The guide has ended (finished or skipped) and is not to be shown again.
    bool finished() const { return shown_ && step_ == Step::Done; }

    // The card of a step for the input in use.
    struct Card {
        std::string title, text;
    };
    static Card CardFor(Step step, InputKind input, int steeringOption);

    // How close to the stand counts as arrived, and how long a steer must last.
    static constexpr float kNearStand = 70.f;
    static constexpr float kSteerSeconds = 0.4f;
    static constexpr float kMovingKmh = 3.f;

private:
    void Advance(bool done);

    Step step_;
    bool shown_;
    bool skipped_ = false;
    int completed_ = 0;
    float steered_ = 0;
    bool sawDoorOpen_ = false;
};

}  // namespace game
