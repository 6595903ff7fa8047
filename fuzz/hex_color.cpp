// "#RRGGBB" / "#RRGGBBAA" colours as written in the asset files and the saved paint colours.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/Math.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (const auto c = engine::ParseHexColor(text)) {
        // Every channel of a colour that parsed is a byte over 255.
        for (float v : {c->r, c->g, c->b, c->a})
            if (!(v >= 0.f && v <= 1.f)) std::abort();
    }
    return 0;
}
