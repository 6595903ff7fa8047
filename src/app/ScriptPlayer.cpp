/*
 * Plays a text script of input actions and checks against the running game. Parse turns the lines
 * into a list of actions, or fails as a whole on the first bad line. Update, called with each
 * frame's time, works on the action at next_ through its Step method: an empty result means
 * finished, a State ends the frame. next_, phase_ and elapsed_ carry progress between frames and
 * are reset by Done, while Fail stores a message that makes later Updates fail too. Widgets are
 * looked up by name when an action needs them, so a script can wait for one to appear.
 */
#include "app/ScriptPlayer.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TextFile.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiScreen.h"
#include "engine/ui/UiSystem.h"

namespace app {

namespace {
// StepScene's message spells out "30 s", so the two have to change together.
constexpr double kSceneTimeout = 30;
// Far beyond any hand-written script; caps what a wrong file (a log, a device) can cost.
constexpr std::size_t kMaxScriptBytes = 1024 * 1024;
constexpr std::size_t kMaxLineBytes = 4096;
// Shared by presses and expect; their messages spell out "10 s" and have to follow a change here.
constexpr double kWidgetTimeout = 10;
// The finger the script presses with; far from real touch and mouse ids.
constexpr int64_t kFinger = 0x5C0097;

// Letters match in either case, so "a" and "A" give the same key. The sums rely on KeyCode
// numbering its letters, digits and function keys consecutively.
std::optional<engine::KeyCode> KeyOf(const std::string& n) {
    using K = engine::KeyCode;
    if (n.size() == 1 && n[0] >= 'A' && n[0] <= 'Z')
        return static_cast<K>(static_cast<int>(K::A) + (n[0] - 'A'));
    if (n.size() == 1 && n[0] >= 'a' && n[0] <= 'z')
        return static_cast<K>(static_cast<int>(K::A) + (n[0] - 'a'));
    if (n.size() == 1 && n[0] >= '0' && n[0] <= '9')
        return static_cast<K>(static_cast<int>(K::Alpha0) + (n[0] - '0'));
    // "F" alone was taken as a letter above. Turning the number back into text refuses other
    // spellings: "F12" passes, while "F01" gives 1, whose text "1" is not "01".
    if (n.size() >= 2 && n.size() <= 3 && n[0] == 'F') {
        const int f = std::atoi(n.c_str() + 1);
        if (f >= 1 && f <= 12 && std::to_string(f) == n.substr(1))
            return static_cast<K>(static_cast<int>(K::F1) + f - 1);
    }
    static const std::pair<const char*, K> named[] = {
        {"Space", K::Space},
        {"Return", K::Return},
        {"Enter", K::Return},
        {"Escape", K::Escape},
        {"Backspace", K::Backspace},
        {"Tab", K::Tab},
        {"Delete", K::Delete},
        {"Up", K::UpArrow},
        {"Down", K::DownArrow},
        {"Left", K::LeftArrow},
        {"Right", K::RightArrow},
        {"LeftShift", K::LeftShift},
        {"RightShift", K::RightShift},
        {"LeftControl", K::LeftControl},
        {"RightControl", K::RightControl},
        {"LeftAlt", K::LeftAlt},
        {"RightAlt", K::RightAlt},
    };
    for (const auto& [name, key] : named)
        if (n == name) return key;
    return std::nullopt;
}

// A name as messages show it: as written when short and plain, else quoted, escaped and cut.
std::string Shown(const std::string& name, std::size_t maxBytes = 80) {
    const std::string quoted = engine::QuoteForLog(name, maxBytes);
    // If quoting added nothing but the quotes, nothing was escaped or cut and the bare name is
    // clear enough.
    return quoted == "\"" + name + "\"" ? name : quoted;
}

bool Number(const std::string& s, double& out) {
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    // The whole word has to be a finite number: "1.5s" stops short of the end, and "nan" or
    // "1e400" is not finite. The empty check is needed because strtod then ends where it began,
    // which is also the end.
    return !s.empty() && end == s.c_str() + s.size() && std::isfinite(out);
}

// The rest of the line after `words` words, leading blanks dropped.
std::string Rest(const std::string& line, int words) {
    // Works on the raw line rather than on split words, so blanks inside the text survive: for
    // "expect Title  Best  run " and 2 words the result is "Best  run". With 0 words it only trims
    // the line.
    size_t i = 0;
    for (int w = 0; w < words; ++w) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    }
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    std::string rest = line.substr(i);
    while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.back()))) rest.pop_back();
    return rest;
}

