#include "engine/ui/UiLayout.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/InputGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {

namespace {
using nlohmann::json;

struct Reader {
    const json& j;
    const std::string& where;

    void Bad(const std::string& key, const std::string& expected) const {
        Log::Error("UI layout \"" + where + "\": \"" + key + "\" should be " + expected +
                   "; using the default");
    }
    bool Has(const char* key) const { return j.contains(key); }
    float Num(const char* key, float def) const {
        if (!j.contains(key)) return def;
        const json& v = j[key];
        if (!v.is_number() || !std::isfinite(v.get<double>())) {
            Bad(key, "a number");
            return def;
        }
        return v.get<float>();
    }
    int Int(const char* key, int def, int lo, int hi) const {
        return static_cast<int>(
            std::clamp(Num(key, static_cast<float>(def)), static_cast<float>(lo), static_cast<float>(hi)));
    }
    bool Bool(const char* key, bool def) const {
        if (!j.contains(key)) return def;
        if (!j[key].is_boolean()) {
            Bad(key, "true or false");
            return def;
        }
        return j[key].get<bool>();
    }
    std::string Str(const char* key, const std::string& def) const {
        if (!j.contains(key)) return def;
        if (!j[key].is_string()) {
            Bad(key, "a string");
            return def;
        }
        return j[key].get<std::string>();
    }
    Vector2 Vec(const char* key, Vector2 def) const {
        if (!j.contains(key)) return def;
        const json& v = j[key];
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number() ||
            !std::isfinite(v[0].get<double>()) || !std::isfinite(v[1].get<double>())) {
            Bad(key, "two numbers");
            return def;
        }
        return {v[0].get<float>(), v[1].get<float>()};
    }
    Color Col(const char* key, Color def) const {
        if (!j.contains(key)) return def;
        const json& v = j[key];
        if (v.is_string()) {
            if (auto c = ParseHexColor(v.get<std::string>())) return *c;
        } else if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
            float c[4] = {1, 1, 1, 1};
            bool ok = true;
            for (size_t i = 0; i < v.size(); ++i) {
                ok = ok && v[i].is_number() && std::isfinite(v[i].get<double>());
                if (ok) c[i] = Clamp01(v[i].get<float>());
            }
            if (ok) return {c[0], c[1], c[2], c[3]};
        }
        Bad(key, "\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a] in 0..1");
        return def;
    }
};

TextAnchor ParseAnchor(const std::string& s, TextAnchor def) {
    static const char* names[] = {"upperLeft",   "upperCenter", "upperRight",  "middleLeft", "middleCenter",
                                  "middleRight", "lowerLeft",   "lowerCenter", "lowerRight"};
    for (int i = 0; i < 9; ++i)
        if (s == names[i]) return static_cast<TextAnchor>(i);
    return def;
}

Texture* Sprite(const Reader& r, const char* key, const UiLayout::Options& o) {
    const std::string name = r.Str(key, "");
    if (name.empty() || !o.sprites) return nullptr;
    Texture* t = o.sprites(name);
    if (!t) Log::Error("UI layout \"" + r.where + "\": no sprite named \"" + name + "\"");
    return t;
}

void ApplyRect(const Reader& r, RectTransform& rt) {
    if (r.Has("stretch")) {
        rt.Stretch(r.Num("stretch", 0));
        return;
    }
    if (r.Has("anchor")) rt.anchorMin = rt.anchorMax = r.Vec("anchor", {0.5f, 0.5f});
    rt.anchorMin = r.Vec("anchorMin", rt.anchorMin);
    rt.anchorMax = r.Vec("anchorMax", rt.anchorMax);
    rt.pivot = r.Vec("pivot", rt.pivot);
    if (r.Has("offsetMin") || r.Has("offsetMax")) {
        rt.SetOffsets(r.Vec("offsetMin", {0, 0}), r.Vec("offsetMax", {0, 0}));
        return;
    }
    rt.sizeDelta = r.Vec("size", rt.sizeDelta);
    rt.SetAnchoredPosition(r.Vec("position", {0, 0}));
}

Text* AddLabel(GameObject* parent, const std::string& name, const std::string& text, int size, Color color,
               TextAnchor align) {
    GameObject* o = GameObject::Create(name, &parent->transform());
    o->AddComponent<RectTransform>()->Stretch(4);
    auto* t = o->AddComponent<Text>();
    t->SetText(text);
    t->fontSize = size;
    t->color = color;
    t->alignment = align;
    return t;
}

RectTransform* AddPart(GameObject* parent, const std::string& name, Color color) {
    GameObject* o = GameObject::Create(name, &parent->transform());
    auto* rt = o->AddComponent<RectTransform>();
    rt->Stretch();
    o->AddComponent<Image>()->color = color;
    return rt;
}

