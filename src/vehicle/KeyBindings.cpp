/*
 * Turns key codes into one-character names and back, and guards changes to the four driving keys.
 * Bind and FromText both admit a key only through Bindable, but treat duplicates differently: Bind
 * swaps the two actions' keys, while FromText gives up the whole text for the defaults. Text
 * writes the keys in the order FromText reads them.
 */
#include "vehicle/KeyBindings.h"

#include <array>
#include <sstream>

namespace vehicle {

using engine::KeyCode;

namespace {
// This test and the arithmetic in KeyName and KeyNamed need the codes A to Z to be consecutive, as
// Digit needs Alpha0 to Alpha9.
bool Letter(KeyCode k) {
    return static_cast<int>(k) >= static_cast<int>(KeyCode::A) && static_cast<int>(k) <= static_cast<int>(KeyCode::Z);
}
bool Digit(KeyCode k) {
    return static_cast<int>(k) >= static_cast<int>(KeyCode::Alpha0) &&
           static_cast<int>(k) <= static_cast<int>(KeyCode::Alpha9);
}
}  // namespace

std::string KeyName(KeyCode key) {
    if (Letter(key)) return std::string(1, static_cast<char>('A' + (static_cast<int>(key) - static_cast<int>(KeyCode::A))));
    if (Digit(key))
        return std::string(1, static_cast<char>('0' + (static_cast<int>(key) - static_cast<int>(KeyCode::Alpha0))));
    return "";
}

std::optional<KeyCode> KeyNamed(const std::string& name) {
    if (name.size() != 1) return std::nullopt;
    const char c = name[0];
    if (c >= 'A' && c <= 'Z') return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'A'));
    if (c >= '0' && c <= '9') return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (c - '0'));
    return std::nullopt;
}

bool KeyBindings::Bindable(KeyCode key) {
    if (!Letter(key) && !Digit(key)) return false;
    return key != KeyCode::C && key != KeyCode::H && key != KeyCode::Q && key != KeyCode::E;
}

KeyCode KeyBindings::Key(Action a) const {
    switch (a) {
        case Action::Gas:
            return gas;
        case Action::Brake:
            return brake;
        case Action::Left:
            return left;
        case Action::Right:
            return right;
    }
    return KeyCode::None;
}

bool KeyBindings::Bind(Action a, KeyCode key) {
    if (!Bindable(key)) return false;
    // Listed in the order of Action's enumerators, because the action's value is the index.
    KeyCode* slots[] = {&gas, &brake, &left, &right};
    KeyCode& mine = *slots[static_cast<int>(a)];
    // The swap must run before `mine` is overwritten, or the old key is lost. From the defaults,
    // binding gas to D gives right the W, then gas the D.
    for (KeyCode* other : slots)
        if (other != &mine && *other == key) *other = mine;
    mine = key;
    return true;
}

std::string KeyBindings::Text() const {
    return KeyName(gas) + "," + KeyName(brake) + "," + KeyName(left) + "," + KeyName(right);
}

KeyBindings KeyBindings::FromText(const std::string& text) {
    std::array<KeyCode, kActionCount> keys{};
    std::stringstream in(text);
    std::string part;
    int n = 0;
    while (std::getline(in, part, ',')) {
        const auto key = KeyNamed(part);
        // The count is tested first, so a fifth part never writes past the array. Lowercase names
        // and empty parts, as in "W,,A,D", fail KeyNamed.
        if (n >= kActionCount || !key || !Bindable(*key)) return {};
        for (int i = 0; i < n; ++i)
            if (keys[static_cast<size_t>(i)] == *key) return {};
        keys[static_cast<size_t>(n++)] = *key;
    }
    // Catches too few parts: "W,S" leaves n at 2.
    if (n != kActionCount) return {};
    KeyBindings b;
    b.gas = keys[0];
    b.brake = keys[1];
    b.left = keys[2];
    b.right = keys[3];
    return b;
}

}  // namespace vehicle
