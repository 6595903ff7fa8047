/*
 * Turns KEY=VALUE settings and key lookups from the command line into typed preference values and
 * back into text. Parse checks every assignment and every requested key against the keys
 * PrefManager knows, and touches no stored value, so one bad argument is reported before anything
 * is written. Its result goes to Apply, which writes to the PlayerPrefs store. Read fetches a key
 * from that same store, falling back to the key's default, and hands it to Format for printing.
 */
#include "app/PrefsCommandLine.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/prefs/PlayerPrefs.h"
#include "game/PrefManager.h"

namespace app {

using engine::PrefKind;
using engine::PrefValue;

namespace {
// The whole text as a float. A C++ library without floating-point from_chars (the browser
// build's) reads it with strtof, which that build's C library keeps in the "C" locale.
bool ParseFloat(const char* begin, const char* end, float& v) {
#if defined(__cpp_lib_to_chars)
    const auto [p, ec] = std::from_chars(begin, end, v);
    // The number must use up the whole text: "1.5x" parses as 1.5 but stops at the x, so it is
    // refused.
    return ec == std::errc() && p == end;
#else
    const std::string text(begin, end);
    // As from_chars: no leading space or plus, no hexadecimal.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front())) || text.front() == '+' ||
        text.find_first_of("xX") != std::string::npos)
        return false;
    char* stop = nullptr;
    v = std::strtof(text.c_str(), &stop);
    // strtof reports overflow by returning infinity, so the finite check turns a text such as
    // "1e99" into a failure.
    return stop == text.c_str() + text.size() && std::isfinite(v);
#endif
}

// The shortest text that reads back as `f`.
std::string FormatFloat(float f) {
    char buf[64];
#if defined(__cpp_lib_to_chars)
    // to_chars writes no terminating zero, so the string is built from the range it filled.
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, f).ptr);
#else
    // Nine significant digits are enough to tell any two floats apart, so the loop ends with an
    // exact text at the latest there; 0.1f already stops at one digit.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(f));
        if (std::strtof(buf, nullptr) == f) break;
    }
    return buf;
#endif
}

std::optional<PrefValue> ParseValue(const game::PrefManager::KeyInfo& info, const std::string& text) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    switch (info.kind) {
        case PrefKind::Int: {
            // A bool key is stored as an int: "true" becomes 1 and "false" 0. Digits are accepted
            // too, by the parse below.
            if (info.isBool && (text == "true" || text == "false")) return PrefValue(int32_t{text == "true"});
            int32_t v = 0;
            // "12abc" leaves p short of end, and a number outside 32 bits sets ec; both are
            // refused.
            const auto [p, ec] = std::from_chars(begin, end, v);
            if (text.empty() || ec != std::errc() || p != end) return std::nullopt;
            return PrefValue(v);
        }
        case PrefKind::Float: {
            float v = 0;
            // Only finite numbers: a NaN or infinite setting has no meaning in the game.
            if (text.empty() || !ParseFloat(begin, end, v) || !std::isfinite(v)) return std::nullopt;
            return PrefValue(v);
        }
        case PrefKind::String:
            return PrefValue(text);
    }
    return std::nullopt;
}
}  // namespace

std::optional<std::vector<PrefsCommandLine::Assignment>> PrefsCommandLine::Parse(
    const std::vector<std::string>& sets, const std::vector<std::string>& gets, std::string* error) {
    std::vector<Assignment> out;
    for (const std::string& arg : sets) {
        // Only the first equals sign splits, so "a=b=c" gives key "a" and text "b=c".
        const size_t eq = arg.find('=');
        if (eq == std::string::npos) {
            *error = "--set: expected KEY=VALUE, got \"" + arg + "\"";
            return std::nullopt;
        }
        const std::string key = arg.substr(0, eq), text = arg.substr(eq + 1);
        const auto info = game::PrefManager::FindKey(key);
        if (!info) {
            *error = "--set: unknown key \"" + key + "\"";
            return std::nullopt;
        }
        auto value = ParseValue(*info, text);
        if (!value) {
            *error = "--set: \"" + text + "\" is not a valid " + std::string(engine::KindName(info->kind)) +
                     " value for key \"" + key + "\"";
            return std::nullopt;
        }
        out.push_back({key, std::move(*value)});
    }
    // Requested keys are only checked here; the result holds just the assignments, in the order
    // given, duplicates included.
    for (const std::string& key : gets) {
        if (!game::PrefManager::FindKey(key)) {
            *error = "--get: unknown key \"" + key + "\"";
            return std::nullopt;
        }
    }
    return out;
}

void PrefsCommandLine::Apply(const std::vector<Assignment>& assignments) {
    for (const Assignment& a : assignments) engine::PlayerPrefs::Store().Set(a.key, a.value);
}

std::string PrefsCommandLine::Read(const std::string& key) {
    const auto info = game::PrefManager::FindKey(key);
    if (!info) return {};
    const auto& store = engine::PlayerPrefs::Store();
    // std::get throws if a key's default is not of the type its kind names, so the two must agree.
    switch (info->kind) {
        case PrefKind::Int:
            return Format(store.GetInt(key, std::get<int32_t>(info->defaultValue)));
        case PrefKind::Float:
            return Format(store.GetFloat(key, std::get<float>(info->defaultValue)));
        case PrefKind::String:
            return Format(store.GetString(key, std::get<std::string>(info->defaultValue)));
    }
    return {};
}

std::string PrefsCommandLine::Format(const PrefValue& value) {
    if (const auto* i = std::get_if<int32_t>(&value)) return std::to_string(*i);
    if (const auto* f = std::get_if<float>(&value)) {
        std::string text = FormatFloat(*f);
        // Keeps a whole float recognisable as one: 3 prints as "3.0", while "1e+20" stays as it
        // is.
        if (std::isfinite(*f) && text.find_first_of(".e") == std::string::npos) text += ".0";
        return text;
    }
    return std::get<std::string>(value);
}

}  // namespace app
