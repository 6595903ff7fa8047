/*
 * Keeps one colour both as RGB and as hue, saturation and value, and holds a set of widgets in
 * step with it. A pick on the field, hue bar, sliders or hex entry changes one form, derives the
 * other and ends in Changed, which redraws every widget. The colour then goes to the paint target,
 * either at once or on the next Update. Start wires the widgets and must run after the layout has
 * filled the fields; showing_ keeps a redraw from being taken for a new pick.
 */
#include "services/colorpicker/ColorPicker.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFields.h"
#include "engine/ui/UiLayout.h"

namespace services {

using engine::Color;

namespace {

// One source shared by all pickers. As a function static it is ready on first use, whatever the
// order in which other statics are set up.
ColorPicker::TargetSource& Source() {
    static ColorPicker::TargetSource source;
    return source;
}

// NaN is tested first because std::clamp would hand it back unchanged, and converting it to an
// integer later is undefined.
float Clamp01(float v) {
    return std::isnan(v) ? 0.f : std::clamp(v, 0.f, 1.f);
}

// Rounds instead of cutting off, so a byte divided by 255 comes back as the same byte even if the
// product lands just below it. 0.5 gives 127.5 and so 128.
int Byte(float v) {
    return static_cast<int>(std::nearbyint(Clamp01(v) * 255.f));
}

// The picker's own widgets inside its rectangle: the field and the hue bar above, the three
// channel sliders with their values below, the hex entry and the swatch at the bottom right.
// Every part is placed by its anchors alone ("size": [0, 0]), so the picker fills exactly the
// rectangle it is given.
const char* kInnerLayout = R"({
  "name": "Picker", "kind": "empty", "stretch": 0, "children": [
    {"name": "Field", "kind": "image", "anchorMin": [0, 0], "anchorMax": [0.8, 0.6], "size": [0, 0], "children": [
      {"name": "Cursor", "kind": "image", "size": [22, 22], "radius": 11, "color": "#FFFFFF"}]},
    {"name": "Hue", "kind": "image", "anchorMin": [0.86, 0], "anchorMax": [1, 0.6], "size": [0, 0], "children": [
      {"name": "HueCursor", "kind": "image", "size": [86, 10],
       "color": "#FFFFFF"}]},
    {"name": "Red", "kind": "slider", "anchorMin": [0, 0.645], "anchorMax": [0.8, 0.705], "size": [0, 0],
     "max": 255, "wholeNumbers": true, "color": "#2A3F58", "fillColor": "#D03030", "handleSize": 24},
    {"name": "RedValue", "kind": "text", "anchorMin": [0.84, 0.63], "anchorMax": [1, 0.72], "size": [0, 0],
     "text": "255", "fontSize": 28, "bold": true, "color": "#FFFFFF", "align": "middleRight"},
    {"name": "Green", "kind": "slider", "anchorMin": [0, 0.745], "anchorMax": [0.8, 0.805], "size": [0, 0],
     "max": 255, "wholeNumbers": true, "color": "#2A3F58", "fillColor": "#30B040", "handleSize": 24},
    {"name": "GreenValue", "kind": "text", "anchorMin": [0.84, 0.73], "anchorMax": [1, 0.82], "size": [0, 0],
     "text": "255", "fontSize": 28, "bold": true, "color": "#FFFFFF", "align": "middleRight"},
    {"name": "Blue", "kind": "slider", "anchorMin": [0, 0.845], "anchorMax": [0.8, 0.905], "size": [0, 0],
     "max": 255, "wholeNumbers": true, "color": "#2A3F58", "fillColor": "#3050D0", "handleSize": 24},
    {"name": "BlueValue", "kind": "text", "anchorMin": [0.84, 0.83], "anchorMax": [1, 0.92], "size": [0, 0],
     "text": "255", "fontSize": 28, "bold": true, "color": "#FFFFFF", "align": "middleRight"},
    {"name": "Hex", "kind": "inputField", "anchorMin": [0, 0.935], "anchorMax": [0.6, 1], "size": [0, 0],
     "characterLimit": 7, "fontSize": 30, "text": "FFFFFF"},
    {"name": "Swatch", "kind": "image", "anchorMin": [0.66, 0.935], "anchorMax": [1, 1], "size": [0, 0], "radius": 8}
  ]})";

