/*
 * Turns the text of a control's binding into something callable. UiBindingSpec::Parse splits the
 * text into a handler name and an optional typed argument, the AddFunction overloads store typed
 * functions behind one UiValue signature together with the kind they take, and Resolve joins the
 * two. Kinds are compared in Resolve, so a mismatch shows when a control is bound and not when it
 * fires. Convert is the shared step that puts a value into the alternative the stored wrappers
 * read.
 */
#include "engine/ui/UiHandlers.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace engine {

const char* UiArgKindName(UiArgKind kind) {
    switch (kind) {
        case UiArgKind::None:
            return "nothing";
        case UiArgKind::Index:
            return "an index";
        case UiArgKind::Value:
            return "a value";
        case UiArgKind::Flag:
            return "a flag";
        case UiArgKind::Text:
            return "a text";
    }
    return "?";
}

namespace {
std::string Trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

bool IsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.';
}

// Tries the words true and false first, then quoted text, then a number, and keeps the rest as
// bare text. Quotes therefore hold a number back as text: '3' is a string, while 3 is the double
// 3.0.
UiValue ParseArgument(const std::string& raw) {
    const std::string a = Trim(raw);
    if (a == "true") return true;
    if (a == "false") return false;
    // The length check keeps a lone quote mark from matching itself as both ends.
    if (a.size() >= 2 && (a.front() == '\'' || a.front() == '"') && a.back() == a.front())
        return a.substr(1, a.size() - 2);
    char* end = nullptr;
    const double d = std::strtod(a.c_str(), &end);
    // The whole text has to be used up, so 3px stays text. Infinity and NaN, which strtod accepts,
    // stay text too.
    if (!a.empty() && end == a.c_str() + a.size() && std::isfinite(d)) return d;
    return a;
}

// Converts what a binding or an event gives into what the handler takes into `out`; false
// when it cannot.
bool Convert(const UiValue& v, UiArgKind to, UiValue& out) {
    // Index and Value both travel as a double; ToIndex does the rounding later. An empty value
    // converts only to None, and a text only to None or Text.
    switch (to) {
        case UiArgKind::None:
            out = std::monostate{};
            return true;
        case UiArgKind::Index:
        case UiArgKind::Value:
            if (auto* d = std::get_if<double>(&v)) return out = *d, true;
            if (auto* b = std::get_if<bool>(&v)) return out = *b ? 1.0 : 0.0, true;
            return false;
        case UiArgKind::Flag:
            if (auto* b = std::get_if<bool>(&v)) return out = *b, true;
            if (auto* d = std::get_if<double>(&v)) return out = *d != 0, true;
            return false;
        case UiArgKind::Text:
            if (auto* s = std::get_if<std::string>(&v)) return out = *s, true;
            if (auto* d = std::get_if<double>(&v)) {
                std::string t = std::to_string(*d);
                // Whole numbers lose the six decimals of std::to_string, so 3.0 gives 3 while 0.5
                // gives 0.500000. The bound keeps the cast within long long.
                if (*d == std::floor(*d) && std::abs(*d) < 1e15)
                    t = std::to_string(static_cast<long long>(*d));
                out = t;
                return true;
            }
            if (auto* b = std::get_if<bool>(&v)) return out = std::string(*b ? "true" : "false"), true;
            return false;
    }
    return false;
}

UiArgKind KindOf(const UiValue& v) {
    if (std::holds_alternative<double>(v)) return UiArgKind::Value;
    if (std::holds_alternative<bool>(v)) return UiArgKind::Flag;
    if (std::holds_alternative<std::string>(v)) return UiArgKind::Text;
    return UiArgKind::None;
}

// Rounds to the nearest int with halves away from zero, so 2.5 gives 3; clamping first keeps huge
// values within int. The value must hold a double, which Convert ensures for Index.
int ToIndex(const UiValue& v) {
    const double d = std::get<double>(v);
    return static_cast<int>(std::lround(std::clamp(d, -2147483648.0, 2147483647.0)));
}
}  // namespace