// Whether a press at the widget's centre reaches it (nothing else lies over it).
bool Reachable(engine::GameObject* widget, engine::Vector2 at) {
    auto* ui = engine::UiSystem::Current();
    engine::Graphic* hit = ui ? ui->Raycast(at) : nullptr;
    if (!hit) return false;
    engine::GameObject* handler = engine::EventSystem::HandlerObject(hit);
    // Climbs from the object that would handle the press, or from the hit graphic if there is
    // none. The second climb starts at the hit itself, because the named widget may lie below the
    // handler, such as a label inside a button.
    for (engine::Transform* t = handler ? &handler->transform() : &hit->gameObject().transform(); t;
         t = t->parent())
        if (&t->gameObject() == widget) return true;
    // The hit lies inside the widget (its label, its fill).
    for (engine::Transform* t = &hit->gameObject().transform(); t; t = t->parent())
        if (&t->gameObject() == widget) return true;
    return false;
}

// Looks for a text on the object itself, then the one an input field shows, then on a child called
// "Text". Null in gives null out, so StepExpect can pass on a failed lookup.
const engine::Text* LabelOf(engine::GameObject* o) {
    if (!o) return nullptr;
    if (auto* t = o->GetComponent<engine::Text>()) return t;
    if (auto* f = o->GetComponent<engine::InputField>()) return f->textComponent.Get();
    if (engine::Transform* c = o->transform().Find("Text"))
        return c->gameObject().GetComponent<engine::Text>();
    return nullptr;
}
}  // namespace

bool ScriptPlayer::KnownKey(const std::string& name) {
    return KeyOf(name).has_value();
}

// With several widgets of one name the first live one wins, in the order of the enabled canvases.
// Objects about to be destroyed are passed over, so an outgoing screen does not hide its
// replacement.
engine::GameObject* ScriptPlayer::FindWidget(const std::string& path) {
    for (engine::Canvas* c : engine::Canvas::Enabled()) {
        if (!c->isActiveAndEnabled()) continue;
        for (engine::GameObject* o : engine::UiScreen::FindAllIn(&c->gameObject(), path))
            if (o->activeInHierarchy() && !o->IsDestroyPending()) return o;
    }
    return nullptr;
}

// A file that cannot be read and a line that does not parse both come back as nullopt, with the
// reason in `error` if the caller gave one.
std::optional<ScriptPlayer> ScriptPlayer::Load(const std::string& path, std::string* error) {
    const engine::TextFile file = engine::ReadTextFile(path, kMaxScriptBytes);
    if (!file) {
        if (error) *error = file.error + " (the script)";
        return std::nullopt;
    }
    return Parse(file.text, path, error);
}

std::optional<ScriptPlayer> ScriptPlayer::Parse(const std::string& text, const std::string& origin,
                                                std::string* error) {
    ScriptPlayer p;
    // Every message names the file; a name from outside is quoted and cut.
    p.origin_ = Shown(origin, 200);
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        // Counts blank and comment lines too, so the numbers in messages match an editor's.
        ++lineNo;
        if (raw.size() > kMaxLineBytes) {
            if (error)
                *error = p.origin_ + ":" + std::to_string(lineNo) + ": a line is longer than " +
                         std::to_string(kMaxLineBytes) + " bytes";
            return std::nullopt;
        }
        std::string line = raw;
        // '#' starts a comment, except inside the text of type and expect.
        std::istringstream words(line);
        std::string verb;
        words >> verb;
        if (verb.empty() || verb[0] == '#') continue;
        // The cut applies in the middle of a word as well: "click Go#1" becomes "click Go". For
        // type and expect the '#' stays, as it may belong to the text.
        if (verb != "type" && verb != "expect")
            if (const size_t hash = line.find('#'); hash != std::string::npos) line = line.substr(0, hash);
        std::vector<std::string> w;
        {
            std::istringstream ws(line);
            for (std::string x; ws >> x;) w.push_back(x);
        }
        Action a;
        a.line = lineNo;
        a.verb = verb;
        // Gets the words and the line, since type and expect take their text from the line with
        // its spacing intact.
        if (const std::string why = ReadAction(w, line, a); !why.empty()) {
            if (error)
                *error = p.origin_ + ":" + std::to_string(lineNo) + ": " + why + ": " +
                         engine::QuoteForLog(Rest(raw, 0));
            return std::nullopt;
        }
        p.actions_.push_back(std::move(a));
    }
    return p;
}

