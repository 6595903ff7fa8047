/*
 * Keeps the size in file-local variables; SetSize ignores a zero or negative dimension and keeps
 * its previous value.
 */
#include "engine/render/Screen.h"

namespace engine {

namespace {
int gWidth = 1280;
int gHeight = 720;
}  // namespace

int Screen::width() {
    return gWidth;
}
int Screen::height() {
    return gHeight;
}
void Screen::SetSize(int width, int height) {
    if (width > 0) gWidth = width;
    if (height > 0) gHeight = height;
}

}  // namespace engine