// Both anchors collapse to one point, a fraction of the parent's size, so the marker keeps its
// place when the parent is resized. y runs downwards, 0 being the top edge.
void PlaceAt(engine::Image* image, float x, float y) {
    if (!image) return;
    if (auto* rt = image->GetComponent<engine::RectTransform>()) {
        rt->anchorMin = {x, y};
        rt->anchorMax = {x, y};
        rt->SetAnchoredPosition({0, 0});
    }
}

}  // namespace

// Turns a screen position into fractions of the rectangle: with x 100 and width 200, a pointer at
// 150 gives 0.25. A drag that leaves the rectangle sticks to its edge through the clamp.
void PickerArea::Point(const engine::PointerEventData& e) {
    auto* rt = GetComponent<engine::RectTransform>();
    if (!rt || !onPoint) return;
    const engine::UiRect r = rt->screenRect();
    // An area without size would divide by zero.
    if (r.width <= 0 || r.height <= 0) return;
    onPoint({Clamp01((e.position.x - r.x) / r.width), Clamp01((e.position.y - r.y) / r.height)});
}

ColorPicker::ColorPicker() = default;
ColorPicker::~ColorPicker() = default;

void ColorPicker::SetTargetSource(TargetSource source) {
    Source() = std::move(source);
}

void ColorPicker::RegisterKind() {
    engine::UiLayout::RegisterKind("colorPicker", [](engine::UiLayout::Node& n) {
        auto* picker = n.object()->AddComponent<ColorPicker>();
        picker->paintType = n.Int("paintType", 0, 0, 4);
        if (n.Has("color")) {
            const Color c = n.Col("color", Color::White());
            // Written straight to the members, not through SetColor, so building a screen sends
            // nothing to the paint target.
            picker->rgb_ = {c.r, c.g, c.b, 1.f};
            RgbToHsv(picker->rgb_, picker->h_, picker->s_, picker->v_);
        }
        engine::UiFields fields("colorPicker");
        // The names are registered before Build, which fills the picker's widget references from
        // them.
        picker->Fields(fields);
        engine::UiLayout::Options options;
        options.fields = &fields;
        engine::UiLayout::Build(nlohmann::json::parse(kInnerLayout), &n.object()->transform(), options);
    });
}

// The hue circle is cut into six sectors, in each of which one channel is at v, one at p and one
// moves between them by f. For h 0.25 with s and v at 1, hh is 1.5, the sector 1 and f 0.5, giving
// (0.5, 1, 0).
Color ColorPicker::HsvToRgb(float h, float s, float v, float a) {
    h = Clamp01(h);
    s = Clamp01(s);
    v = Clamp01(v);
    // Hue 1 is the same red as hue 0. Left at 6 it would fall into the default case with f 0 and
    // come out as magenta.
    const float hh = (h >= 1.f ? 0.f : h) * 6.f;
    const int sector = static_cast<int>(hh);
    const float f = hh - static_cast<float>(sector);
    const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (sector) {
        case 0:
            return {v, t, p, a};
        case 1:
            return {q, v, p, a};
        case 2:
            return {p, v, t, a};
        case 3:
            return {p, q, v, a};
        case 4:
            return {t, p, v, a};
        default:
            return {v, p, q, a};
    }
}

// The largest channel picks the third of the hue circle, and the difference of the other two gives
// the offset within it. (1, 0.5, 0) gives hh 0.5 and h 1/12.
void ColorPicker::RgbToHsv(const Color& c, float& h, float& s, float& v, float hueIfGrey) {
    const float r = Clamp01(c.r), g = Clamp01(c.g), b = Clamp01(c.b);
    const float mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn;
    v = mx;
    s = mx > 0 ? d / mx : 0.f;
    // A grey has no hue, and d would be a zero divisor below. The caller's hue is returned
    // instead, so the hue bar need not jump.
    if (d <= 0) {
        h = hueIfGrey;
        return;
    }
    float hh;
    if (mx == r)
        hh = std::fmod((g - b) / d, 6.f);
    else if (mx == g)
        hh = (b - r) / d + 2.f;
    else
        hh = (r - g) / d + 4.f;
    // Reds leaning to blue come out negative: (1, 0, 0.5) gives -0.5, which wraps to 5.5 and h of
    // about 0.917.
    if (hh < 0) hh += 6.f;
    h = hh / 6.f;
}

// Strips a single leading '#', so the entry works with or without it.
std::optional<Color> ColorPicker::ParseHexEntry(std::string_view text) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    return engine::ParseHexRgb(text);
}