// One action's words read into `a` (its verb already there); why they do not make one, or "".
std::string ScriptPlayer::ReadAction(const std::vector<std::string>& w, const std::string& line, Action& a) {
    // w[0] is the verb, so each size tested is one more than the number of arguments: "hold NAME
    // SECONDS" needs 3. Durations may be zero but not negative; offsets and points may have either
    // sign.
    double n = 0, dx = 0, dy = 0;
    if (a.verb == "wait") {
        if (w.size() != 2 || !Number(w[1], n) || n < 0) return "expected wait SECONDS";
        a.seconds = n;
    } else if (a.verb == "scene") {
        if (w.size() != 2) return "expected scene NAME";
        a.name = w[1];
    } else if (a.verb == "click") {
        if (w.size() != 2) return "expected click NAME";
        a.name = w[1];
    } else if (a.verb == "hold") {
        if (w.size() != 3 || !Number(w[2], n) || n < 0) return "expected hold NAME SECONDS";
        a.name = w[1];
        a.seconds = n;
    } else if (a.verb == "drag") {
        if (w.size() != 5 || !Number(w[2], dx) || !Number(w[3], dy) || !Number(w[4], n) || n < 0)
            return "expected drag NAME DX DY SECONDS";
        a.name = w[1];
        a.delta = {static_cast<float>(dx), static_cast<float>(dy)};
        a.seconds = n;
    } else if (a.verb == "key") {
        if (w.size() != 3 || !Number(w[2], n) || n < 0) return "expected key KEY SECONDS";
        // Checked while parsing, because StepKey uses the key without testing it again.
        if (!KnownKey(w[1])) return "no key named " + Shown(w[1]);
        a.name = w[1];
        a.seconds = n;
    } else if (a.verb == "type" || a.verb == "expect") {
        if (w.size() < 2) return "expected " + a.verb + " NAME TEXT";
        a.name = w[1];
        a.text = Rest(line, 2);
        // An expect without text is allowed and waits for the label to be empty; typing nothing is
        // refused.
        if (a.verb == "type" && a.text.empty()) return "expected type NAME TEXT";
    } else if (a.verb == "tap") {
        if (w.size() != 3 || !Number(w[1], dx) || !Number(w[2], dy)) return "expected tap X Y";
        a.at = {static_cast<float>(dx), static_cast<float>(dy)};
    } else if (a.verb == "swipe") {
        double x = 0, y = 0;
        if (w.size() != 6 || !Number(w[1], x) || !Number(w[2], y) || !Number(w[3], dx) ||
            !Number(w[4], dy) || !Number(w[5], n) || n < 0)
            return "expected swipe X Y DX DY SECONDS";
        a.at = {static_cast<float>(x), static_cast<float>(y)};
        a.delta = {static_cast<float>(dx), static_cast<float>(dy)};
        a.seconds = n;
    } else if (a.verb == "shot") {
        if (w.size() != 2) return "expected shot FILE";
        a.name = w[1];
    } else {
        return "unknown action " + Shown(a.verb);
    }
    return "";
}

// Writes the action in the argument order ReadAction reads: point, name, offset, seconds, text. A
// swipe from (10, 20) by (0, 300) in half a second gives "swipe 10 20 0 300 0.5". Numbers keep six
// significant digits, so 1234.567 comes out as 1234.57.
std::string ScriptPlayer::Action::ToLine() const {
    auto num = [](double v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.6g", v);
        return std::string(buf);
    };
    std::string line = verb;
    if (verb == "tap" || verb == "swipe") line += " " + num(at.x) + " " + num(at.y);
    if (!name.empty()) line += " " + name;
    if (verb == "drag" || verb == "swipe") line += " " + num(delta.x) + " " + num(delta.y);
    if (verb == "wait" || verb == "hold" || verb == "drag" || verb == "swipe" || verb == "key")
        line += " " + num(seconds);
    if (!text.empty()) line += " " + text;
    return line;
}

// The action is taken as it is, without ReadAction's checks, so a key action must carry a name
// KnownKey accepts. Appending after Update has returned Done makes the next Update carry on with
// the new action.
void ScriptPlayer::Append(Action action) {
    actions_.push_back(std::move(action));
}

