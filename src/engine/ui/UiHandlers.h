// The handler table a screen component registers, so a layout file can bind its controls by
// name: "onClick": "menu.GotoLevel", "onClick": "levels.SelectMap(3)", "onValueChanged":
// "settings.SteeringSensitivity". A handler takes at most one argument (an index, a flag, a
// value or a text); the argument comes from the binding when it gives one, else from the
// control's event (a slider's value, a toggle's state, a drop-down's index, a field's text).
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace engine {

// What an event carries or a binding names as its argument.
using UiValue = std::variant<std::monostate, double, bool, std::string>;

enum class UiArgKind { None, Index, Value, Flag, Text };
const char* UiArgKindName(UiArgKind kind);

// A parsed binding: a handler name and its optional argument ("levels.SelectMap(3)").
struct UiBindingSpec {
    std::string handler;
    UiValue argument;
    // Parses "name" or "name(arg)" (arg: a number, true/false, 'text' or "text", or bare
    // text); nullopt with `error` set when the text is no binding.
    static std::optional<UiBindingSpec> Parse(const std::string& text, std::string* error = nullptr);
};

class UiHandlers {
public:
    using Call = std::function<void(const UiValue&)>;
    struct Entry {
        UiArgKind arg = UiArgKind::None;
        Call call;
    };

    // Registers a handler; the parameter type of `fn` (none, int, float, bool, std::string)
    // says which argument it takes. A second registration under a name replaces the first.
    template <typename F>
    void Add(const std::string& name, F fn) {
        AddFunction(name, std::function(std::move(fn)));
    }
    void AddFunction(const std::string& name, std::function<void()> fn);
    void AddFunction(const std::string& name, std::function<void(int)> fn);
    void AddFunction(const std::string& name, std::function<void(float)> fn);
    void AddFunction(const std::string& name, std::function<void(bool)> fn);
    void AddFunction(const std::string& name, std::function<void(std::string)> fn);
    void AddFunction(const std::string& name, std::function<void(const std::string&)> fn);
    // Every handler of `other` (a shared table: the screen stack's, a settings panel's).
    void Merge(const UiHandlers& other);

    const Entry* Find(const std::string& name) const;
    bool Has(const std::string& name) const { return Find(name) != nullptr; }
    const std::map<std::string, Entry>& entries() const { return entries_; }

    // A callable for `spec` fired by an event carrying `eventArg`; null with `error` set when
    // the handler is missing or its argument cannot be had.
    Call Resolve(const UiBindingSpec& spec, UiArgKind eventArg, std::string* error) const;

private:
    std::map<std::string, Entry> entries_;
};

}  // namespace engine