std::string ColorPicker::HexText() const {
    return engine::HexRgb(rgb_);
}

void ColorPicker::SetColor(const Color& colour) {
    rgb_ = {Clamp01(colour.r), Clamp01(colour.g), Clamp01(colour.b), Clamp01(colour.a)};
    // The old h_ goes in by value as the hue for greys, so it is read before the same member is
    // written.
    RgbToHsv(rgb_, h_, s_, v_, h_);
    Changed(true);
}

void ColorPicker::ShowColorWithoutNotify(const Color& colour) {
    rgb_ = {Clamp01(colour.r), Clamp01(colour.g), Clamp01(colour.b), Clamp01(colour.a)};
    RgbToHsv(rgb_, h_, s_, v_, h_);
    // Drops a pick still waiting, otherwise the next Update would send the colour that was only
    // meant to be shown.
    pending_ = false;
    ShowColour();
}

// s_ and v_ are kept as picked, not derived back from RGB: at value 0 the colour is black and the
// saturation would return as 0, throwing the cursor to the left edge.
void ColorPicker::PickField(float saturation, float value) {
    s_ = Clamp01(saturation);
    v_ = Clamp01(value);
    rgb_ = HsvToRgb(h_, s_, v_, rgb_.a);
    Changed(false);
}

// On a grey or black the RGB stays the same, but h_ still moves and the field is repainted in the
// new hue.
void ColorPicker::PickHue(float hue) {
    h_ = Clamp01(hue);
    rgb_ = HsvToRgb(h_, s_, v_, rgb_.a);
    Changed(false);
}

// Channels are 0 red, 1 green, 2 blue; other numbers are ignored.
void ColorPicker::PickChannel(int channel, float value) {
    if (channel < 0 || channel > 2) return;
    (channel == 0 ? rgb_.r : channel == 1 ? rgb_.g : rgb_.b) = Clamp01(value);
    RgbToHsv(rgb_, h_, s_, v_, h_);
    Changed(false);
}

bool ColorPicker::SubmitHex(std::string_view text) {
    const auto parsed = ParseHexEntry(text);
    if (!parsed) {
        ShowColour();  // the entry shows the current colour again
        return false;
    }
    // The entry carries no alpha, so the current one is kept.
    rgb_ = {parsed->r, parsed->g, parsed->b, rgb_.a};
    RgbToHsv(rgb_, h_, s_, v_, h_);
    Changed(true);
    return true;
}

// A drag can report many points within a frame; with atOnce false they merge into one send of the
// latest colour in Update. An immediate send clears the flag so the same colour does not go out
// twice.
void ColorPicker::Changed(bool atOnce) {
    ShowColour();
    if (atOnce) {
        pending_ = false;
        Send();
    } else {
        pending_ = true;
    }
}

// The target is asked for anew on each send, so none is held between picks. Without a source or a
// target the picker still shows the colour.
void ColorPicker::Send() {
    if (!Source()) return;
    if (PaintTarget* target = Source()()) target->SetColor(rgb_, paintType);
}

void ColorPicker::Update() {
    if (!pending_) return;
    // Cleared before sending, so a pick made while the target handles this one waits for the next
    // Update.
    pending_ = false;
    Send();
}

void ColorPicker::Fields(engine::UiFields& f) {
    f.Add("field", "Field", field);
    f.Add("cursor", "Cursor", cursor);
    f.Add("hueBar", "Hue", hueBar);
    f.Add("hueCursor", "HueCursor", hueCursor);
    f.Add("swatch", "Swatch", swatch);
    f.Add("red", "Red", red);
    f.Add("green", "Green", green);
    f.Add("blue", "Blue", blue);
    f.Add("redValue", "RedValue", redValue);
    f.Add("greenValue", "GreenValue", greenValue);
    f.Add("blueValue", "BlueValue", blueValue);
    f.Add("hex", "Hex", hex);
}

