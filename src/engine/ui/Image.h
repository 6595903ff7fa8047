// A coloured, optionally textured rectangle, with rounded corners (`cornerRadius`) or drawn as
// a nine-slice frame (`Sliced`: the sprite's borders keep their size, the middle stretches).
// Filled images show only part of themselves by
// `fillAmount`: a horizontal or vertical bar, or a radial sweep around the centre (gauges,
// progress bars, countdown rings).
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
public:
    enum class Type { Simple, Filled, Sliced };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Horizontal: Left/Right; vertical: Bottom/Top; radial: where the sweep starts.
    enum class FillOrigin { Left, Right, Bottom, Top };

    Ref<Texture> sprite;
    // Shown instead of the sprite while set (a button's pressed or disabled sprite).
    Ref<Texture> overrideSprite;
    // Part of the sprite shown: u0, v0 (top-left), u1, v1.
    Vector4 uvRect{0, 0, 1, 1};
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Left;
    bool fillClockwise = true;
    // Canvas units; rounds a plain or sliced image's corners (ignored by filled ones).
    float cornerRadius = 0;
    // Sliced: the sprite's border widths in its pixels (left, top, right, bottom), and how many
    // canvas units one of them takes on screen.
    Vector4 border{0, 0, 0, 0};
    float borderScale = 1;

    float fillAmount() const { return fillAmount_; }
    // Clamped to [0, 1]; NaN leaves the amount unchanged.
    void SetFillAmount(float amount);
    void SetSprite(Texture* texture) { sprite = texture; }
    // The sprite that is drawn now.
    const Texture* activeSprite() const;

    void Populate(UiDrawList& list, const UiRect& screenRect, float pixelScale, float alpha) override;

    // Vertices of the filled shape for `r` (triangles, three vertices each); empty when nothing shows.
    std::vector<UiVertex> FillGeometry(const UiRect& r, const Color& c) const;
    // Nine quads of `r`: `edges` are the screen border widths (left, top, right, bottom),
    // `uvEdges` the same borders as fractions of the texture.
    static void AddNineSlice(UiDrawList& list, const UiRect& r, Vector4 edges, const Vector4& uvEdges,
                             const Color& c, const Texture* texture);
    // The white texture with a round corner mask that rounded images are sliced from.
    static const Texture& RoundedMask();
    static constexpr int kMaskRadius = 32;

private:
    float fillAmount_ = 1;
};

}  // namespace engine
