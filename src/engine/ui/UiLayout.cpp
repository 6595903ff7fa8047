/*
 * Turns a JSON layout into a tree of game objects carrying UI widgets, then binds handlers and
 * fills fields when the options give them. BuildDocument picks the root nodes, merges styles,
 * expands repeats and hands the copies to BuildNode, which creates the object, runs the builder
 * registered for its kind and recurses into the children. Builders read their keys through Node,
 * where a bad value is logged and replaced by a default, while bad bindings and duplicate names
 * fail the UiScreen. A LayoutContext passed down the recursion carries the palette, the styles and
 * the names used so far in the current canvas.
 */
#include "engine/ui/UiLayout.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/TextFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Font.h"
#include "engine/ui/Icons.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/InputGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SpriteFile.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {

using nlohmann::json;

// What building one layout file shares across its nodes.
struct LayoutContext {
    // Options and screen are held by reference, so both must outlive the context; the callers keep
    // all of them on one stack frame for the length of the build.
    LayoutContext(std::string o, const UiLayout::Options& opts, UiScreen& s)
        : origin(std::move(o)), options(opts), screen(s) {}
    std::string origin;
    const UiLayout::Options& options;
    UiScreen& screen;
    json palette = json::object();
    json styles = json::object();
    // Points at a set on the stack of the BuildNode call that opened the current canvas, and is
    // null before the first root. That call must put the outer pointer back before it returns.
    std::set<std::string>* canvasNames = nullptr;  // authored names of the canvas being built
    std::string canvasName;
};

namespace {

std::map<std::string, UiLayout::KindBuilder>& Kinds();

// Returns a reference into `j`, or to a static empty string when there is no usable name, so it is
// fit for error lines on nodes that have not been checked yet. The result must not outlive `j`.
const std::string& NameOf(const json& j) {
    static const std::string none;
    return j.contains("name") && j["name"].is_string() ? j["name"].get_ref<const std::string&>() : none;
}

// An unknown or empty name gives `def` with no log line, which lets callers pass "" for a missing
// key.
TextAnchor ParseAnchor(const std::string& s, TextAnchor def) {
    // The position in this list is cast straight to TextAnchor, so the order must match the enum:
    // "middleCenter" is entry 4 and becomes the enum's value 4.
    static const char* names[] = {"upperLeft",   "upperCenter", "upperRight",  "middleLeft", "middleCenter",
                                  "middleRight", "lowerLeft",   "lowerCenter", "lowerRight"};
    for (int i = 0; i < 9; ++i)
        if (s == names[i]) return static_cast<TextAnchor>(i);
    return def;
}

// Reads a hex string or an array of three or four numbers. When `*ok` comes back false the
// returned white is only a filler, and the caller uses its own default.
Color ParseColorValue(const json& v, bool* ok) {
    *ok = true;
    if (v.is_string()) {
        if (auto c = ParseHexColor(v.get<std::string>())) return *c;
    } else if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        // Alpha starts at 1, so a three-number array is opaque. Channels are clamped: [2, 0.5, -1]
        // gives (1, 0.5, 0, 1).
        float c[4] = {1, 1, 1, 1};
        bool good = true;
        for (size_t i = 0; i < v.size(); ++i) {
            // Once one element is bad, `good` stays false and the later ones are not read. The
            // is_number test has to come first because get<double> throws on a string.
            good = good && v[i].is_number() && std::isfinite(v[i].get<double>());
            if (good) c[i] = Clamp01(v[i].get<float>());
        }
        if (good) return {c[0], c[1], c[2], c[3]};
    }
    *ok = false;
    return Color::White();
}

// The node's keys over its styles' keys (styles listed later win over earlier ones).
json WithStyles(const json& node, LayoutContext& ctx) {
    // A node without "style" passes through unchanged, which makes it harmless to call this again
    // on a node that is already merged.
    if (!node.is_object() || !node.contains("style")) return node;
    const json& s = node["style"];
    std::vector<std::string> names;
    if (s.is_string()) {
        // One string may hold several names separated by spaces: "big warning" applies "big" and
        // then "warning".
        std::istringstream in(s.get<std::string>());
        for (std::string w; in >> w;) names.push_back(w);
    } else if (s.is_array()) {
        for (const json& n : s)
            if (n.is_string()) names.push_back(n.get<std::string>());
    }
    json merged = json::object();
    for (const std::string& n : names) {
        if (!ctx.styles.contains(n) || !ctx.styles[n].is_object()) {
            // An unknown style costs only its own keys; the other styles and the node itself still
            // apply.
            Log::Error(ctx.origin + ": node \"" + NameOf(node) + "\": no style named \"" + n + "\"");
            continue;
        }
        // Keys are replaced whole, not merged inside: if two styles both give a "fill" object, the
        // later object stands alone.
        for (auto& [k, v] : ctx.styles[n].items()) merged[k] = v;
    }
    // The node's own keys are written last so that they win. "style" is left out because it has
    // been used up here.
    for (auto& [k, v] : node.items())
        if (k != "style") merged[k] = v;
    return merged;
}

// Replaces {index}, {number} (index + 1) and {item} in every string below `j`.
void Substitute(json& j, const std::map<std::string, std::string>& values) {
    // Only string values change; object keys and numbers stay as they are. Recursion covers the
    // whole branch, including the children of the node.
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        // The search goes on after the inserted text, so an item whose text contains "{item}" does
        // not loop for ever. The map is sorted, so {index} is replaced first, then {item}, then
        // {number}.
        for (const auto& [key, value] : values)
            for (size_t at = s.find(key); at != std::string::npos; at = s.find(key, at + value.size()))
                s.replace(at, key.size(), value);
        j = s;
    } else if (j.is_array() || j.is_object()) {
        for (auto& v : j) Substitute(v, values);
    }
}

// Whether a name places the copy's index itself ("Gas{index}Outline").
bool PlacesIndex(const std::string& name) {
    return name.find("{index}") != std::string::npos || name.find("{number}") != std::string::npos;
}

