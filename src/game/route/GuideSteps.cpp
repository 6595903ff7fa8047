/*
 * Runs the first-drive guide as a state machine that moves forward and never back. Update takes
 * one Seen, jumps ahead if the door or the distance to the stand has overtaken the current step,
 * then tests that step's own condition and hands the result to Advance. One call completes at most
 * one step, because the switch picks its case before Advance changes step_. CardFor does not touch
 * this state; it turns a step and an input kind into text.
 */
#include "game/route/GuideSteps.h"

#include <cmath>

namespace game {

// Relies on the order of the Step enum, where adding one gives the next step. completed_ grows
// here alone, so steps passed by a jump or by Skip add nothing to it.
void GuideSteps::Advance(bool done) {
    if (!done || step_ == Step::Done) return;
    ++completed_;
    step_ = static_cast<Step>(static_cast<int>(step_) + 1);
}

void GuideSteps::Skip() {
    // A Skip after the end leaves skipped_ as it was, so a guide that ran to its end is not
    // reported as skipped.
    if (step_ == Step::Done) return;
    skipped_ = true;
    step_ = Step::Done;
}

void GuideSteps::Update(const Seen& seen) {
    if (step_ == Step::Done) return;
    // The stand cycle does not wait: an open door means the driver has stopped in the zone,
    // whatever card was up.
    if (seen.doorOpen && static_cast<int>(step_) < static_cast<int>(Step::StopInZone))
        step_ = Step::StopInZone;
    // Nor does the road: a driver already nearing the stand needs the cards for stopping there.
    const bool nearStand = seen.standDistance >= 0 && seen.standDistance < kNearStand;
    // At 50 m while still on PullAway, the step becomes FollowArrow, whose own test then passes in
    // the same call: Indicate is up next and completed_ is 1. Exactly 70 m is not yet near.
    if (nearStand && static_cast<int>(step_) < static_cast<int>(Step::FollowArrow)) step_ = Step::FollowArrow;
    const bool moving = seen.speedKmh > kMovingKmh;
    switch (step_) {
        case Step::PullAway:
            Advance(moving);
            break;
        case Step::Steer:
            // Steering time adds up across pauses: two turns of 0.25 s make 0.5 s, enough for the
            // 0.4 s needed. Input of 0.3 or less to either side adds nothing.
            if (std::abs(seen.steer) > 0.3f) steered_ += seen.dt;
            Advance(steered_ >= kSteerSeconds);
            break;
        case Step::FollowArrow:
            Advance(nearStand);
            break;
        case Step::Indicate:
            Advance(seen.indicating);
            break;
        case Step::StopInZone:
            Advance(seen.doorOpen);
            // Remembered already here, so Boarding can end even if the door is shut again by the
            // next call.
            if (seen.doorOpen) sawDoorOpen_ = true;
            break;
        case Step::Boarding:
            if (seen.doorOpen) sawDoorOpen_ = true;
            // The door has closed behind the last passenger and the controls are back.
            Advance(sawDoorOpen_ && !seen.doorOpen);
            break;
        case Step::DriveOn:
            Advance(moving);
            break;
        case Step::Done:
            break;
    }
}

GuideSteps::Card GuideSteps::CardFor(Step step, InputKind input, int steeringOption) {
    const bool touch = input == InputKind::Touch;
    const bool pad = input == InputKind::Gamepad;
    switch (step) {
        case Step::PullAway:
            return {"PULL AWAY", touch ? "The bus is in D. Hold GAS to pull away."
                                 : pad ? "The bus is in D. Squeeze RT to pull away."
                                       : "The bus is in D. Hold W to pull away."};
        case Step::Steer: {
            if (pad) return {"STEER", "Steer with the left stick."};
            if (!touch) return {"STEER", "Steer with A and D."};
            // Reached for touch input alone; option 1 and unknown values get the arrows text.
            switch (steeringOption) {
                case 0:
                    return {"STEER", "Turn the wheel at the bottom left to steer."};
                case 2:
                    return {"STEER", "Tilt the device to steer."};
                case 3:
                    return {"STEER", "Push the stick left or right to steer."};
                default:
                    return {"STEER", "Steer with the arrows at the bottom left."};
            }
        }
        case Step::FollowArrow:
            return {"FIND THE STAND", "Follow the blue arrows on the road and the minimap to the stand."};
        case Step::Indicate:
            return {"INDICATE", touch ? "Nearly there: tap the right indicator."
                                : pad ? "Nearly there: press RB to indicate right."
                                      : "Nearly there: press E to indicate right."};
        case Step::StopInZone:
            return {"STOP IN THE ZONE",
                    touch ? "Stop with all four wheels inside the yellow zone. BRAKE gently."
                    : pad ? "Stop with all four wheels inside the yellow zone. LT brakes gently."
                          : "Stop with all four wheels inside the yellow zone. S brakes gently."};
        case Step::Boarding:
            return {"PASSENGERS BOARDING", "The door opens by itself. Wait while passengers get off and on."};
        case Step::DriveOn:
            return {"DRIVE ON", touch ? "The door is shut. Hold GAS to drive to the next stand."
                                : pad ? "The door is shut. Squeeze RT to drive to the next stand."
                                      : "The door is shut. Hold W to drive to the next stand."};
        case Step::Done:
            break;
    }
    // Done has no card, so title and text are empty.
    return {};
}

}  // namespace game
