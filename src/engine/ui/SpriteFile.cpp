#include "engine/ui/SpriteFile.h"

#include <stb_image.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <memory>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {
// Kept until the process ends; never freed, so no texture outlives the object registry's
// teardown at exit.
std::map<std::string, Texture*>& Cache() {
    static auto* cache = new std::map<std::string, Texture*>();
    return *cache;
}

bool PlainName(const std::string& n) {
    // Letters, digits, '_' and '-' only: a name from a layout file cannot reach outside the folder.
    return !n.empty() && n.size() <= 64 && std::all_of(n.begin(), n.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
    });
}
}  // namespace

Texture* SpriteFile::Read(const std::string& path) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) return nullptr;
    auto* t = new Texture(w, h);
    std::memcpy(t->pixels().data(), data, static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(data);
    t->SetName(path);
    t->MarkChanged();
    return t;
}

Texture* SpriteFile::Named(const std::string& name) {
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    Texture* t = nullptr;
    if (!PlainName(name)) {
        Log::Error("sprite name \"" + name + "\" is not a plain file name");
    } else {
        t = Read(std::string(COACHWAY_ASSET_DIR) + "/ui/sprites/" + name + ".png");
    }
    cache[name] = t;
    return t;
}

}  // namespace engine