// Gives every authored name at and below `j` the copy's index, at its end unless the name
// places it itself.
void Suffix(json& j, const std::string& suffix) {
    // Only "name" and the nodes under "children" are touched, so texts and handler names change
    // through placeholders alone. For copy 3, "Pin" becomes "Pin3" while "Gas{index}Outline" is
    // left for Substitute.
    if (!j.is_object()) return;
    if (j.contains("name") && j["name"].is_string() && !PlacesIndex(j["name"].get<std::string>()))
        j["name"] = j["name"].get<std::string>() + suffix;
    if (j.contains("children") && j["children"].is_array())
        for (json& c : j["children"]) Suffix(c, suffix);
}

// The copies a repeating node stands for (itself when it does not repeat).
std::vector<json> Expand(const json& node, LayoutContext& ctx) {
    if (!node.is_object() || !node.contains("repeat")) return {node};
    const json& rep = node["repeat"];
    json items = json::array();
    // A count becomes a list of nulls so that counts and lists share the loop below. The cap is
    // applied before the list is filled, so a huge count costs no memory. A count of 0 gives no
    // copies.
    if (rep.is_number_integer() && rep.get<int64_t>() >= 0) {
        for (int64_t i = 0; i < std::min<int64_t>(rep.get<int64_t>(), UiLayout::kMaxRepeat); ++i)
            items.push_back(nullptr);
    } else if (rep.is_array()) {
        items = rep;
    } else {
        Log::Error(ctx.origin + ": node \"" + NameOf(node) +
                   "\": \"repeat\" should be a count or a list; built once");
        // A negative count, a fraction or another type ends here, and the node is built once
        // without the key. Its placeholders are not replaced in that case.
        json once = node;
        once.erase("repeat");
        return {once};
    }
    if (items.size() > static_cast<size_t>(UiLayout::kMaxRepeat)) {
        Log::Error(ctx.origin + ": node \"" + NameOf(node) + "\": more than " +
                   std::to_string(UiLayout::kMaxRepeat) + " copies; the rest are left out");
        items.erase(items.begin() + UiLayout::kMaxRepeat, items.end());
    }
    std::vector<json> out;
    for (size_t i = 0; i < items.size(); ++i) {
        // Each copy starts from the full node and loses "repeat", since it now stands for a single
        // node.
        json copy = node;
        copy.erase("repeat");
        const json& item = items[i];
        std::map<std::string, std::string> values{{"{index}", std::to_string(i)},
                                                  {"{number}", std::to_string(i + 1)}};
        if (item.is_object()) {
            // An object item overrides keys of the node for this copy, so a list like [{"text":
            // "A"}, {"text": "B"}] gives two widgets that differ only in their text. Such an item
            // sets no {item} value.
            for (auto& [k, v] : item.items()) copy[k] = v;
        } else if (item.is_string()) {
            values["{item}"] = item.get<std::string>();
        } else if (item.is_number()) {
            // A number is written as JSON text, so 2.5 fills {item} as "2.5". With a plain count
            // the item is null, and {item} stays in the text as written.
            values["{item}"] = item.dump();
        }
        // Must run before Substitute: Suffix recognises names that place the index by their
        // {index} or {number} marker, and those markers are gone afterwards. With repeats nested
        // through "children", the outer index comes first: "Pin" becomes "Pin1" in the outer copy
        // 1, then "Pin10" and "Pin11" in the inner ones.
        Suffix(copy, std::to_string(i));
        Substitute(copy, values);
        out.push_back(std::move(copy));
    }
    return out;
}

// Creates a child object for a widget's own text. It bypasses BuildNode, so names such as "Text"
// or "Icon" do not count as authored names and can recur in every button of a canvas.
Text* AddLabel(GameObject* parent, const std::string& name, const std::string& text, int size, Color color,
               TextAnchor align, Font* face) {
    GameObject* o = GameObject::Create(name, &parent->transform());
    o->AddComponent<RectTransform>()->Stretch(4);
    auto* t = o->AddComponent<Text>();
    t->SetText(text);
    t->fontSize = size;
    t->color = color;
    t->alignment = align;
    t->font = face;
    return t;
}

// Creates a coloured child image that stretches over its parent. The caller gets the rect back to
// resize it or hand it to the widget.
RectTransform* AddPart(GameObject* parent, const std::string& name, Color color) {
    GameObject* o = GameObject::Create(name, &parent->transform());
    auto* rt = o->AddComponent<RectTransform>();
    rt->Stretch();
    o->AddComponent<Image>()->color = color;
    return rt;
}

// The keys are tried in order of precedence: "stretch" settles everything and the rest is ignored,
// then the anchors and pivot are set, then offsets win over "size" and "position".
void ApplyRect(const UiLayout::Node& r, RectTransform& rt) {
    if (r.Has("stretch")) {
        rt.Stretch(r.Num("stretch", 0));
        return;
    }
    // "anchor" sets both corners, and the next two lines can move one of them again: "anchor" [0,
    // 1] with "anchorMax" [1, 1] ends as min (0, 1) and max (1, 1).
    if (r.Has("anchor")) rt.anchorMin = rt.anchorMax = r.Vec("anchor", {0.5f, 0.5f});
    rt.anchorMin = r.Vec("anchorMin", rt.anchorMin);
    rt.anchorMax = r.Vec("anchorMax", rt.anchorMax);
    rt.pivot = r.Vec("pivot", rt.pivot);
    // Giving one offset is enough to choose this form, and the one left out counts as (0, 0).
    if (r.Has("offsetMin") || r.Has("offsetMax")) {
        rt.SetOffsets(r.Vec("offsetMin", {0, 0}), r.Vec("offsetMax", {0, 0}));
        return;
    }
    rt.sizeDelta = r.Vec("size", rt.sizeDelta);
    rt.SetAnchoredPosition(r.Vec("position", {0, 0}));
}