void ColorPicker::Start() {
    if (engine::Image* f = field.Get()) {
        fieldTexture_ = std::make_unique<engine::Texture>(32, 32);
        // The image gets a raw pointer while the picker owns the texture, so the texture must last
        // as long as the image draws it.
        f->SetSprite(fieldTexture_.get());
        auto* area = f->gameObject().AddComponent<PickerArea>();
        // Full value is at the top of the field, while p.y counts from the top down.
        area->onPoint = [this](engine::Vector2 p) { PickField(p.x, 1.f - p.y); };
    }
    if (engine::Image* bar = hueBar.Get()) {
        hueTexture_ = std::make_unique<engine::Texture>(1, 64);
        auto& px = hueTexture_->pixels();
        for (int y = 0; y < 64; ++y) {
            // Dividing by 63 puts hue 0 in the first row and exactly 1 in the last, so the bar
            // begins and ends in red.
            const Color c = HsvToRgb(static_cast<float>(y) / 63.f, 1, 1);
            px[static_cast<size_t>(y) * 4 + 0] = static_cast<uint8_t>(Byte(c.r));
            px[static_cast<size_t>(y) * 4 + 1] = static_cast<uint8_t>(Byte(c.g));
            px[static_cast<size_t>(y) * 4 + 2] = static_cast<uint8_t>(Byte(c.b));
            px[static_cast<size_t>(y) * 4 + 3] = 255;
        }
        hueTexture_->MarkChanged();
        bar->SetSprite(hueTexture_.get());
        auto* area = bar->gameObject().AddComponent<PickerArea>();
        area->onPoint = [this](engine::Vector2 p) { PickHue(p.y); };
    }
    engine::Slider* sliders[3] = {red.Get(), green.Get(), blue.Get()};
    for (int i = 0; i < 3; ++i)
        if (engine::Slider* s = sliders[i]) {
            s->SetRange(0, 255);
            s->SetWholeNumbers(true);
            s->onValueChanged.AddListener([this, i](float v) {
                // Sliders run from 0 to 255, the colour from 0 to 1.
                if (!showing_) PickChannel(i, v / 255.f);
            });
        }
    if (engine::InputField* h = hex.Get()) {
        h->characterLimit = 7;
        h->onEndEdit.AddListener([this](const std::string& text) {
            if (!showing_) SubmitHex(text);
        });
    }
    // Shown, not sent: a screen that opens the picker changes nothing until the player picks.
    ShowColour();
}

void ColorPicker::PaintFieldTexture() {
    // The field depends on the hue alone, so moves within it and most redraws at the same hue skip
    // 1024 conversions.
    if (!fieldTexture_ || textureHue_ == h_) return;
    textureHue_ = h_;
    auto& px = fieldTexture_->pixels();
    // The width serves for both axes, so the texture must stay square.
    const int n = fieldTexture_->width();
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const Color c =
                HsvToRgb(h_, static_cast<float>(x) / (n - 1), 1.f - static_cast<float>(y) / (n - 1));
            // Four bytes per pixel, row by row: x 3, y 2 in a 32 wide texture starts at byte 268.
            const size_t i = (static_cast<size_t>(y) * n + x) * 4;
            px[i] = static_cast<uint8_t>(Byte(c.r));
            px[i + 1] = static_cast<uint8_t>(Byte(c.g));
            px[i + 2] = static_cast<uint8_t>(Byte(c.b));
            px[i + 3] = 255;
        }
    fieldTexture_->MarkChanged();
}

void ColorPicker::ShowColour() {
    // While set, the slider and hex listeners ignore changes, which would otherwise feed rounded
    // values back into the colour.
    showing_ = true;
    PaintFieldTexture();
    PlaceAt(cursor.Get(), s_, 1.f - v_);
    PlaceAt(hueCursor.Get(), 0.5f, h_);
    // Drawn opaque whatever the alpha, so the swatch shows the plain colour.
    if (engine::Image* sw = swatch.Get()) sw->color = {rgb_.r, rgb_.g, rgb_.b, 1.f};
    const float ch[3] = {rgb_.r, rgb_.g, rgb_.b};
    engine::Slider* sliders[3] = {red.Get(), green.Get(), blue.Get()};
    engine::Text* values[3] = {redValue.Get(), greenValue.Get(), blueValue.Get()};
    for (int i = 0; i < 3; ++i) {
        // Only the display is rounded to whole bytes; rgb_ keeps its fraction, so 0.5 shows as 128
        // and stays 0.5.
        if (sliders[i]) sliders[i]->SetValueWithoutNotify(static_cast<float>(Byte(ch[i])));
        if (values[i]) values[i]->SetText(std::to_string(Byte(ch[i])));
    }
    if (engine::InputField* h = hex.Get()) h->SetTextWithoutNotify(HexText());
    showing_ = false;
}

}  // namespace services
