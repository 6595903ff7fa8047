// Builds a widget tree from a JSON description, so screens are data in assets/ui/ rather
// than code. Each node names its object, its kind (canvas, panel, image, text, button,
// slider, toggle, dropdown, inputField, empty), its rectangle (anchors, pivot, position,
// size or a stretch inset), colours, texts and children; see assets/ui/README.md.
// Bad values fall back to defaults with an error line; the loader never throws.
#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class GameObject;
class Texture;
class Transform;

class UiLayout {
public:
    struct Options {
        // Resolves "sprite" names; null or a null result leaves the image plain.
        std::function<Texture*(const std::string&)> sprites;
    };

    // Builds `node` (and its children) under `parent`; null when the node is not an object.
    static GameObject* Build(const nlohmann::json& node, Transform* parent = nullptr,
                             const Options& options = {});
    // Parses JSON text and builds it; null (and an error line naming `origin`) when it does not parse.
    static GameObject* Parse(const std::string& text, Transform* parent = nullptr,
                             const Options& options = {}, const std::string& origin = "layout");
    // Reads a layout file and builds it; null (and an error line) when it cannot be read or parsed.
    static GameObject* Load(const std::string& path, Transform* parent = nullptr,
                            const Options& options = {});

    // Deepest nesting a layout may have; deeper nodes are skipped.
    static constexpr int kMaxDepth = 32;
};

}  // namespace engine