// Shared by the panel and by every widget with a frame, each passing its own default colour. The
// returned image is what ApplySelectable takes as the target graphic.
Image* AddImage(UiLayout::Node& r, Color def) {
    auto* img = r.object()->AddComponent<Image>();
    img->color = r.Col("color", def);
    img->sprite = r.Sprite("sprite");
    img->raycastTarget = r.Bool("raycastTarget", true);
    img->cornerRadius = std::max(0.f, r.Num("radius", 0));
    // A "border" makes the image sliced, but a "fill" object further down sets the type again, so
    // with both keys the image ends up filled.
    if (r.Has("border")) {
        img->type = Image::Type::Sliced;
        img->border = r.Edges("border", {0, 0, 0, 0});
        img->borderScale = std::max(0.f, r.Num("borderScale", 1));
    }
    if (r.Has("fill") && r.data()["fill"].is_object()) {
        const json& f = r.data()["fill"];
        // Reads the nested "fill" object directly rather than through Node, so a key of the wrong
        // type there takes the default without a log line.
        auto str = [&](const char* k, const char* def) {
            return f.contains(k) && f[k].is_string() ? f[k].get<std::string>() : std::string(def);
        };
        img->type = Image::Type::Filled;
        const std::string method = str("method", "horizontal");
        img->fillMethod = method == "radial"     ? Image::FillMethod::Radial360
                          : method == "vertical" ? Image::FillMethod::Vertical
                                                 : Image::FillMethod::Horizontal;
        // The default origin depends on the method chosen just above: top for radial, bottom for
        // vertical, left for horizontal.
        const std::string origin = str("origin", img->fillMethod == Image::FillMethod::Radial360  ? "top"
                                                 : img->fillMethod == Image::FillMethod::Vertical ? "bottom"
                                                                                                  : "left");
        img->fillOrigin = origin == "right"    ? Image::FillOrigin::Right
                          : origin == "top"    ? Image::FillOrigin::Top
                          : origin == "bottom" ? Image::FillOrigin::Bottom
                                               : Image::FillOrigin::Left;
        // Clockwise unless the file says false outright; a missing key or a value that is not a
        // boolean keeps it true.
        img->fillClockwise =
            !(f.contains("clockwise") && f["clockwise"].is_boolean() && !f["clockwise"].get<bool>());
        if (f.contains("amount") && f["amount"].is_number()) img->SetFillAmount(f["amount"].get<float>());
    }
    return img;
}

// Needs the image from AddImage, so builders call that first. An unknown "transition" changes
// nothing and leaves the component's own setting.
void ApplySelectable(UiLayout::Node& r, Selectable& s, Image* img) {
    s.interactable = r.Bool("interactable", true);
    s.targetGraphic = img;
    const std::string t = r.Str("transition", "tint");
    if (t == "none") s.transition = Selectable::Transition::None;
    if (t == "swap") s.transition = Selectable::Transition::SpriteSwap;
    s.pressedSprite = r.Sprite("pressedSprite");
    s.disabledSprite = r.Sprite("disabledSprite");
    s.highlightedSprite = r.Sprite("highlightedSprite");
}

int FontSize(const UiLayout::Node& r) {
    // Sizes are clamped, not rejected: 300 becomes 256, 0 becomes 1, and a fraction such as 18.7
    // is cut to 18.
    return r.Int("fontSize", 24, 1, 256);
}

// An icon's text: one code point from the icon names ("settings") or "U+E8B8".
std::string IconText(const UiLayout::Node& r, const char* key) {
    // A missing key gives an empty text in silence; a name that cannot be resolved is logged along
    // with the list of known names.
    const std::string name = r.Str(key, "");
    if (name.empty()) return "";
    if (auto cp = Icons::CodePoint(name)) return Icons::Utf8(*cp);
    r.Bad(key, "an icon name (" + Icons::Names() + ") or U+XXXX");
    return "";
}

// A button's caption: an icon, a text, or an icon before a text.
void AddCaption(UiLayout::Node& r, GameObject* go) {
    // An icon alone uses "align" like a text would. When both are present, the icon is pinned to
    // the left edge and the text starts to its right.
    const int size = FontSize(r);
    const Color textColor = r.Col("textColor", Color{0.1f, 0.1f, 0.1f, 1});
    const TextAnchor align = ParseAnchor(r.Str("align", ""), TextAnchor::MiddleCenter);
    const bool hasText = r.Has("text"), hasIcon = r.Has("icon");
    if (hasIcon) {
        Text* icon =
            AddLabel(go, "Icon", IconText(r, "icon"), r.Int("iconSize", size, 1, 256),
                     r.Col("iconColor", textColor), hasText ? TextAnchor::MiddleLeft : align, &Font::Icons());
        if (hasText) {
            auto* rt = icon->GetComponent<RectTransform>();
            rt->anchorMin = {0, 0};
            rt->anchorMax = {0, 1};
            rt->pivot = {0, 0.5f};
            // The icon's column is 1.2 times the icon size and the text starts at 1.3 times, which
            // leaves a small gap. With size 24 and inset 16 the icon spans 16 to 44.8 and the text
            // begins at 47.2, so the two factors should change together.
            rt->sizeDelta = {static_cast<float>(r.Int("iconSize", size, 1, 256)) * 1.2f, -8};
            rt->SetAnchoredPosition({r.Num("iconInset", 16), 0});
        }
    }
    if (hasText) {
        Text* label = AddLabel(go, "Text", r.Str("text", ""), size, textColor, align, r.Face());
        if (hasIcon) {
            auto* rt = label->GetComponent<RectTransform>();
            const float lead =
                r.Num("iconInset", 16) + static_cast<float>(r.Int("iconSize", size, 1, 256)) * 1.3f;
            rt->SetOffsets({lead, 4}, {-4, -4});
        }
    }
}

// A label: its text, size, colour, alignment and face.
void BuildText(UiLayout::Node& n) {
    // Labels differ from images in that "raycastTarget" is off unless the file turns it on.
    auto* t = n.object()->AddComponent<Text>();
    t->SetText(n.Str("text", ""));
    t->fontSize = FontSize(n);
    t->color = n.Col("color", Color::Black());
    t->alignment = ParseAnchor(n.Str("align", ""), TextAnchor::UpperLeft);
    t->wrap = n.Bool("wrap", true);
    t->raycastTarget = n.Bool("raycastTarget", false);
    t->font = n.Face();
}

// A glyph of the icon font, by name or code point.
void BuildIcon(UiLayout::Node& n) {
    auto* t = n.object()->AddComponent<Text>();
    t->SetText(IconText(n, "icon"));
    t->fontSize = FontSize(n);
    t->color = n.Col("color", Color::Black());
    t->alignment = ParseAnchor(n.Str("align", ""), TextAnchor::MiddleCenter);
    t->wrap = false;
    t->raycastTarget = n.Bool("raycastTarget", false);
    t->font = &Font::Icons();
}

