/*
 * Reads the bus and the input device on each update while the guide is active, feeds the bus
 * readings to GuideSteps, which decides the step, and shows the matching card. Skip only tells the
 * steps; storing, showing and recording follow in the next Update. The show flag must be set
 * before Awake, which builds the steps from it.
 */
#include "game/route/FirstDriveGuide.h"
#include "engine/ui/UiFields.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "game/PrefManager.h"
#include "game/route/CharacterSpawner.h"
#include "game/route/GameManager.h"
#include "game/route/ParkZone.h"
#include "game/route/RouteStats.h"
#include "vehicle/PlayerVehicles.h"
#include "vehicle/VehicleController.h"

namespace game {

void FirstDriveGuide::Awake() {
    steps_ = GuideSteps(show);
    RouteStats::Current().guideShown = show;
    Record();
}

void FirstDriveGuide::Skip() {
    steps_.Skip();
}

void FirstDriveGuide::Sense() {
    // The words follow whatever the player used last.
    using engine::Input;
    // Later checks win, so a gamepad in use beats a key or a touch in the same frame.
    if (Input::touchCount() > 0) input = InputKind::Touch;
    if (Input::anyKeyDown()) input = InputKind::Keyboard;
    // The 0.3 threshold keeps a slightly off-centre stick or trigger from changing the words.
    for (auto axis :
         {engine::GamepadAxis::LeftX, engine::GamepadAxis::TriggerLeft, engine::GamepadAxis::TriggerRight})
        if (std::abs(Input::GetGamepadAxis(axis)) > 0.3f) input = InputKind::Gamepad;
    for (int b = 0; b < static_cast<int>(engine::GamepadButton::Count); ++b)
        if (Input::GetGamepadButtonDown(static_cast<engine::GamepadButton>(b))) input = InputKind::Gamepad;
}

void FirstDriveGuide::Update() {
    if (steps_.active()) {
        Sense();
        GuideSteps::Seen seen;
        seen.dt = engine::Time::deltaTime();
        // With no active bus only the elapsed time is filled in, and the other readings keep their
        // defaults.
        if (vehicle::VehicleController* bus = vehicle::PlayerVehicles::Active()) {
            seen.speedKmh = bus->speedKmh();
            seen.steer = bus->input().steer;
            seen.indicating = bus->indicators().state() != vehicle::IndicatorState::Off;
            const GameManager* gm = GameManager::Instance.Get();
            const CharacterSpawner* stand = gm ? gm->ActiveStand() : nullptr;
            if (stand) {
                seen.doorOpen = stand->busParked();
                if (stand->parkZone) {
                    engine::Vector3 d = stand->parkZone->transform().position() - bus->transform().position();
                    // Height is dropped, so the distance is along the ground: 3 m across and 4 m
                    // ahead give 5.
                    d.y = 0;
                    seen.standDistance = std::sqrt(d.x * d.x + d.z * d.z);
                }
            }
        }
        steps_.Update(seen);
    }
    // The stored_ flag limits this to one preference write per guide instead of one each frame.
    if (steps_.finished() && !stored_) {
        stored_ = true;
        PrefManager::SetFirstDriveGuideDone(true);
    }
    ShowCard();
    Record();
}

void FirstDriveGuide::ShowCard() {
    const GuideSteps::Step step = steps_.step();
    bool gaveWay = false;
    for (const engine::GameObject* panel : giveWayTo)
        gaveWay = gaveWay || (panel && panel->activeInHierarchy());
    // Giving way hides the card only; Update goes on feeding the steps behind the panel.
    if (card) card->SetActive(steps_.active() && !gaveWay);
    // Texts are rewritten only when the step or the device changes. shownStep_ starts as Done, so
    // the first active step differs from it and gets written.
    if (!steps_.active() || (step == shownStep_ && input == shownInput_)) return;
    shownStep_ = step;
    shownInput_ = input;
    const GuideSteps::Card c = GuideSteps::CardFor(step, input, steeringOption);
    if (titleText) titleText->SetText(c.title);
    if (bodyText) bodyText->SetText(c.text);
    if (stepText)
        stepText->SetText("STEP " + std::to_string(static_cast<int>(step) + 1) + " OF " +
                          std::to_string(GuideSteps::kSteps));
}

void FirstDriveGuide::Record() {
    RouteStats& stats = RouteStats::Current();
    stats.guideSteps = steps_.completed();
    stats.guideSkipped = steps_.skipped();
}

void FirstDriveGuide::Fields(engine::UiFields& f) {
    f.Add("card", "GuideCard", card);
    f.Add("titleText", "GuideTitle", titleText);
    f.Add("bodyText", "GuideText", bodyText);
    f.Add("stepText", "GuideStep", stepText);
}

}  // namespace game