// Empty once next_ has passed the last action. A failed action also counts as unfinished, since
// Fail leaves next_ where it is.
std::string ScriptPlayer::Unfinished() const {
    if (next_ >= actions_.size()) return "";
    const Action& a = actions_[next_];
    return origin_ + ":" + std::to_string(a.line) + ": " + Shown(a.verb) +
           (a.name.empty() ? "" : " " + Shown(a.name)) + ": the run ended before this action was done";
}

// The stored message has the form "origin:line: verb name: reason", with the name left out for
// actions that have none, such as tap.
ScriptPlayer::State ScriptPlayer::Fail(const Action& a, const std::string& what) {
    failure_ = origin_ + ":" + std::to_string(a.line) + ": " + Shown(a.verb) +
               (a.name.empty() ? "" : " " + Shown(a.name)) + ": " + what;
    return State::Failed;
}

void ScriptPlayer::Done() {
    ++next_;
    // Time beyond an action's end is dropped, not passed on: "wait 1" at 0.4 s a frame ends on the
    // third frame, and the extra 0.2 s does not shorten the next wait.
    elapsed_ = 0;
    phase_ = 0;
}

// Several instant actions may run in one frame; anything that presses or waits ends it. Each
// action's step says whether the frame stops there (running or failed); a finished action
// calls Done and the next one goes on in the same frame.
ScriptPlayer::State ScriptPlayer::Update(double dt, const Hooks& hooks) {
    if (!failure_.empty()) return State::Failed;
    // At most 64 actions finish in one call; if more remain, the result is Running and the next
    // frame goes on from there.
    for (int guard = 0; guard < 64 && next_ < actions_.size(); ++guard) {
        const Action& a = actions_[next_];
        elapsed_ += dt;
        dt = 0;  // a frame's time counts once
        std::optional<State> stop;
        if (a.verb == "wait")
            stop = elapsed_ + 1e-9 < a.seconds ? std::optional(State::Running) : std::nullopt;
        else if (a.verb == "scene")
            stop = StepScene(a, hooks);
        else if (a.verb == "click" || a.verb == "hold" || a.verb == "drag" || a.verb == "type" ||
                 a.verb == "tap" || a.verb == "swipe")
            stop = StepPress(a, hooks);
        else if (a.verb == "key")
            stop = StepKey(a, hooks);
        else if (a.verb == "expect")
            stop = StepExpect(a);
        else if (a.verb == "shot")
            stop = StepShot(a, hooks);
        // A step that has already called Done itself must return a State here, or the action after
        // it would be skipped.
        if (stop) return *stop;
        Done();
    }
    return next_ >= actions_.size() ? State::Done : State::Running;
}

// Finds where to press and sets pressAt_ and scale_, or says in `why` what stands in the way.
// StepPress asks again each frame until its time is up, so a widget that is still being laid out,
// disabled or covered gets a chance to become ready.
bool ScriptPlayer::PressPointOf(const Action& a, std::string& why) {
    engine::GameObject* widget = FindWidget(a.name);
    if (!widget) {
        why = "no active widget named " + Shown(a.name);
        return false;
    }
    auto* rt = widget->GetComponent<engine::RectTransform>();
    if (!rt || !rt->laidOut()) {
        why = Shown(a.name) + " is not laid out yet";
        return false;
    }
    if (auto* s = widget->GetComponent<engine::Selectable>(); s && !s->IsInteractable()) {
        why = Shown(a.name) + " is not interactable";
        return false;
    }
    pressAt_ = rt->screenRect().center();
    // Drag offsets are in canvas units and are multiplied by this: at a scale of 0.5, an offset of
    // 100 moves the finger 50 on screen. Tap and swipe use a scale of 1, so their numbers are
    // screen units already.
    const float k = rt->canvasScale();
    scale_ = {k, k};
    if (!Reachable(widget, pressAt_)) {
        why = Shown(a.name) + " is covered by another widget";
        return false;
    }
    return true;
}

// Without an activeScene hook the name is empty, so waiting for a scene runs into the time limit.
std::optional<ScriptPlayer::State> ScriptPlayer::StepScene(const Action& a, const Hooks& hooks) {
    const std::string now = hooks.activeScene ? hooks.activeScene() : "";
    if (now == a.name) return std::nullopt;
    if (elapsed_ >= kSceneTimeout) return Fail(a, "the scene is still \"" + now + "\" after 30 s");
    return State::Running;
}

