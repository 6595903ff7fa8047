// Plays a text file of actions through the event system, as a player's touches and keys would
// (coachway --script FILE). One action per line, '#' starts a comment:
//   wait SECONDS | scene NAME | click NAME | hold NAME SECONDS | drag NAME DX DY SECONDS
//   key KEY SECONDS | type NAME TEXT | expect NAME TEXT | shot FILE
//   tap X Y | swipe X Y DX DY SECONDS   (window pixels, whatever lies there)
// Widgets are found by name or name-path ending ("GaragePanel/Next") on the enabled canvases.
// Times are the frames' times: simulated in headless runs, the wall clock in windowed ones.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class InputSystem;
}  // namespace engine

namespace app {

class ScriptPlayer {
public:
    struct Action {
        int line = 0;
        std::string verb;
        std::string name;  // widget, scene, key or file
        std::string text;  // type / expect
        double seconds = 0;
        engine::Vector2 delta{0, 0};  // drag, canvas units; swipe, window pixels
        engine::Vector2 at{0, 0};     // tap and swipe, window pixels

        // The action as a line of a script file, which plays it again.
        std::string ToLine() const;
    };
    // What the player needs of the running game.
    struct Hooks {
        engine::InputSystem* input = nullptr;
        std::function<std::string()> activeScene;
        // Writes the frame drawn last; null in headless runs.
        std::function<bool(const std::string&)> screenshot;
    };
    enum class State { Running, Done, Failed };

    // Parses the script; nullopt with `error` ("FILE:LINE: ...") when a line cannot be parsed
    // or the file cannot be read.
    static std::optional<ScriptPlayer> Load(const std::string& path, std::string* error);
    static std::optional<ScriptPlayer> Parse(const std::string& text, const std::string& origin,
                                             std::string* error);

    // Runs after each frame with its time; injects what the next frame sees.
    State Update(double dt, const Hooks& hooks);
    // Adds an action after the last one (a player that makes up its actions as it goes).
    void Append(Action action);
    // Every action is done.
    bool idle() const { return next_ >= actions_.size(); }
    // "FILE:LINE: what was seen instead", once failed.
    const std::string& failure() const { return failure_; }
    const std::vector<Action>& actions() const { return actions_; }
    // "FILE:LINE: ..." for the action under way when the run ends first; empty when none is.
    std::string Unfinished() const;

    // The first active widget named `path` on the enabled canvases; null when none.
    static engine::GameObject* FindWidget(const std::string& path);
    // Key names: A..Z, 0..9, Space, Return (Enter), Escape, Backspace, Tab, Delete, Up, Down,
    // Left, Right, LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt, F1..F12.
    static bool KnownKey(const std::string& name);

private:
    State Fail(const Action& a, const std::string& what);
    // One action's words read into `a` (its verb already there); why they do not make one, or "".
    static std::string ReadAction(const std::vector<std::string>& words, const std::string& line, Action& a);
    // Update's steps: the action under way moves on; nothing when it is finished, else what the
    // frame ends with (running or failed).
    std::optional<State> StepScene(const Action& a, const Hooks& hooks);
    std::optional<State> StepPress(const Action& a, const Hooks& hooks);
    std::optional<State> StepKey(const Action& a, const Hooks& hooks);
    std::optional<State> StepExpect(const Action& a);
    std::optional<State> StepShot(const Action& a, const Hooks& hooks);
    // Where a press on the action's widget lands; false, saying why, while it cannot.
    bool PressPointOf(const Action& a, std::string& why);
    void Done();  // the action under way is finished: the next one starts afresh
    std::string origin_;
    std::vector<Action> actions_;
    size_t next_ = 0;
    // The action under way: its elapsed time and step.
    double elapsed_ = 0;
    int phase_ = 0;
    engine::Vector2 pressAt_{0, 0}, scale_{1, 1};
    std::string failure_;
};

}  // namespace app