std::optional<UiBindingSpec> UiBindingSpec::Parse(const std::string& text, std::string* error) {
    const std::string t = Trim(text);
    size_t i = 0;
    while (i < t.size() && IsNameChar(t[i])) ++i;
    UiBindingSpec spec;
    spec.handler = t.substr(0, i);
    auto fail = [&](const std::string& why) -> std::optional<UiBindingSpec> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (spec.handler.empty() || spec.handler.front() == '.' || spec.handler.back() == '.')
        return fail("\"" + text + "\" is no handler name");
    if (i == t.size()) return spec;
    if (t[i] != '(' || t.back() != ')') return fail("\"" + text + "\" should be name or name(argument)");
    // For levels.SelectMap(3), i is 16 and the size is 19, so one character is taken from position
    // 17. The check above guarantees both brackets, so the length cannot drop below zero.
    const std::string inner = t.substr(i + 1, t.size() - i - 2);
    // Brackets are refused inside quotes too, since this search does not look at quoting.
    if (inner.find_first_of("()") != std::string::npos) return fail("\"" + text + "\" has nested brackets");
    // Empty brackets leave the argument unset, so name() means the same as name.
    if (!Trim(inner).empty()) spec.argument = ParseArgument(inner);
    return spec;
}

// The overloads wrap `fn` so that it takes a UiValue; those with a parameter read one alternative
// with std::get, which throws on a different one. The kind stored beside the wrapper tells Resolve
// what to convert to first.
void UiHandlers::AddFunction(const std::string& name, std::function<void()> fn) {
    entries_[name] = {UiArgKind::None, [fn = std::move(fn)](const UiValue&) { fn(); }};
}
void UiHandlers::AddFunction(const std::string& name, std::function<void(int)> fn) {
    entries_[name] = {UiArgKind::Index, [fn = std::move(fn)](const UiValue& v) { fn(ToIndex(v)); }};
}
void UiHandlers::AddFunction(const std::string& name, std::function<void(float)> fn) {
    entries_[name] = {UiArgKind::Value, [fn = std::move(fn)](const UiValue& v) {
                          fn(static_cast<float>(std::get<double>(v)));
                      }};
}
void UiHandlers::AddFunction(const std::string& name, std::function<void(bool)> fn) {
    entries_[name] = {UiArgKind::Flag, [fn = std::move(fn)](const UiValue& v) { fn(std::get<bool>(v)); }};
}
void UiHandlers::AddFunction(const std::string& name, std::function<void(std::string)> fn) {
    entries_[name] = {UiArgKind::Text,
                      [fn = std::move(fn)](const UiValue& v) { fn(std::get<std::string>(v)); }};
}
void UiHandlers::AddFunction(const std::string& name, std::function<void(const std::string&)> fn) {
    entries_[name] = {UiArgKind::Text,
                      [fn = std::move(fn)](const UiValue& v) { fn(std::get<std::string>(v)); }};
}

// On a shared name the entry from `other` replaces the one here, so the order of merges decides
// which handler stays.
void UiHandlers::Merge(const UiHandlers& other) {
    for (const auto& [name, entry] : other.entries_) entries_[name] = entry;
}

const UiHandlers::Entry* UiHandlers::Find(const std::string& name) const {
    auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : &it->second;
}

UiHandlers::Call UiHandlers::Resolve(const UiBindingSpec& spec, UiArgKind eventArg,
                                     std::string* error) const {
    const Entry* e = Find(spec.handler);
    if (!e) {
        if (error) *error = "no handler \"" + spec.handler + "\"";
        return nullptr;
    }
    // Copied, so the returned callable holds no pointer into the table and later changes to the
    // table do not affect it.
    const Call call = e->call;
    const UiArgKind want = e->arg;
    if (!std::holds_alternative<std::monostate>(spec.argument)) {
        // The binding's own argument, fixed at build time.
        UiValue v;
        if (!Convert(spec.argument, want, v)) {
            if (error)
                *error = "handler \"" + spec.handler + "\" takes " + UiArgKindName(want) + ", not " +
                         UiArgKindName(KindOf(spec.argument));
            return nullptr;
        }
        // The converted argument lives in the callable, and the value the event brings is ignored.
        return [call, value = std::move(v)](const UiValue&) { call(value); };
    }
    if (want == UiArgKind::None) return [call](const UiValue&) { call({}); };
    // The event's value; an index, a value and a flag convert into one another.
    const bool numeric =
        eventArg == UiArgKind::Index || eventArg == UiArgKind::Value || eventArg == UiArgKind::Flag;
    // A text handler takes whatever value the event carries. A text event fits only a text handler
    // here, because Convert does not parse text into numbers or flags.
    const bool fits = want == eventArg || (want == UiArgKind::Text && eventArg != UiArgKind::None) ||
                      (want != UiArgKind::Text && numeric);
    if (!fits) {
        if (error)
            *error = "handler \"" + spec.handler + "\" takes " + UiArgKindName(want) +
                     " and the event gives " + UiArgKindName(eventArg) + "; give it as " + spec.handler +
                     "(...)";
        return nullptr;
    }
    return [call, want](const UiValue& v) {
        UiValue c;
        if (Convert(v, want, c)) call(c);
    };
}

}  // namespace engine
