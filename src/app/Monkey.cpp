#include "app/Monkey.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <mutex>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiScreen.h"
#include "engine/ui/UiSystem.h"
#include "game/route/RouteStats.h"

namespace app {

namespace {
// How often each kind of action is picked: per button that would take a press, per other
// widget, and once each for the rest. Buttons outweigh the rest so that a dialog, once
// open, is confirmed or closed within a few actions.
constexpr uint64_t kButtonWeight = 48;
constexpr uint64_t kWidgetWeight = 12;
// A widget pressed often weighs less (half at 12 presses, a quarter at 36 and more), so the
// controls a run has hardly seen, a dialog's confirm among them, get their turn.
constexpr uint64_t kWornOut = 12;
// A widget that was not there for the last choice (a dialog that just opened, the buy button
// of the bus just shown) weighs this many times more: a player looks at what is new.
constexpr uint64_t kFreshBoost = 4;
constexpr uint64_t kPointTapWeight = 8;
constexpr uint64_t kSwipeWeight = 12;
constexpr uint64_t kKeyWeight = 8;
constexpr uint64_t kBackWeight = 4;
constexpr uint64_t kWaitWeight = 8;
// Widgets that close the game: a quit would end the run before its time.
constexpr const char* kLeavesTheGame[] = {"QuitBtn"};
// The keys the game reads (driving, horn, lights, cameras) and a few it does not.
constexpr const char* kKeys[] = {"W", "A", "S", "D", "Up", "Down", "Left",   "Right", "Space", "H",
                                 "C", "E", "F", "L", "Q",  "T",    "Return", "Tab",   "Delete"};
constexpr std::size_t kRecent = 12;

bool LeavesTheGame(const engine::GameObject* o) {
    return o && std::any_of(std::begin(kLeavesTheGame), std::end(kLeavesTheGame),
                            [&](const char* name) { return o->name() == name; });
}

// splitmix64: small, fast, and the same sequence on every platform.
uint64_t Mix(uint64_t& s) {
    uint64_t z = (s += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

}  // namespace

// Every error line logged while the monkey plays is counted; the lines still go where they
// went before.
struct Monkey::ErrorWatch {
    std::mutex mutex;
    std::string first;
    std::atomic<uint64_t> count{0};
    engine::Log::Sink previous;

    ErrorWatch() {
        previous = engine::Log::SetSink([this](engine::LogLevel level, const std::string& message) {
            if (level == engine::LogLevel::Error) {
                std::lock_guard lock(mutex);
                if (count++ == 0) first = message;
            }
            if (previous) {
                previous(level, message);
            } else {
                std::fprintf(stderr, "%s %s\n", level == engine::LogLevel::Error ? "[error]" : "[info] ",
                             message.c_str());
            }
        });
    }
    ~ErrorWatch() { engine::Log::SetSink(std::move(previous)); }
    std::string First() {
        std::lock_guard lock(mutex);
        return first;
    }
};

struct Monkey::Candidate {
    engine::GameObject* object;
    std::string path;  // from its canvas: "Menu/GaragePanel/Next"
    engine::Vector2 centre;
    float scale;
    bool button, slider;
};

Monkey::Monkey(uint64_t seed, std::vector<WalletCheck::Bus> buses)
    : seed_(seed),
      state_(seed),
      wallet_(buses),
      buses_(buses.size()),
      errors_(std::make_unique<ErrorWatch>()) {}

Monkey::~Monkey() = default;

uint64_t Monkey::Next() {
    return Mix(state_);
}

double Monkey::Uniform(double lo, double hi) {
    return lo + (hi - lo) * static_cast<double>(Next() >> 11) * 0x1.0p-53;
}

std::vector<Monkey::Candidate> Monkey::Candidates() const {
    std::vector<Candidate> out;
    auto* ui = engine::UiSystem::Current();
    if (!ui) return out;
    struct Visit {
        engine::Transform* t;
        std::string path;
    };
    for (engine::Canvas* canvas : engine::Canvas::Roots()) {
        std::vector<Visit> stack{{&canvas->transform(), canvas->gameObject().name()}};
        while (!stack.empty()) {
            Visit v = std::move(stack.back());
            stack.pop_back();
            engine::GameObject& o = v.t->gameObject();
            if (!o.activeInHierarchy() || o.IsDestroyPending()) continue;
            const auto& children = v.t->children();
            for (auto it = children.rbegin(); it != children.rend(); ++it)
                stack.push_back({*it, v.path + "/" + (*it)->gameObject().name()});
            if (!o.GetComponent<engine::PointerHandler>()) continue;
            if (auto* s = o.GetComponent<engine::Selectable>(); s && !s->IsInteractable()) continue;
            if (LeavesTheGame(&o)) continue;
            auto* rt = o.GetComponent<engine::RectTransform>();
            if (!rt || !rt->laidOut()) continue;
            const engine::UiRect r = rt->screenRect();
            if (r.width <= 0 || r.height <= 0) continue;
            const engine::Vector2 centre = r.center();
            // Only what a press there would reach: nothing covers it, and it is on screen.
            if (engine::EventSystem::HandlerObject(ui->Raycast(centre)) != &o) continue;
            out.push_back({&o, v.path, centre, rt->canvasScale(), o.GetComponent<engine::Button>() != nullptr,
                           o.GetComponent<engine::Slider>() != nullptr});
        }
    }
    return out;
}

uint64_t Monkey::Weight(const Candidate& c) const {
    const uint64_t base = c.button ? kButtonWeight : kWidgetWeight;
    const auto it = pressed_.find(c.path);
    const uint64_t presses = it == pressed_.end() ? 0 : std::min(it->second, 3 * kWornOut);
    const uint64_t fresh = seen_.count(c.path) ? 1 : kFreshBoost;
    return base * fresh * kWornOut / (kWornOut + presses);
}

// A widget by its weight, else one of the actions anywhere (a tap, a swipe, a key, Escape, a
// pause); every random draw in the same order, so a seed replays the run.
ScriptPlayer::Action Monkey::Choose() {
    const std::vector<Candidate> widgets = Candidates();
    uint64_t total = kPointTapWeight + kSwipeWeight + kKeyWeight + kBackWeight + kWaitWeight;
    std::vector<uint64_t> weights;
    for (const Candidate& c : widgets) total += weights.emplace_back(Weight(c));
    seen_.clear();
    for (const Candidate& c : widgets) seen_.insert(c.path);
    uint64_t pick = Next() % total;
    engine::UiSystem* ui = engine::UiSystem::Current();
    const engine::Vector2 screen = ui ? ui->screenSize() : engine::Vector2{1280, 720};
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        if (pick < weights[i]) return PressOn(widgets[i], screen);
        pick -= weights[i];
    }
    return Anywhere(pick, screen);
}

ScriptPlayer::Action Monkey::Pause() {
    ScriptPlayer::Action wait;
    wait.verb = "wait";
    wait.seconds = std::round(Uniform(0.1, 2.0) * 100) / 100;
    return wait;
}

ScriptPlayer::Action Monkey::PressOn(const Candidate& c, engine::Vector2 screen) {
    ScriptPlayer::Action a;
    ++pressed_[c.path];
    // By name when the name finds this widget; else at its centre.
    const bool named = ScriptPlayer::FindWidget(c.path) == c.object;
    const uint64_t how = Next() % 8;
    if (c.button || how < 4) {
        // Mostly a tap; now and then a press held down (a horn, a pedal).
        a.verb = how == 7 && !c.button ? "hold" : "click";
        if (a.verb == "hold") a.seconds = std::round(Uniform(0.1, 1.5) * 100) / 100;
    } else {
        a.verb = "drag";
        // Up to half a screen in canvas units, over up to a second.
        const double reach = (c.slider ? 0.5 : 0.3) * screen.x / std::max(c.scale, 0.01f);
        a.delta = {static_cast<float>(std::round(Uniform(-reach, reach))),
                   static_cast<float>(std::round(Uniform(-reach, reach) * (c.slider ? 0.1 : 1)))};
        a.seconds = std::round(Uniform(0.05, 1.0) * 100) / 100;
    }
    if (named) {
        a.name = c.path;
        return a;
    }
    // The same press, by its place.
    a.at = {std::floor(c.centre.x), std::floor(c.centre.y)};
    if (a.verb == "drag") {
        a.verb = "swipe";
        a.delta = a.delta * c.scale;
    } else {
        a.verb = "tap";
    }
    return a;
}

// `pick` falls in the weights of: a tap anywhere, a swipe, a key held, Escape, else a pause.
ScriptPlayer::Action Monkey::Anywhere(uint64_t pick, engine::Vector2 screen) {
    engine::UiSystem* ui = engine::UiSystem::Current();
    // A press anywhere may land on a control that closes the game: that one waits instead.
    auto closes = [ui](engine::Vector2 at) {
        return ui && LeavesTheGame(engine::EventSystem::HandlerObject(ui->Raycast(at)));
    };
    auto point = [&] {
        return engine::Vector2{static_cast<float>(std::floor(Uniform(0, screen.x))),
                               static_cast<float>(std::floor(Uniform(0, screen.y)))};
    };
    ScriptPlayer::Action a;
    if (pick < kPointTapWeight) {
        a.verb = "tap";
        a.at = point();
        return closes(a.at) ? Pause() : a;
    }
    pick -= kPointTapWeight;
    if (pick < kSwipeWeight) {
        a.verb = "swipe";
        a.at = point();
        const engine::Vector2 to = point();
        a.delta = {to.x - a.at.x, to.y - a.at.y};
        a.seconds = std::round(Uniform(0.05, 1.0) * 100) / 100;
        // A short swipe that starts and ends on one control is a click on it.
        return closes(a.at) || closes(to) ? Pause() : a;
    }
    pick -= kSwipeWeight;
    if (pick < kKeyWeight) {
        a.verb = "key";
        a.name = kKeys[Next() % std::size(kKeys)];
        a.seconds = std::round(Uniform(0.02, 1.0) * 100) / 100;
        // Return presses the focused control.
        const engine::EventSystem* events = engine::EventSystem::Current();
        return a.name == "Return" && events && LeavesTheGame(events->selected()) ? Pause() : a;
    }
    pick -= kKeyWeight;
    if (pick < kBackWeight) {
        a.verb = "key";
        a.name = "Escape";
        a.seconds = 0.05;
        return a;
    }
    return Pause();
}

void Monkey::StartNext(const std::string& scene) {
    ScriptPlayer::Action a = Choose();
    a.line = static_cast<int>(std::min<uint64_t>(actions_ + 1, INT32_MAX));
    const std::string line = a.ToLine();
    ++actions_;
    ++perScene_[scene.empty() ? "(none)" : scene];
    ++perKind_[a.verb == "key" && a.name == "Escape" ? "back" : a.verb];
    if (!a.name.empty() && a.verb != "key") {
        // The screen it was on: the canvas and the panel under it.
        const std::size_t first = a.name.find('/');
        const std::size_t second = first == std::string::npos ? first : a.name.find('/', first + 1);
        ++perArea_[a.name.substr(0, second)];
    }
    if (log_.size() < kMaxLog) log_.push_back(line);
    recent_.push_back(line);
    if (recent_.size() > kRecent) recent_.pop_front();
    player_.Append(std::move(a));
}

void Monkey::Stop(const std::string& rule, const std::string& scene) {
    if (failure_.empty()) Fail(rule, scene);
}

Monkey::State Monkey::Fail(const std::string& rule, const std::string& scene) {
    char when[64];
    std::snprintf(when, sizeof when, "%.2f", clock_);
    failure_ = "monkey: " + rule + " (seed " + std::to_string(seed_) + ", after action " +
               std::to_string(actions_) + " at " + when + " s, in " + scene + "); the last actions:";
    for (const std::string& line : recent_) failure_ += "\n  " + line;
    return State::Failed;
}

Monkey::State Monkey::Update(double dt, const Hooks& hooks) {
    if (!failure_.empty()) return State::Failed;
    clock_ += dt;
    ++frames_;
    const std::string scene = hooks.activeScene ? hooks.activeScene() : "";
    // What the last frame did.
    if (errors_->count.load() > 0) return Fail("an error line was logged: " + errors_->First(), scene);
    if (hooks.checkWallet) {
        WalletCheck::Events events;
        events.rewardedCompleted = hooks.rewardedCompleted ? hooks.rewardedCompleted() : 0;
        events.routeCompleted = game::RouteStats::Current().routeCompleted;
        events.routeCash = game::RouteStats::Current().routeCash;
        if (const auto broken = wallet_.Check(WalletCheck::ReadStore(buses_), events, clock_))
            return Fail(*broken, scene);
    }
    ScriptPlayer::Hooks play;
    play.input = hooks.input;
    play.activeScene = hooks.activeScene;
    // The next action is chosen on what the screen shows now and starts at once, when a
    // script's next line would: in the same frame as the last one ends, or after a key in
    // the next. So the actions logged play the same run again as a script.
    if (player_.idle()) StartNext(scene);
    const ScriptPlayer::State state = player_.Update(dt, play);
    if (state == ScriptPlayer::State::Failed)
        return Fail("an action could not be played: " + player_.failure(), scene);
    if (state == ScriptPlayer::State::Done) {
        StartNext(scene);
        if (player_.Update(0, play) == ScriptPlayer::State::Failed)
            return Fail("an action could not be played: " + player_.failure(), scene);
    }
    return State::Running;
}

nlohmann::json Monkey::Report() const {
    return {{"seed", seed_},
            {"seconds", clock_},
            {"frames", frames_},
            {"actions", actions_},
            {"actionsPerScene", perScene_},
            {"actionsPerScreen", perArea_},
            {"actionsPerKind", perKind_},
            {"purchases", wallet_.purchases()},
            {"upgrades", wallet_.upgrades()},
            {"unlocks", wallet_.unlocks()},
            {"routesPaid", wallet_.routesPaid()},
            {"rewardsGranted", wallet_.rewardsGranted()},
            {"invariantChecks", wallet_.checks() + frames_},
            // The actions as a script: --script plays the same presses again.
            {"script", log_},
            {"failure", failure_.empty() ? nlohmann::json() : nlohmann::json(failure_)}};
}

}  // namespace app
