/*
 * Keeps a surface's named properties in two short lists, one of colours and one of floats,
 * searched in order by exact name. The setters also copy four names into plain members, which the
 * header's inline getters return without a search. Changes have to go through the setters, or the
 * lists and those members no longer agree.
 */
#include "engine/render/Material.h"

namespace engine {

Material::Material(std::string name, Color color) : name_(std::move(name)) {
    SetColor("_Color", color);
    SetColor("_TintColor", Color::White());
    SetFloat("_Glossiness", 0.5f);
    SetFloat("_Metallic", 0.f);
}

// The copy takes the property lists by value but the texture as a shared pointer, so a clone can
// be recoloured alone while both still use one texture object.
std::shared_ptr<Material> Material::Clone() const {
    auto copy = std::make_shared<Material>(*this);
    copy->name_ = name_ + " (Instance)";
    return copy;
}

void Material::SetColor(const std::string& property, const Color& value) {
    if (property == "_Color") color_ = value;
    if (property == "_TintColor") tint_ = value;
    for (auto& [key, v] : colors_)
        if (key == property) {
            v = value;
            return;
        }
    colors_.emplace_back(property, value);
}

Color Material::GetColor(const std::string& property, const Color& fallback) const {
    for (const auto& [key, v] : colors_)
        if (key == property) return v;
    return fallback;
}

void Material::SetFloat(const std::string& property, float value) {
    if (property == "_Glossiness") glossiness_ = value;
    if (property == "_Metallic") metallic_ = value;
    for (auto& [key, v] : floats_)
        if (key == property) {
            v = value;
            return;
        }
    floats_.emplace_back(property, value);
}

float Material::GetFloat(const std::string& property, float fallback) const {
    for (const auto& [key, v] : floats_)
        if (key == property) return v;
    return fallback;
}

bool Material::HasProperty(const std::string& property) const {
    for (const auto& c : colors_)
        if (c.first == property) return true;
    for (const auto& f : floats_)
        if (f.first == property) return true;
    return false;
}

}  // namespace engine