// A press at a widget's centre or at a point: down (phase 0), held or dragged and up (1), the
// text typed (2, type only).
std::optional<ScriptPlayer::State> ScriptPlayer::StepPress(const Action& a, const Hooks& hooks) {
    const bool atPoint = a.verb == "tap" || a.verb == "swipe";
    if (phase_ == 0) {
        std::string why;
        if (atPoint) {
            pressAt_ = a.at;
            scale_ = {1, 1};
        } else if (!PressPointOf(a, why)) {
            if (elapsed_ >= kWidgetTimeout) return Fail(a, why + " after 10 s");
            return State::Running;
        }
        hooks.input->InjectTouchDown(kFinger, pressAt_);
        phase_ = 1;
        // Restarted so that a hold or drag is timed from the press and not from the start of the
        // search for the widget.
        elapsed_ = 0;
        return State::Running;
    }
    if (phase_ == 1) {
        const bool drags = a.verb == "drag" || a.verb == "swipe";
        // Click, type and tap have length 0, so the finger lifts on the frame after it went down.
        const double length = a.verb == "hold" || drags ? a.seconds : 0;
        if (drags) {
            // Share of the way covered, capped at 1 so a long frame cannot overshoot: 0.25 s into
            // a 1 s drag of 200 units puts the finger at 50. A zero length goes straight to the
            // end and avoids dividing by zero.
            const double t = length > 0 ? std::min(1.0, elapsed_ / length) : 1.0;
            hooks.input->InjectTouchMove(kFinger, pressAt_ + a.delta * scale_ * static_cast<float>(t));
        }
        if (elapsed_ + 1e-9 < length) return State::Running;
        // pressAt_ and scale_ date from the press, so the drag ends at the same point even if the
        // widget moves along with the finger.
        const engine::Vector2 at = drags ? pressAt_ + a.delta * scale_ : pressAt_;
        hooks.input->InjectTouchUp(kFinger, at);
        phase_ = 2;
        // The release ends the frame; only on the next one does a type send its text, or another
        // press finish and let the following action start.
        return State::Running;
    }
    if (a.verb == "type" && phase_ == 2) {
        hooks.input->InjectText(a.text);
        phase_ = 3;
        return State::Running;
    }
    return std::nullopt;
}

std::optional<ScriptPlayer::State> ScriptPlayer::StepKey(const Action& a, const Hooks& hooks) {
    const engine::KeyCode key = *KeyOf(a.name);
    if (phase_ == 0) {
        hooks.input->InjectKey(key, true);
        phase_ = 1;
        elapsed_ = 0;
        return State::Running;
    }
    // The small allowance keeps rounding in the summed frame times from holding the key one frame
    // too long.
    if (elapsed_ + 1e-9 < a.seconds) return State::Running;
    hooks.input->InjectKey(key, false);
    Done();  // released: the next action waits for the next frame
    // Returning nullopt would make Update call Done a second time and skip the next action.
    return State::Running;
}

// Compares the whole text exactly, looking the widget up afresh each frame, so a label may appear
// or change until the limit. The failure tells apart a missing widget, one without a label and a
// differing text.
std::optional<ScriptPlayer::State> ScriptPlayer::StepExpect(const Action& a) {
    engine::GameObject* o = FindWidget(a.name);
    const engine::Text* label = LabelOf(o);
    if (label && label->text() == a.text) return std::nullopt;
    if (elapsed_ < kWidgetTimeout) return State::Running;
    return Fail(a, !o       ? "no active widget named " + Shown(a.name) + " after 10 s"
                   : !label ? Shown(a.name) + " shows no text"
                            : "the text is " + engine::QuoteForLog(label->text()) + ", not " +
                                  engine::QuoteForLog(a.text));
}

// With no screenshot hook the shot is logged and counts as done, so the same script also runs
// without a window; a hook that returns false fails the script.
std::optional<ScriptPlayer::State> ScriptPlayer::StepShot(const Action& a, const Hooks& hooks) {
    if (!hooks.screenshot)
        engine::Log::Info(origin_ + ":" + std::to_string(a.line) + ": no window, so no shot");
    else if (!hooks.screenshot(a.name))
        return Fail(a, "cannot write the PNG");
    return std::nullopt;
}

}  // namespace app
