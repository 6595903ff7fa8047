// The keyboard's driving keys the player can move: gas, brake, steer left and right. The
// arrow keys and Space always drive as well, so a remapped keyboard never loses its way to
// brake. Keys are kept by name ("W"), so a stored binding reads the same in every build.
#pragma once

#include <optional>
#include <string>

#include "engine/input/KeyCode.h"

namespace vehicle {

struct KeyBindings {
    enum class Action { Gas, Brake, Left, Right };
    static constexpr int kActionCount = 4;

    engine::KeyCode gas = engine::KeyCode::W;
    engine::KeyCode brake = engine::KeyCode::S;
    engine::KeyCode left = engine::KeyCode::A;
    engine::KeyCode right = engine::KeyCode::D;

    engine::KeyCode Key(Action a) const;
    // Binds `key` to `a`; an action that had it takes the key `a` gave up, so no key ever
    // does two things. False for a key the driving keys cannot take (see Bindable).
    bool Bind(Action a, engine::KeyCode key);
    // Letters and digits only: the arrows, Space and the keys with jobs of their own (C the
    // camera, H the horn, Q and E the indicators, Escape the pause) stay as they are.
    static bool Bindable(engine::KeyCode key);

    // "W,S,A,D": gas, brake, left, right by name.
    std::string Text() const;
    // The bindings of a stored text; the defaults for anything that is not four distinct
    // bindable key names.
    static KeyBindings FromText(const std::string& text);
};

// "A".."Z", "0".."9"; empty for a key without a driving-key name.
std::string KeyName(engine::KeyCode key);
std::optional<engine::KeyCode> KeyNamed(const std::string& name);

}  // namespace vehicle
