// The colour picker of the customization screens, a UI widget kind ("colorPicker"): a
// saturation/value field with its cursor, a hue bar, red/green/blue sliders with their values,
// a hex entry (six digits, with or without "#"; anything else is refused and the entry shows
// the current colour again) and a swatch. Every change of colour (field, hue bar, slider,
// a valid hex entry, SetColor from outside) is sent to the live paint target with the
// picker's paintType; drags send at most once per frame. Starting only shows the colour.
// The game supplies the target through SetTargetSource, so this layer never sees the game.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandler.h"

namespace engine {
class UiFields;
class Image;
class InputField;
class Slider;
class Text;
class Texture;
class RectTransform;
}  // namespace engine

namespace services {

// What a colour change paints: the vehicle's customization, as the game provides it.
class PaintTarget {
public:
    virtual ~PaintTarget() = default;
    virtual void SetColor(const engine::Color& colour, int paintType) = 0;
};

class ColorPicker : public engine::Component {
public:
    // Gives the live target, or null when there is none; unset: nothing is painted.
    using TargetSource = std::function<PaintTarget*()>;
    static void SetTargetSource(TargetSource source);
    // Registers the widget kind "colorPicker" with the UI loader (idempotent).
    static void RegisterKind();

    int paintType = 0;

    engine::Color color() const { return rgb_; }
    float hue() const { return h_; }
    float saturation() const { return s_; }
    float value() const { return v_; }
    // A colour set from outside: shown and sent at once.
    void SetColor(const engine::Color& colour);
    // Shows a colour without sending it (a screen opening on the part's own colour); a drag
    // pending from before is dropped.
    void ShowColorWithoutNotify(const engine::Color& colour);
    // Drags (sent once per frame): a point of the field (saturation left to right, value
    // bottom to top, both 0..1), the hue bar (0..1), a channel slider (0 red, 1 green, 2 blue).
    void PickField(float saturation, float value);
    void PickHue(float hue);
    void PickChannel(int channel, float value);
    // The hex entry: true and sent when accepted; refused texts change nothing.
    bool SubmitHex(std::string_view text);
    // The current colour as the entry shows it: six upper-case digits.
    std::string HexText() const;

    static engine::Color HsvToRgb(float h, float s, float v, float a = 1.f);
    // Hue, saturation and value of a colour; hue keeps `hueIfGrey` when the colour has none.
    static void RgbToHsv(const engine::Color& c, float& h, float& s, float& v, float hueIfGrey = 0.f);
    // Six hex digits with or without a leading "#"; empty for anything else.
    static std::optional<engine::Color> ParseHexEntry(std::string_view text);

    // The widgets the kind builds inside the picker, filled as it builds them (Fields).
    engine::Ref<engine::Image> field, cursor, hueBar, hueCursor, swatch;
    engine::Ref<engine::Slider> red, green, blue;
    engine::Ref<engine::Text> redValue, greenValue, blueValue;
    engine::Ref<engine::InputField> hex;
    void Fields(engine::UiFields& f);

    ColorPicker();
    ~ColorPicker() override;
    void Start() override;
    void Update() override;

private:
    void Changed(bool atOnce);
    void Send();
    void ShowColour();
    void PaintFieldTexture();

    float h_ = 0, s_ = 0, v_ = 1;
    engine::Color rgb_ = engine::Color::White();
    bool pending_ = false;  // a drag changed the colour since the last send
    bool showing_ = false;  // widgets being set from the colour: their events are ours
    std::unique_ptr<engine::Texture> fieldTexture_, hueTexture_;
    float textureHue_ = -1;
};

// A press or drag on a rectangle, given as a point in 0..1 (x right, y down).
class PickerArea : public engine::Component, public engine::PointerHandler {
public:
    std::function<void(engine::Vector2)> onPoint;
    void OnPointerDown(engine::PointerEventData& e) override { Point(e); }
    void OnDrag(engine::PointerEventData& e) override { Point(e); }
    bool DragsAtOnce() const override { return true; }

private:
    void Point(const engine::PointerEventData& e);
};

}  // namespace services
