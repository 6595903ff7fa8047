// --script files: any text parses into actions or is refused with one short line naming the
// line; a name from the file is never echoed whole or raw.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/ScriptPlayer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const auto script =
        app::ScriptPlayer::Parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz", &error);
    if (!script) {
        if (error.empty() || error.size() > 1024) std::abort();
        for (const char c : error)
            if (c == '\n' || c == '\r' || c == '\x1b') std::abort();
        return 0;
    }
    for (const auto& a : script->actions())
        if (a.name.size() > 4096 || a.text.size() > 4096 || !(a.seconds >= 0)) std::abort();
    return 0;
}