// A button with its frame, its caption and icon, and its onClick binding.
void BuildButton(UiLayout::Node& n) {
    Image* img = AddImage(n, Color::White());
    auto* b = n.object()->AddComponent<Button>();
    ApplySelectable(n, *b, img);
    AddCaption(n, n.object());
    // The attach function is stored with the binding and runs after the builder has returned, so
    // it holds a Ref and checks it instead of keeping a raw pointer. The other widgets follow the
    // same pattern. `call({})` passes an empty value because a click carries no argument.
    Ref<Button> ref(b);
    n.Bindable("onClick", UiArgKind::None, [ref](UiHandlers::Call call) {
        if (Button* x = ref.Get()) x->onClick.AddListener([call] { call({}); });
    });
}

// A slider with its fill and handle, its range and value, and its onValueChanged binding.
void BuildSlider(UiLayout::Node& n) {
    Image* bg = AddImage(n, Color{0.8f, 0.8f, 0.8f, 1});
    auto* s = n.object()->AddComponent<Slider>();
    ApplySelectable(n, *s, bg);
    const std::string dir = n.Str("direction", "leftToRight");
    s->direction = dir == "rightToLeft"   ? Slider::Direction::RightToLeft
                   : dir == "bottomToTop" ? Slider::Direction::BottomToTop
                   : dir == "topToBottom" ? Slider::Direction::TopToBottom
                                          : Slider::Direction::LeftToRight;
    // The fill and the handle are children made here, not nodes of the file, and the slider is
    // given their rects so that it can move them.
    s->fillRect = AddPart(n.object(), "Fill", n.Col("fillColor", Color{0.2f, 0.5f, 0.9f, 1}));
    RectTransform* handle = AddPart(n.object(), "Handle", n.Col("handleColor", Color::White()));
    const float hs = n.Num("handleSize", 20);
    const bool horizontal =
        s->direction == Slider::Direction::LeftToRight || s->direction == Slider::Direction::RightToLeft;
    // The handle gets its thickness along the slider's axis only: with size 20 a horizontal slider
    // uses (20, 0) and a vertical one (0, 20).
    handle->sizeDelta = horizontal ? Vector2{hs, 0} : Vector2{0, hs};
    handle->SetAnchoredPosition({0, 0});
    s->handleRect = handle;
    // The range and the whole-number rule go in before the value. The default value is read back
    // from the slider, so "min" 10 with no "value" starts at 10.
    s->SetRange(n.Num("min", 0), n.Num("max", 1));
    s->SetWholeNumbers(n.Bool("wholeNumbers", false));
    s->SetValueWithoutNotify(n.Num("value", s->minValue()));
    s->UpdateVisuals();
    Ref<Slider> ref(s);
    // The float is widened because UiValue carries numbers as double; the drop-down does the same
    // with its index.
    n.Bindable("onValueChanged", UiArgKind::Value, [ref](UiHandlers::Call call) {
        if (Slider* x = ref.Get()) x->onValueChanged.AddListener([call](float v) { call(double(v)); });
    });
}

// A toggle with its check mark (an icon or a filled square) and its onValueChanged binding.
void BuildToggle(UiLayout::Node& n) {
    Image* box = AddImage(n, Color::White());
    auto* t = n.object()->AddComponent<Toggle>();
    ApplySelectable(n, *t, box);
    GameObject* mark = nullptr;
    if (n.Has("checkIcon")) {
        // The mark as an icon (a check or radio mark) instead of a filled square.
        Text* icon = AddLabel(n.object(), "Checkmark", IconText(n, "checkIcon"), FontSize(n),
                              n.Col("checkColor", Color{0.2f, 0.5f, 0.9f, 1}), TextAnchor::MiddleCenter,
                              &Font::Icons());
        mark = &icon->gameObject();
    } else {
        RectTransform* part =
            AddPart(n.object(), "Checkmark", n.Col("checkColor", Color{0.2f, 0.5f, 0.9f, 1}));
        part->Stretch(4);
        // The square sits 4 units inside the box, so its corner radius is 4 less and never below
        // 0: a box radius of 10 gives 6, and 2 gives 0.
        part->GetComponent<Image>()->cornerRadius = std::max(0.f, n.Num("radius", 0) - 4);
        mark = &part->gameObject();
    }
    // Both branches end in a plain GameObject, so the toggle need not know whether its mark is a
    // glyph or a square.
    t->checkmark = mark;
    t->SetIsOnWithoutNotify(n.Bool("isOn", false));
    Ref<Toggle> ref(t);
    n.Bindable("onValueChanged", UiArgKind::Flag, [ref](UiHandlers::Call call) {
        if (Toggle* x = ref.Get()) x->onValueChanged.AddListener([call](bool v) { call(v); });
    });
}

// A drop-down list with its caption and options, and its onValueChanged binding (the index).
void BuildDropdown(UiLayout::Node& n) {
    Image* img = AddImage(n, Color::White());
    auto* d = n.object()->AddComponent<Dropdown>();
    ApplySelectable(n, *d, img);
    d->captionText =
        AddLabel(n.object(), "Label", "", FontSize(n), n.Col("textColor", Color{0.1f, 0.1f, 0.1f, 1}),
                 ParseAnchor(n.Str("align", ""), TextAnchor::MiddleLeft), n.Face());
    // Entries that are not strings are dropped, which shifts the ones after them: in ["A", 2, "C"]
    // the index of "C" is 1. "value" and the event's index both count in the list as kept.
    std::vector<std::string> options;
    if (n.Has("options") && n.data()["options"].is_array())
        for (const json& opt : n.data()["options"])
            if (opt.is_string()) options.push_back(opt.get<std::string>());
    // The options go in before the value, since the value is an index into them.
    d->SetOptions(options);
    d->SetValueWithoutNotify(n.Int("value", 0, 0, 1 << 20));
    Ref<Dropdown> ref(d);
    n.Bindable("onValueChanged", UiArgKind::Index, [ref](UiHandlers::Call call) {
        if (Dropdown* x = ref.Get()) x->onValueChanged.AddListener([call](int v) { call(double(v)); });
    });
}

