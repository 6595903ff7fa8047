// Builds widget trees from JSON, so screens are data in assets/ui/ rather than code. A file
// holds one canvas node, or {"canvas": node}, or {"canvases": [nodes]}, with an optional
// "palette" of named colours ("@accent") and "styles" (named sets of default keys). Each node
// names its object, its kind, its rectangle (anchors, pivot, position, size or a stretch
// inset, or its place in a row, column or grid container), colours, texts, the handlers its
// controls call, and children; a node may repeat over a list. See assets/ui/README.md.
// Bad values fall back to defaults with an error line; the loader never throws. A binding to
// a missing handler or a name used twice in a canvas fails the screen.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/ui/UiHandlers.h"
#include "engine/ui/UiScreen.h"

namespace engine {

class GameObject;
class Texture;
class Transform;
class Font;
struct LayoutContext;

struct UiLayoutOptions {
    // Resolves "sprite" names; unset: PNG files of assets/ui/sprites/ (NAME.png).
    std::function<Texture*(const std::string&)> sprites;
    // Binds the controls while building; unset: the caller binds with UiScreen::Bind.
    const UiHandlers* handlers = nullptr;
    // Fills these fields once the screen is built; unset: the caller fills with UiScreen::Fill.
    const UiFields* fields = nullptr;
};

class UiLayout {
public:
    using Options = UiLayoutOptions;

    // One node of a layout as a kind's builder sees it: its keys (styles merged in), the
    // object being built, and what the loader offers (colours from the palette, sprites,
    // fonts, control bindings).
    class Node {
    public:
        Node(const nlohmann::json& j, GameObject* object, LayoutContext& context);
        const nlohmann::json& data() const { return j_; }
        GameObject* object() const { return object_; }
        const std::string& name() const;

        bool Has(const char* key) const { return j_.contains(key); }
        float Num(const char* key, float def) const;
        int Int(const char* key, int def, int lo, int hi) const;
        bool Bool(const char* key, bool def) const;
        std::string Str(const char* key, const std::string& def) const;
        Vector2 Vec(const char* key, Vector2 def) const;
        // Four numbers (left, top, right, bottom); one number sets all four, two set x and y.
        Vector4 Edges(const char* key, Vector4 def) const;
        // "#RRGGBB", "#RRGGBBAA", [r, g, b, a] in 0..1, or "@name" from the palette.
        Color Col(const char* key, Color def) const;
        Texture* Sprite(const char* key) const;
        // The text face the node asks for ("bold": true).
        Font* Face() const;
        void Bad(const char* key, const std::string& expected) const;

        // Declares a control event the layout may bind (`key` like "onClick"): when the node
        // names a handler under `key`, `attach` is given the handler's call.
        void Bindable(const char* key, UiArgKind eventArg, std::function<void(UiHandlers::Call)> attach);
        bool Offers(const std::string& key) const;

    private:
        std::vector<std::string> offered_;
        const nlohmann::json& j_;
        GameObject* object_;
        LayoutContext& ctx_;
    };
    using KindBuilder = std::function<void(Node&)>;

    // Adds (or replaces) a widget kind: the builder adds the components of a node of that kind
    // to its object (which already has its rectangle). Children, groups, containers, pointer
    // bindings and the active flag are the loader's for every kind.
    static void RegisterKind(const std::string& kind, KindBuilder builder);
    static bool HasKind(const std::string& kind);

    // Reads a layout file and builds every canvas of it.
    static UiScreen Load(const std::string& path, const Options& options = {});
    // Builds a layout document (or a single node) already parsed; `origin` names it in errors.
    static UiScreen BuildDocument(const nlohmann::json& doc, const std::string& origin,
                                  const Options& options = {}, Transform* parent = nullptr);

    // Builds `node` (and its children) under `parent`; null when the node is not an object.
    static GameObject* Build(const nlohmann::json& node, Transform* parent = nullptr,
                             const Options& options = {});
    // Parses JSON text and builds its first canvas; null (and an error line naming `origin`)
    // when it does not parse.
    static GameObject* Parse(const std::string& text, Transform* parent = nullptr,
                             const Options& options = {}, const std::string& origin = "layout");

    // A layout file read within the limits below: null with `error` (naming the file) when it
    // cannot be read, is not a regular file, is too big, nested too deep or not JSON.
    static std::optional<nlohmann::json> ReadDocument(const std::string& path, std::string* error);

    // Deepest nesting a layout may have; deeper nodes are skipped.
    static constexpr int kMaxDepth = 32;
    // Most copies one "repeat" makes.
    static constexpr int kMaxRepeat = 256;
    // A file nested far deeper than its nodes may be (each node is an object in a list of
    // children, with a few lists of its own; nodes past kMaxDepth are skipped) is refused
    // before it is copied or walked.
    static constexpr int kMaxJsonDepth = 4 * kMaxDepth + 16;
    static constexpr std::size_t kMaxFileBytes = 4 * 1024 * 1024;
    // Longest string a node's key keeps; longer ones are cut with an error line.
    static constexpr std::size_t kMaxText = 4096;
};

}  // namespace engine