void ApplySelectable(const Reader& r, Selectable& s, Image* img, const UiLayout::Options& o) {
    s.interactable = r.Bool("interactable", true);
    s.targetGraphic = img;
    const std::string t = r.Str("transition", "tint");
    if (t == "none") s.transition = Selectable::Transition::None;
    if (t == "swap") s.transition = Selectable::Transition::SpriteSwap;
    s.pressedSprite = Sprite(r, "pressedSprite", o);
    s.disabledSprite = Sprite(r, "disabledSprite", o);
    s.highlightedSprite = Sprite(r, "highlightedSprite", o);
}

Image* AddImage(const Reader& r, GameObject* go, const UiLayout::Options& o, Color def) {
    auto* img = go->AddComponent<Image>();
    img->color = r.Col("color", def);
    img->sprite = Sprite(r, "sprite", o);
    img->raycastTarget = r.Bool("raycastTarget", true);
    if (r.Has("fill") && r.j["fill"].is_object()) {
        const Reader f{r.j["fill"], r.where};
        img->type = Image::Type::Filled;
        const std::string method = f.Str("method", "horizontal");
        img->fillMethod = method == "radial"     ? Image::FillMethod::Radial360
                          : method == "vertical" ? Image::FillMethod::Vertical
                                                 : Image::FillMethod::Horizontal;
        const std::string origin = f.Str("origin", img->fillMethod == Image::FillMethod::Radial360  ? "top"
                                                   : img->fillMethod == Image::FillMethod::Vertical ? "bottom"
                                                                                                    : "left");
        img->fillOrigin = origin == "right"    ? Image::FillOrigin::Right
                          : origin == "top"    ? Image::FillOrigin::Top
                          : origin == "bottom" ? Image::FillOrigin::Bottom
                                               : Image::FillOrigin::Left;
        img->fillClockwise = f.Bool("clockwise", true);
        img->SetFillAmount(f.Num("amount", 1));
    }
    return img;
}

