// A random player (coachway --monkey SECONDS): every time its last action is done it makes up
// another from what the screen offers, and plays it through the script player as touches and
// keys. Most actions press a widget that would take the touch now (buttons far more often
// than anything else, so dialogs get confirmed); the rest drag across a widget or anywhere,
// tap a random point, hold a key, press the back key (Escape) or wait a moment. Controls that
// close the game are left alone. The seed decides every choice, so one seed plays the same
// run again on the same build.
//
// After every frame it checks the money (WalletCheck) and that no error line was logged;
// the first broken rule ends the run as a failure naming it, the seed and the last actions.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ScriptPlayer.h"
#include "app/WalletCheck.h"

namespace app {

class Monkey {
public:
    struct Hooks {
        engine::InputSystem* input = nullptr;
        std::function<std::string()> activeScene;
        // Rewarded videos watched to the end so far (0 without an advertising service).
        std::function<int()> rewardedCompleted;
        // Checks the store's money after each frame; off where there is no store (unit tests).
        bool checkWallet = true;
    };
    enum class State { Running, Failed };

    Monkey(uint64_t seed, std::vector<WalletCheck::Bus> buses);
    ~Monkey();
    Monkey(const Monkey&) = delete;
    Monkey& operator=(const Monkey&) = delete;

    // Runs after each frame with its time: checks what the frame did, then goes on with the
    // current action or starts the next.
    State Update(double dt, const Hooks& hooks);
    // Ends the run as a failure for what the run itself saw (the game closed before its time).
    void Stop(const std::string& rule, const std::string& scene);
    // "monkey: RULE (seed S, action N, T s, in SCENE); the last actions: ...", once failed.
    const std::string& failure() const { return failure_; }
    // Every action taken so far as script lines, in order (the first kMaxLog).
    const std::vector<std::string>& log() const { return log_; }
    uint64_t actions() const { return actions_; }
    // The report's "monkey" entry.
    nlohmann::json Report() const;

    static constexpr std::size_t kMaxLog = 20000;

private:
    struct Candidate;
    ScriptPlayer::Action Choose();
    // Choose's outcomes: a press on a widget, an action anywhere, a pause.
    ScriptPlayer::Action PressOn(const Candidate& c, engine::Vector2 screen);
    ScriptPlayer::Action Anywhere(uint64_t pick, engine::Vector2 screen);
    ScriptPlayer::Action Pause();
    void StartNext(const std::string& scene);
    std::vector<Candidate> Candidates() const;
    uint64_t Weight(const Candidate& c) const;
    uint64_t Next();
    double Uniform(double lo, double hi);
    State Fail(const std::string& rule, const std::string& scene);

    uint64_t seed_, state_;
    ScriptPlayer player_;
    WalletCheck wallet_;
    std::size_t buses_;
    double clock_ = 0;
    uint64_t actions_ = 0, frames_ = 0;
    std::map<std::string, uint64_t> perScene_, perArea_, perKind_;
    std::map<std::string, uint64_t> pressed_;  // presses per widget path
    std::set<std::string> seen_;               // the widgets of the last choice
    std::vector<std::string> log_;
    std::deque<std::string> recent_;  // the last few actions, for a failure's message
    std::string failure_;
    struct ErrorWatch;
    std::unique_ptr<ErrorWatch> errors_;
};

}  // namespace app
