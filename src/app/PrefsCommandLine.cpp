/*
 * Turns --set and --get texts into typed preference values and back, with PrefManager::FindKey
 * deciding which keys exist and what kind each has. Parse does not touch the store, while Apply
 * and Read go through PlayerPrefs::Store() and need it opened first. The program runs Parse, opens
 * the store, calls Apply and then Read for each --get, so a --get sees values set on the same
 * command line.
 */
#include "app/PrefsCommandLine.h"

#include <charconv>
#include <cmath>

#include "engine/prefs/PlayerPrefs.h"
#include "game/PrefManager.h"

namespace app {

using engine::PrefKind;
using engine::PrefValue;

namespace {
std::optional<PrefValue> ParseValue(const game::PrefManager::KeyInfo& info, const std::string& text) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    switch (info.kind) {
        case PrefKind::Int: {
            // Bool keys are kept as Int: "true" becomes 1 and "false" 0. Other text goes on to the
            // number parse, so "1" and even "7" are accepted too.
            if (info.isBool && (text == "true" || text == "false")) return PrefValue(int32_t{text == "true"});
            int32_t v = 0;
            const auto [p, ec] = std::from_chars(begin, end, v);
            // from_chars stops at the first character it can't use, so p must reach end: "12x"
            // yields 12 but is refused. A number outside int32_t sets ec.
            if (text.empty() || ec != std::errc() || p != end) return std::nullopt;
            return PrefValue(v);
        }
        case PrefKind::Float: {
            float v = 0;
            const auto [p, ec] = std::from_chars(begin, end, v);
            // Only finite numbers: a NaN or infinite setting has no meaning in the game.
            if (text.empty() || ec != std::errc() || p != end || !std::isfinite(v)) return std::nullopt;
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
        // Splits at the first '=', so "a=b=c" gives key "a" and text "b=c". Empty text after it is
        // valid only for String keys.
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
        char buf[64];
        const auto end = std::to_chars(buf, buf + sizeof buf, *f).ptr;
        std::string text(buf, end);
        // to_chars gives the shortest text that reads back as the same float, so 3 comes out as
        // "3" and becomes "3.0". "0.5" and "1e+20" stay as they are, and so do infinities and NaN.
        if (std::isfinite(*f) && text.find_first_of(".e") == std::string::npos) text += ".0";
        return text;
    }
    return std::get<std::string>(value);
}

}  // namespace app
