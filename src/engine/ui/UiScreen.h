// What loading a layout file gives: its canvases, the bindings its controls ask for, and
// whether the build succeeded. A screen component finds its widgets here (by name, or by the
// end of a name path, "GaragePanel/Next") and binds the controls to its handler table. A
// missing handler, a missing widget or a duplicate name fails the screen with one error line
// naming the file and the node.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiFields.h"
#include "engine/ui/UiHandlers.h"

namespace engine {

class UiScreen {
public:
    UiScreen() = default;
    explicit UiScreen(std::string origin) : origin_(std::move(origin)) {}

    const std::string& origin() const { return origin_; }
    bool ok() const { return ok_; }
    explicit operator bool() const { return ok_; }
    // The first error line, empty while the screen is sound.
    const std::string& error() const { return error_; }

    // The canvases in file order (those destroyed since drop out).
    std::vector<GameObject*> canvases() const;
    GameObject* root() const;

    // A widget by name or name-path ending, active or not, searching the canvases in order;
    // null when none.
    GameObject* Find(const std::string& path) const;
    // Like Find, but a missing widget fails the screen (the component needs it).
    GameObject* Require(const std::string& path);
    template <typename T>
    T* Get(const std::string& path) {
        GameObject* o = Require(path);
        if (!o) return nullptr;
        T* c = o->GetComponent<T>();
        if (!c) Fail("node \"" + path + "\" is not the kind the screen needs");
        return c;
    }

    // Ties every control binding not yet bound to `handlers`; false (and the screen failed)
    // when a handler is missing or takes another argument.
    bool Bind(const UiHandlers& handlers);
    // Ties only the bindings whose handler name starts with `prefix` ("garage."): the part of
    // a screen one component owns, when several share it. The rest stay for a later Bind.
    bool Bind(const UiHandlers& handlers, const std::string& prefix);
    // Fills every field of `fields` from its node; false (and the screen failed, one line a
    // field) when a node is missing or is not the kind its field needs.
    bool Fill(const UiFields& fields);
    // Handler names the layout's controls ask for, in file order.
    std::vector<std::string> HandlerNames() const;
    // Fails the screen with `what`, logged as one line after the file's name.
    void Fail(const std::string& what);

    // Name paths of every object below the canvases ("HUD/SpeedPanel/SpeedText").
    std::vector<std::string> NamePaths() const;

    // A widget below `root` by name or name-path ending; null when none.
    static GameObject* FindIn(GameObject* root, const std::string& path);
    // Every such widget, depth first.
    static std::vector<GameObject*> FindAllIn(GameObject* root, const std::string& path);
    // The path of `object` from its top ancestor, names joined by "/".
    static std::string PathOf(const GameObject& object);

    // Used by the loader.
    void AddCanvas(GameObject* canvas) { canvases_.emplace_back(canvas); }
    struct Binding {
        Ref<GameObject> node;
        std::string nodeName, event, ref;
        UiArgKind eventArg = UiArgKind::None;
        std::function<void(UiHandlers::Call)> attach;
        bool bound = false;
    };
    void AddBinding(Binding b) { bindings_.push_back(std::move(b)); }

private:
    std::string origin_ = "layout";
    bool ok_ = true;
    std::string error_;
    std::vector<Ref<GameObject>> canvases_;
    std::vector<Binding> bindings_;
};

}  // namespace engine