// A text field with its placeholder and text, and its onValueChanged and onEndEdit bindings.
void BuildInputField(UiLayout::Node& n) {
    Image* img = AddImage(n, Color::White());
    auto* f = n.object()->AddComponent<InputField>();
    ApplySelectable(n, *f, img);
    const int size = FontSize(n);
    const Color textColor = n.Col("textColor", Color{0.1f, 0.1f, 0.1f, 1});
    Text* ph = AddLabel(n.object(), "Placeholder", n.Str("placeholder", ""), size, Color{0.5f, 0.5f, 0.5f, 1},
                        TextAnchor::MiddleLeft, n.Face());
    // The placeholder is handed over as an object, whereas the typed text is handed over as a Text
    // component. Both are in place before the initial text is set.
    f->placeholder = &ph->gameObject();
    f->textComponent = AddLabel(n.object(), "Text", "", size, textColor, TextAnchor::MiddleLeft, n.Face());
    f->characterLimit = n.Int("characterLimit", 0, 0, 1 << 20);
    f->SetTextWithoutNotify(n.Str("text", ""));
    Ref<InputField> ref(f);
    n.Bindable("onValueChanged", UiArgKind::Text, [ref](UiHandlers::Call call) {
        if (InputField* x = ref.Get())
            x->onValueChanged.AddListener([call](const std::string& v) { call(v); });
    });
    // The field is the one widget here that offers two events of its own. Each gets its own
    // binding, so a file can name either or both.
    n.Bindable("onEndEdit", UiArgKind::Text, [ref](UiHandlers::Call call) {
        if (InputField* x = ref.Get()) x->onEndEdit.AddListener([call](const std::string& v) { call(v); });
    });
}

void RegisterBuiltIns(std::map<std::string, UiLayout::KindBuilder>& k) {
    // These kinds have empty builders, yet they must be listed: BuildNode logs a kind it cannot
    // find as unknown, and HasKind looks in the same table.
    k["empty"] = [](UiLayout::Node&) {};
    k["canvas"] = [](UiLayout::Node&) {};  // the loader makes the canvas itself
    k["panel"] = k["image"] = [](UiLayout::Node& n) { AddImage(n, Color::White()); };
    k["text"] = BuildText;
    k["icon"] = BuildIcon;
    k["button"] = BuildButton;
    k["slider"] = BuildSlider;
    k["toggle"] = BuildToggle;
    k["dropdown"] = BuildDropdown;
    k["inputField"] = BuildInputField;
    // Containers: an empty node whose children sit in a row, a column or a grid.
    k["row"] = k["column"] = k["grid"] = [](UiLayout::Node&) {};
}

std::map<std::string, UiLayout::KindBuilder>& Kinds() {
    // Built on first use, so RegisterKind finds the built-in kinds in place even if it is called
    // during static start-up. The initialiser fills a local map, because calling Kinds() from
    // inside it would re-enter its own initialisation.
    static std::map<std::string, UiLayout::KindBuilder> kinds = [] {
        std::map<std::string, UiLayout::KindBuilder> k;
        RegisterBuiltIns(k);
        return k;
    }();
    return kinds;
}

// A missing key means "start" without a log line; any other word is logged and also gives "start".
LayoutGroup::Align ParseAlign(const UiLayout::Node& n, const char* key) {
    const std::string s = n.Str(key, "start");
    if (s == "start") return LayoutGroup::Align::Start;
    if (s == "center") return LayoutGroup::Align::Center;
    if (s == "end") return LayoutGroup::Align::End;
    if (s == "stretch") return LayoutGroup::Align::Stretch;
    n.Bad(key, "start, center, end or stretch");
    return LayoutGroup::Align::Start;
}

// Container keys live on the node for row/column/grid kinds and under "layout" for others.
void ApplyContainer(const std::string& kind, const json& node, GameObject* go, LayoutContext& ctx) {
    // For the container kinds the node itself is the layout object, so its keys are read in place.
    // Other kinds take part only if they have a "layout" object.
    const bool isKind = kind == "row" || kind == "column" || kind == "grid";
    if (!isKind && !node.contains("layout")) return;
    const json& layout = isKind ? node : node["layout"];
    if (!layout.is_object()) {
        Log::Error(ctx.origin + ": node \"" + NameOf(node) + "\": \"layout\" should be an object; ignored");
        return;
    }
    // A second Node over the layout keys but with the same object, so error lines still name the
    // widget the keys belong to.
    const UiLayout::Node n(layout, go, ctx);
    const std::string type = isKind ? kind : n.Str("type", "column");
    auto* g = go->AddComponent<LayoutGroup>();
    g->type = type == "row"    ? LayoutGroup::Type::Row
              : type == "grid" ? LayoutGroup::Type::Grid
                               : LayoutGroup::Type::Column;
    if (type != "row" && type != "column" && type != "grid") n.Bad("type", "row, column or grid");
    // A single number is handled here because Vec accepts only pairs: 8 gives (8, 8) and [8, 4]
    // gives (8, 4).
    if (layout.contains("spacing") && layout["spacing"].is_number()) {
        const float s = layout["spacing"].get<float>();
        g->spacing = {s, s};
    } else {
        g->spacing = n.Vec("spacing", {0, 0});
    }
    g->padding = n.Edges("padding", {0, 0, 0, 0});
    g->justify = ParseAlign(n, "justify");
    // A row, column or grid prefers "childAlign" and falls back to "align" when that is absent;
    // inside a "layout" object the key is simply "align".
    g->align = ParseAlign(n, isKind ? "childAlign" : "align");
    if (isKind && !layout.contains("childAlign") && layout.contains("align"))
        g->align = ParseAlign(n, "align");
    g->columns = n.Int("columns", 1, 1, 1024);
    g->cell = n.Vec("cell", {0, 0});
}

// Declared ahead because BuildChildren and BuildNode call each other.
GameObject* BuildNode(const json& raw, Transform* parent, LayoutContext& ctx, int depth);

void BuildChildren(const json& j, GameObject* go, LayoutContext& ctx, int depth) {
    if (!j.contains("children")) return;
    if (!j["children"].is_array()) {
        Log::Error(ctx.origin + ": node \"" + go->name() + "\": \"children\" should be a list");
        return;
    }
    // Roots are at depth 0, so the deepest node built is at kMaxDepth - 1. The limit bounds the
    // recursion; a branch that goes deeper loses its children but keeps the node.
    if (depth + 1 >= UiLayout::kMaxDepth) {
        Log::Error(ctx.origin + ": node \"" + go->name() + "\": nested too deeply; children skipped");
        return;
    }
    // Styles are merged before Expand so that a style may itself supply "repeat". The copies
    // become children in list order, which is the order of the file.
    for (const json& child : j["children"])
        for (const json& copy : Expand(WithStyles(child, ctx), ctx))
            BuildNode(copy, &go->transform(), ctx, depth + 1);
}

