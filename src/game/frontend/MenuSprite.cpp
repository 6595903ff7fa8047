/*
 * Records the given sprite, then hands it to whichever targets are set; an empty glyph recolours
 * the label but keeps its old text.
 */
#include "game/frontend/MenuSprite.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

void SpriteImage::SetSprite(const MenuSprite& sprite) {
    current_ = sprite;
    if (image) {
        image->SetSprite(sprite.texture);
        image->color = sprite.color;
    }
    if (glyph) {
        if (!sprite.glyph.empty()) glyph->SetText(sprite.glyph);
        glyph->color = sprite.color;
    }
}

}  // namespace game