GameObject* BuildNode(const json& j, Transform* parent, const UiLayout::Options& o, int depth) {
    if (!j.is_object()) {
        Log::Error("UI layout: a node is not an object; skipped");
        return nullptr;
    }
    const std::string kind =
        j.contains("kind") && j["kind"].is_string() ? j["kind"].get<std::string>() : "empty";
    const std::string name =
        j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : kind;
    const Reader r{j, name};
    GameObject* go = GameObject::Create(name, parent);
    if (kind == "canvas") {
        auto* c = go->AddComponent<Canvas>();
        c->referenceResolution = r.Vec("referenceResolution", c->referenceResolution);
        c->matchWidthOrHeight = Clamp01(r.Num("match", c->matchWidthOrHeight));
        c->sortingOrder = r.Int("sortingOrder", 0, -32768, 32767);
        if (r.Str("scaleMode", "scale") == "constant") {
            c->scaleMode = Canvas::ScaleMode::ConstantPixelSize;
            c->scaleFactor = r.Num("scaleFactor", 1);
        }
        go->AddComponent<RectTransform>()->Stretch();
    } else {
        ApplyRect(r, *go->AddComponent<RectTransform>());
    }

    const int fontSize = r.Int("fontSize", 24, 1, 256);
    const Color textColor = r.Col("textColor", Color{0.1f, 0.1f, 0.1f, 1});
    const TextAnchor align = ParseAnchor(r.Str("align", ""), TextAnchor::MiddleCenter);
    if (kind == "panel" || kind == "image") {
        AddImage(r, go, o, Color::White());
    } else if (kind == "text") {
        auto* t = go->AddComponent<Text>();
        t->SetText(r.Str("text", ""));
        t->fontSize = fontSize;
        t->color = r.Col("color", Color::Black());
        t->alignment = ParseAnchor(r.Str("align", ""), TextAnchor::UpperLeft);
        t->wrap = r.Bool("wrap", true);
        t->raycastTarget = r.Bool("raycastTarget", false);
    } else if (kind == "button") {
        Image* img = AddImage(r, go, o, Color::White());
        ApplySelectable(r, *go->AddComponent<Button>(), img, o);
        if (r.Has("text")) AddLabel(go, "Text", r.Str("text", ""), fontSize, textColor, align);
    } else if (kind == "slider") {
        Image* bg = AddImage(r, go, o, Color{0.8f, 0.8f, 0.8f, 1});
        auto* s = go->AddComponent<Slider>();
        ApplySelectable(r, *s, bg, o);
        const std::string dir = r.Str("direction", "leftToRight");
        s->direction = dir == "rightToLeft"   ? Slider::Direction::RightToLeft
                       : dir == "bottomToTop" ? Slider::Direction::BottomToTop
                       : dir == "topToBottom" ? Slider::Direction::TopToBottom
                                              : Slider::Direction::LeftToRight;
        s->fillRect = AddPart(go, "Fill", r.Col("fillColor", Color{0.2f, 0.5f, 0.9f, 1}));
        RectTransform* handle = AddPart(go, "Handle", r.Col("handleColor", Color::White()));
        const float hs = r.Num("handleSize", 20);
        const bool horizontal =
            s->direction == Slider::Direction::LeftToRight || s->direction == Slider::Direction::RightToLeft;
        handle->sizeDelta = horizontal ? Vector2{hs, 0} : Vector2{0, hs};
        handle->SetAnchoredPosition({0, 0});
        s->handleRect = handle;
        s->SetRange(r.Num("min", 0), r.Num("max", 1));
        s->SetWholeNumbers(r.Bool("wholeNumbers", false));
        s->SetValueWithoutNotify(r.Num("value", s->minValue()));
        s->UpdateVisuals();
    } else if (kind == "toggle") {
        Image* box = AddImage(r, go, o, Color::White());
        auto* t = go->AddComponent<Toggle>();
        ApplySelectable(r, *t, box, o);
        RectTransform* mark = AddPart(go, "Checkmark", r.Col("checkColor", Color{0.2f, 0.5f, 0.9f, 1}));
        mark->Stretch(4);
        t->checkmark = &mark->gameObject();
        t->SetIsOnWithoutNotify(r.Bool("isOn", false));
    } else if (kind == "dropdown") {
        Image* img = AddImage(r, go, o, Color::White());
        auto* d = go->AddComponent<Dropdown>();
        ApplySelectable(r, *d, img, o);
        d->captionText = AddLabel(go, "Label", "", fontSize, textColor,
                                  ParseAnchor(r.Str("align", ""), TextAnchor::MiddleLeft));
        std::vector<std::string> options;
        if (j.contains("options") && j["options"].is_array())
            for (const json& opt : j["options"])
                if (opt.is_string()) options.push_back(opt.get<std::string>());
        d->SetOptions(options);
        d->SetValueWithoutNotify(r.Int("value", 0, 0, 1 << 20));
    } else if (kind == "inputField") {
        Image* img = AddImage(r, go, o, Color::White());
        auto* f = go->AddComponent<InputField>();
        ApplySelectable(r, *f, img, o);
        Text* ph = AddLabel(go, "Placeholder", r.Str("placeholder", ""), fontSize, Color{0.5f, 0.5f, 0.5f, 1},
                            TextAnchor::MiddleLeft);
        f->placeholder = &ph->gameObject();
        f->textComponent = AddLabel(go, "Text", "", fontSize, textColor, TextAnchor::MiddleLeft);
        f->characterLimit = r.Int("characterLimit", 0, 0, 1 << 20);
        f->SetTextWithoutNotify(r.Str("text", ""));
    } else if (kind != "empty" && kind != "canvas") {
        Log::Error("UI layout \"" + name + "\": unknown kind \"" + kind + "\"; built as an empty node");
    }

    if (j.contains("group")) {
        const Reader g{j["group"], name};
        if (j["group"].is_object()) {
            auto* grp = go->AddComponent<InputGroup>();
            grp->interactable = g.Bool("interactable", true);
            grp->blocksRaycasts = g.Bool("blocksRaycasts", true);
            grp->alpha = Clamp01(g.Num("alpha", 1));
            grp->ignoreParentGroups = g.Bool("ignoreParentGroups", false);
        } else {
            r.Bad("group", "an object");
        }
    }

    if (j.contains("children")) {
        if (!j["children"].is_array()) {
            r.Bad("children", "a list");
        } else if (depth + 1 >= UiLayout::kMaxDepth) {
            Log::Error("UI layout \"" + name + "\": nested too deeply; children skipped");
        } else {
            for (const json& child : j["children"]) BuildNode(child, &go->transform(), o, depth + 1);
        }
    }
    if (!r.Bool("active", true)) go->SetActive(false);
    return go;
}
}  // namespace

GameObject* UiLayout::Build(const nlohmann::json& node, Transform* parent, const Options& options) {
    Runtime::BuildScope scope;
    return BuildNode(node, parent, options, 0);
}

GameObject* UiLayout::Parse(const std::string& text, Transform* parent, const Options& options,
                            const std::string& origin) {
    const json j = json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        Log::Error("UI layout " + origin + " is not valid JSON");
        return nullptr;
    }
    return Build(j, parent, options);
}

GameObject* UiLayout::Load(const std::string& path, Transform* parent, const Options& options) {
    std::ifstream in(path);
    if (!in) {
        Log::Error("cannot read the UI layout " + path);
        return nullptr;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str(), parent, options, path);
}

}  // namespace engine