// A canvas: its reference resolution, how it scales, its drawing order; it fills the screen.
void ApplyCanvas(UiLayout::Node& node) {
    GameObject* go = node.object();
    auto* c = go->AddComponent<Canvas>();
    c->referenceResolution = node.Vec("referenceResolution", c->referenceResolution);
    // A string has to be caught before Num sees it, since Num would log "expand" as a wrong type.
    // Any other string is logged and leaves the canvas's own match value.
    if (node.Has("match") && node.data()["match"].is_string()) {
        if (node.Str("match", "") == "expand")
            c->expand = true;
        else
            node.Bad("match", "a number from 0 to 1 or \"expand\"");
    } else {
        c->matchWidthOrHeight = Clamp01(node.Num("match", c->matchWidthOrHeight));
    }
    c->sortingOrder = node.Int("sortingOrder", 0, -32768, 32767);
    // "scaleFactor" is read only in constant mode; other values of "scaleMode" keep the canvas's
    // own mode.
    if (node.Str("scaleMode", "scale") == "constant") {
        c->scaleMode = Canvas::ScaleMode::ConstantPixelSize;
        c->scaleFactor = node.Num("scaleFactor", 1);
    }
    go->AddComponent<RectTransform>()->Stretch();
}

// Press and release, for any widget (a horn held down).
void BindPointer(UiLayout::Node& node) {
    Ref<GameObject> self(node.object());
    // Finds the trigger or adds it when a binding is attached, not while building, so nodes
    // without pointer bindings carry no EventTrigger and a node with both events shares one.
    auto trigger = [self]() -> EventTrigger* {
        GameObject* o = self.Get();
        if (!o) return nullptr;
        auto* t = o->GetComponent<EventTrigger>();
        return t ? t : o->AddComponent<EventTrigger>();
    };
    node.Bindable("onPointerDown", UiArgKind::None, [trigger](UiHandlers::Call call) {
        if (auto* t = trigger()) t->onPointerDown.AddListener([call](PointerEventData&) { call({}); });
    });
    node.Bindable("onPointerUp", UiArgKind::None, [trigger](UiHandlers::Call call) {
        if (auto* t = trigger()) t->onPointerUp.AddListener([call](PointerEventData&) { call({}); });
    });
}

// An input group over the branch: whether it is interactable, takes touches, and its alpha.
void ApplyGroup(UiLayout::Node& node, const json& group, LayoutContext& ctx) {
    if (!group.is_object()) {
        node.Bad("group", "an object");
        return;
    }
    // The nested object is read through a Node of its own, so its keys cannot be confused with the
    // widget's "interactable", while errors still name the same object.
    const UiLayout::Node g(group, node.object(), ctx);
    auto* grp = node.object()->AddComponent<InputGroup>();
    grp->interactable = g.Bool("interactable", true);
    grp->blocksRaycasts = g.Bool("blocksRaycasts", true);
    grp->alpha = Clamp01(g.Num("alpha", 1));
    grp->ignoreParentGroups = g.Bool("ignoreParentGroups", false);
}

// Builds one node and everything below it. The order matters: rect, kind builder, pointer
// bindings, event check, group, container, children, arranging, and last the active flag.
GameObject* BuildNode(const json& raw, Transform* parent, LayoutContext& ctx, int depth) {
    if (!raw.is_object()) {
        Log::Error(ctx.origin + ": a node is not an object; skipped");
        return nullptr;
    }
    // Needed even though the callers have merged styles already, because a list item of a "repeat"
    // can bring a "style" of its own into the copy. Build also comes here with an unmerged node.
    const json j = WithStyles(raw, ctx);
    const std::string kind =
        j.contains("kind") && j["kind"].is_string() ? j["kind"].get<std::string>() : "empty";
    // A node without a name is called after its kind and left out of the duplicate check, so a
    // canvas may hold any number of unnamed panels.
    const bool named = j.contains("name") && j["name"].is_string();
    const std::string name = named ? j["name"].get<std::string>() : kind;

    std::set<std::string> ownNames;
    // Names need to be unique within one canvas only. A canvas, or a root of another kind, opens a
    // fresh set and the outer one is kept for the end: two canvases may each have a "Title", but
    // one canvas may not have two.
    std::set<std::string>* outerNames = ctx.canvasNames;
    const std::string outerCanvas = ctx.canvasName;
    if (kind == "canvas" || !ctx.canvasNames) {
        ctx.canvasNames = &ownNames;
        ctx.canvasName = name;
    }
    // A duplicate marks the screen as failed, but the build carries on so that one load reports
    // every problem it meets.
    if (named && !ctx.canvasNames->insert(name).second)
        ctx.screen.Fail("node \"" + name + "\" appears twice in canvas \"" + ctx.canvasName + "\"");

    GameObject* go = GameObject::Create(name, parent);
    UiLayout::Node node(j, go, ctx);
    // A canvas takes its rect from ApplyCanvas, so it is kept away from ApplyRect. Either way the
    // rect exists before the kind's builder runs.
    if (kind == "canvas")
        ApplyCanvas(node);
    else
        ApplyRect(node, *go->AddComponent<RectTransform>());

    auto& kinds = Kinds();
    if (auto it = kinds.find(kind); it != kinds.end()) {
        it->second(node);
    } else {
        Log::Error(ctx.origin + ": node \"" + name + "\": unknown kind \"" + kind +
                   "\"; built as an empty node");
    }

    // Runs after the kind's builder and before the check below, because each Bindable call adds a
    // key to what the node offers. "onClick" on a slider then fails the screen, while a key like
    // "once" is ignored since its third letter is not upper case.
    BindPointer(node);
    // A key that looks like a binding but that this kind does not offer is a mistake in the file.
    for (auto& [key, value] : j.items())
        if (key.size() > 2 && key.rfind("on", 0) == 0 && std::isupper(static_cast<unsigned char>(key[2])) &&
            !node.Offers(key))
            ctx.screen.Fail("node \"" + name + "\": a " + kind + " has no event \"" + key + "\"");

    if (j.contains("group")) ApplyGroup(node, j["group"], ctx);
    // The group component is set up before the children exist, but they are placed only after
    // BuildChildren. Nested groups finish first, so an inner row is arranged before the column
    // around it.
    ApplyContainer(kind, j, go, ctx);
    BuildChildren(j, go, ctx, depth);
    if (auto* g = go->GetComponent<LayoutGroup>()) g->Arrange();
    // Left to the end so that children, bindings and arrangement are complete before the object is
    // switched off.
    if (!node.Bool("active", true)) go->SetActive(false);

    // `ownNames` dies with this call, so the context must stop pointing at it here. A return added
    // between the switch above and this line would have to restore both values too.
    ctx.canvasNames = outerNames;
    ctx.canvasName = outerCanvas;
    return go;
}
}  // namespace

