// A sprite as the menu's screens swap them: a picture, or a glyph of the icon font with its
// colour. `SpriteImage` is the image that shows one (an engine image, an icon label, or both).
#pragma once

#include <string>

#include "engine/core/Math.h"

namespace engine {
class Image;
class Text;
class Texture;
}  // namespace engine

namespace game {

struct MenuSprite {
    std::string name;  // how tests and logs tell sprites apart
    engine::Texture* texture = nullptr;
    std::string glyph;  // UTF-8, drawn in the icon font
    engine::Color color = engine::Color::White();
    bool operator==(const MenuSprite& o) const { return name == o.name; }
};

struct SpriteImage {
    engine::Image* image = nullptr;  // tinted with the sprite's colour and given its texture
    engine::Text* glyph = nullptr;   // shows the sprite's glyph in its colour
    void SetSprite(const MenuSprite& sprite);
    // The sprite last set (empty name: none yet).
    const MenuSprite& sprite() const { return current_; }

private:
    MenuSprite current_;
};

}  // namespace game
