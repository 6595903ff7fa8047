// How a surface looks: named colour and float properties ("_Color", "_TintColor",
// "_Glossiness", "_Metallic", ...), an optional main texture, and whether it is opaque or
// blended (glass, smoke). Renderers share a material unless one asks for its own copy.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

enum class RenderMode {
    Opaque,
    Transparent,  // alpha-blended after the opaque pass, drawn back to front, no depth writes
};

enum class Shading {
    Lit,    // sun, ambient, shadows and fog
    Unlit,  // colour and fog only (smoke, markings)
};

class Material {
public:
    explicit Material(std::string name = "Material", Color color = Color::White());

    // A new material with the same properties; its name gets " (Instance)".
    std::shared_ptr<Material> Clone() const;

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }

    // Named properties. Reading one that was never set gives the fallback (and logs nothing:
    // the game tests for properties freely).
    void SetColor(const std::string& property, const Color& value);
    Color GetColor(const std::string& property, const Color& fallback = Color::Clear()) const;
    void SetFloat(const std::string& property, float value);
    float GetFloat(const std::string& property, float fallback = 0.f) const;
    bool HasProperty(const std::string& property) const;

    // "_Color", the usual tint.
    Color color() const { return color_; }
    void SetColor(const Color& value) { SetColor("_Color", value); }

    // The values the shaders read, kept current by the setters.
    const Color& tintColor() const { return tint_; }
    float glossiness() const { return glossiness_; }
    float metallic() const { return metallic_; }

    RenderMode renderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode m) { renderMode_ = m; }
    bool isTransparent() const { return renderMode_ == RenderMode::Transparent; }
    Shading shading() const { return shading_; }
    void SetShading(Shading s) { shading_ = s; }

    // Multiplied with the colour; null draws plain colour.
    const std::shared_ptr<Texture>& mainTexture() const { return mainTexture_; }
    void SetMainTexture(std::shared_ptr<Texture> t) { mainTexture_ = std::move(t); }

private:
    std::string name_;
    std::vector<std::pair<std::string, Color>> colors_;
    std::vector<std::pair<std::string, float>> floats_;
    Color color_ = Color::White();
    Color tint_ = Color::White();
    float glossiness_ = 0.5f;
    float metallic_ = 0.f;
    RenderMode renderMode_ = RenderMode::Opaque;
    Shading shading_ = Shading::Lit;
    std::shared_ptr<Texture> mainTexture_;
};

}  // namespace engine