// --- Node ---------------------------------------------------------------------------------

UiLayout::Node::Node(const json& j, GameObject* object, LayoutContext& context)
    : j_(j), object_(object), ctx_(context) {}

const std::string& UiLayout::Node::name() const {
    return object_->name();
}

// Only logs; the caller returns the default. Wrong values therefore do not fail the screen, unlike
// wrong bindings, which go through UiScreen::Fail.
void UiLayout::Node::Bad(const char* key, const std::string& expected) const {
    Log::Error(ctx_.origin + ": node \"" + name() + "\": \"" + key + "\" should be " + expected +
               "; using the default");
}

// A missing key is normal and silent, while a value of the wrong type is logged. The other typed
// readers keep to the same rule.
float UiLayout::Node::Num(const char* key, float def) const {
    if (!j_.contains(key)) return def;
    const json& v = j_[key];
    if (!v.is_number() || !std::isfinite(v.get<double>())) {
        Bad(key, "a number");
        return def;
    }
    return v.get<float>();
}

// Goes through Num, so numbers are clamped without a log line and fractions are cut toward zero.
// Values pass through float, which is exact for whole numbers up to 2^24; the limits used in this
// file stay below that.
int UiLayout::Node::Int(const char* key, int def, int lo, int hi) const {
    return static_cast<int>(
        std::clamp(Num(key, static_cast<float>(def)), static_cast<float>(lo), static_cast<float>(hi)));
}

// Strict on type: 1 or "true" in quotes is logged and gives the default.
bool UiLayout::Node::Bool(const char* key, bool def) const {
    if (!j_.contains(key)) return def;
    if (!j_[key].is_boolean()) {
        Bad(key, "true or false");
        return def;
    }
    return j_[key].get<bool>();
}

std::string UiLayout::Node::Str(const char* key, const std::string& def) const {
    if (!j_.contains(key)) return def;
    if (!j_[key].is_string()) {
        Bad(key, "a string");
        return def;
    }
    const std::string& text = j_[key].get_ref<const std::string&>();
    // Past this check the byte at kMaxText exists. The cut steps back while it stands on a UTF-8
    // continuation byte, so a three-byte character that straddles the limit is dropped whole
    // instead of leaving a broken half.
    if (text.size() <= UiLayout::kMaxText) return text;
    // Far longer than a screen can show; laid out in full it would cost every frame it is drawn.
    std::size_t cut = UiLayout::kMaxText;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // whole characters
    Log::Error(ctx_.origin + ": node \"" + name() + "\": \"" + key + "\" is longer than " +
               std::to_string(UiLayout::kMaxText) + " bytes; cut");
    return text.substr(0, cut);
}

Vector2 UiLayout::Node::Vec(const char* key, Vector2 def) const {
    if (!j_.contains(key)) return def;
    const json& v = j_[key];
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number() ||
        !std::isfinite(v[0].get<double>()) || !std::isfinite(v[1].get<double>())) {
        Bad(key, "two numbers");
        return def;
    }
    return {v[0].get<float>(), v[1].get<float>()};
}

// One number sets all four sides. A pair is repeated for the opposite sides: [8, 4] gives left 8,
// top 4, right 8, bottom 4.
Vector4 UiLayout::Node::Edges(const char* key, Vector4 def) const {
    if (!j_.contains(key)) return def;
    const json& v = j_[key];
    auto num = [](const json& x) { return x.is_number() && std::isfinite(x.get<double>()); };
    if (num(v)) {
        const float f = v.get<float>();
        return {f, f, f, f};
    }
    if (v.is_array() && (v.size() == 2 || v.size() == 4) && std::all_of(v.begin(), v.end(), num)) {
        if (v.size() == 2)
            return {v[0].get<float>(), v[1].get<float>(), v[0].get<float>(), v[1].get<float>()};
        return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v[3].get<float>()};
    }
    Bad(key, "a number, [x, y] or [left, top, right, bottom]");
    return def;
}

Color UiLayout::Node::Col(const char* key, Color def) const {
    if (!j_.contains(key)) return def;
    // A pointer, so that an "@name" can redirect it to the palette entry and both forms share the
    // parsing below. The lookup goes one level deep; an entry that itself starts with "@" is not
    // looked up again.
    const json* v = &j_[key];
    if (v->is_string() && v->get_ref<const std::string&>().rfind('@', 0) == 0) {
        const std::string ref = v->get<std::string>().substr(1);
        if (!ctx_.palette.contains(ref)) {
            Log::Error(ctx_.origin + ": node \"" + name() + "\": no palette colour \"@" + ref +
                       "\"; using the default");
            return def;
        }
        v = &ctx_.palette[ref];
    }
    bool ok = false;
    const Color c = ParseColorValue(*v, &ok);
    if (ok) return c;
    Bad(key, "\"#RRGGBB\", \"#RRGGBBAA\", [r, g, b, a] in 0..1 or \"@palette\"");
    return def;
}

Texture* UiLayout::Node::Sprite(const char* key) const {
    const std::string n = Str(key, "");
    if (n.empty()) return nullptr;
    // A lookup given in the options replaces the sprite files entirely; it is not tried first with
    // a fallback. A name that is not found is logged and gives null.
    Texture* t = ctx_.options.sprites ? ctx_.options.sprites(n) : SpriteFile::Named(n);
    if (!t) Log::Error(ctx_.origin + ": node \"" + name() + "\": no sprite named \"" + n + "\"");
    return t;
}

// Null stands for "no face chosen" and is passed on to Text::font as it is.
Font* UiLayout::Node::Face() const {
    return Bool("bold", false) ? &Font::Bold() : nullptr;
}

// Knows only the keys passed to Bindable so far, so the answer is complete only after the builder
// and BindPointer have run.
bool UiLayout::Node::Offers(const std::string& key) const {
    return std::find(offered_.begin(), offered_.end(), key) != offered_.end();
}

void UiLayout::Node::Bindable(const char* key, UiArgKind eventArg,
                              std::function<void(UiHandlers::Call)> attach) {
    // Recorded before the key is looked up, so the event counts as offered even if this node does
    // not use it.
    offered_.emplace_back(key);
    if (!j_.contains(key)) return;
    if (!j_[key].is_string()) {
        ctx_.screen.Fail("node \"" + name() + "\", " + key + ": should name a handler");
        return;
    }
    std::string why;
    // The parse result is used only as a check, to report bad text with the node's name. The
    // binding keeps the original string.
    if (!UiHandlerRef::Parse(j_[key].get<std::string>(), &why)) {
        ctx_.screen.Fail("node \"" + name() + "\", " + key + ": " + why);
        return;
    }
    UiScreen::Binding b;
    b.node = object_;
    b.nodeName = name();
    b.event = key;
    b.ref = j_[key].get<std::string>();
    b.eventArg = eventArg;
    // Nothing is attached yet: the function travels with the binding, and the screen is bound to a
    // handler table after the tree is complete.
    b.attach = std::move(attach);
    ctx_.screen.AddBinding(std::move(b));
}

// --- UiLayout -----------------------------------------------------------------------------

void UiLayout::RegisterKind(const std::string& kind, KindBuilder builder) {
    // Replaces an existing builder of the same name, built-in ones included. It affects only nodes
    // built afterwards, so custom kinds must be registered before their layouts load.
    Kinds()[kind] = std::move(builder);
}

bool UiLayout::HasKind(const std::string& kind) {
    return Kinds().count(kind) > 0;
}

UiScreen UiLayout::BuildDocument(const json& doc, const std::string& origin, const Options& options,
                                 Transform* parent) {
    // Errors are returned inside the screen, so callers always get a UiScreen, even for a document
    // that cannot be built.
    UiScreen screen(origin);
    if (!doc.is_object()) {
        screen.Fail("the layout is not a JSON object");
        return screen;
    }
    // Lives until the function returns, so it spans building, binding and filling alike.
    Runtime::BuildScope scope;
    LayoutContext ctx{origin, options, screen};
    if (doc.contains("palette")) {
        if (doc["palette"].is_object())
            ctx.palette = doc["palette"];
        else
            Log::Error(origin + ": \"palette\" should be an object of colours; ignored");
    }
    if (doc.contains("styles")) {
        if (doc["styles"].is_object())
            ctx.styles = doc["styles"];
        else
            Log::Error(origin + ": \"styles\" should be an object of named key sets; ignored");
    }
    // Pointers into `doc`, so no root is copied. The forms are tried in order: a "canvases" list,
    // a single "canvas", then the document itself as a node. An empty "canvases" list leaves no
    // roots and fails the screen.
    std::vector<const json*> roots;
    if (doc.contains("canvases") && doc["canvases"].is_array()) {
        for (const json& c : doc["canvases"]) roots.push_back(&c);
    } else if (doc.contains("canvas")) {
        roots.push_back(&doc["canvas"]);
    } else if (doc.contains("kind") || doc.contains("children") || doc.contains("name")) {
        roots.push_back(&doc);
    }
    if (roots.empty()) {
        screen.Fail("no \"canvases\", \"canvas\" or node to build");
        return screen;
    }
    // Roots get the same treatment as children, so a root canvas can use styles and "repeat".
    // BuildNode gives null for a root that is not an object, and that one is not added.
    for (const json* r : roots)
        for (const json& copy : Expand(WithStyles(*r, ctx), ctx))
            if (GameObject* go = BuildNode(copy, parent, ctx, 0)) screen.AddCanvas(go);
    // Done once after all the roots, so that bindings and fields can refer to nodes of any canvas.
    // Either table may be null, and then its step is skipped.
    if (options.handlers) screen.Bind(*options.handlers);
    if (options.fields) screen.Fill(*options.fields);
    return screen;
}

// The size and depth limits are passed to the reader, so an oversized or deeply nested file is
// refused before any node is built.
std::optional<json> UiLayout::ReadDocument(const std::string& path, std::string* error) {
    return ReadJsonFile(path, error, {kMaxFileBytes, kMaxJsonDepth});
}

UiScreen UiLayout::Load(const std::string& path, const Options& options) {
    std::string error;
    const auto doc = ReadDocument(path, &error);
    if (!doc) {
        UiScreen screen(path);
        // The screen's line names the file already.
        const std::string named = QuoteForLog(path) + ": ";
        // Removes the quoted path only when the message starts with it, so the file is not named
        // twice in one line; other messages are kept whole.
        screen.Fail(error.rfind(named, 0) == 0 ? error.substr(named.size()) : error);
        return screen;
    }
    return BuildDocument(*doc, path, options);
}

// Builds a single node with an empty palette and no styles, so "@name" colours and style names are
// logged as missing. "repeat" works for its children but has no effect on the node itself, because
// Expand is not called here.
GameObject* UiLayout::Build(const json& node, Transform* parent, const Options& options) {
    if (!node.is_object()) {
        Log::Error("UI layout: a node is not an object; skipped");
        return nullptr;
    }
    UiScreen screen("layout");
    Runtime::BuildScope scope;
    LayoutContext ctx{"layout", options, screen};
    GameObject* go = BuildNode(node, parent, ctx, 0);
    if (options.handlers) screen.Bind(*options.handlers);
    if (options.fields && go) {
        // The object is added before Fill so that the screen has a tree in which to look for the
        // fields' nodes.
        screen.AddCanvas(go);
        screen.Fill(*options.fields);
    }
    return go;
}

GameObject* UiLayout::Parse(const std::string& text, Transform* parent, const Options& options,
                            const std::string& origin) {
    std::string error;
    const auto j = ParseJson(text, kMaxJsonDepth, &error);
    // Text that is not valid JSON is logged and gives null. Anything that parses takes the same
    // path as a file, with `origin` in place of the path in error lines.
    if (!j) {
        Log::Error("UI layout " + origin + ": " + error);
        return nullptr;
    }
    return BuildDocument(*j, origin, options, parent).root();
}

}  // namespace engine
