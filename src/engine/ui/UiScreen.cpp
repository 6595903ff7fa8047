/*
 * Looks up widgets in the canvases of a loaded layout and ties them to handlers and fields. A path
 * is split into names and matched from its last name upwards, so callers give only as much of it
 * as they need. Require, Bind and Fill report through Fail, which leaves the screen failed, since
 * nothing here sets ok_ back to true. Bind may run several times, each run taking up the bindings
 * still unbound.
 */
#include "engine/ui/UiScreen.h"

#include "engine/core/Log.h"

namespace engine {

namespace {
// Empty parts are dropped: "/A//B/" gives A and B, while "/" gives none. Callers must reject an
// empty result, because EndsPath accepts every object when there are no names to compare.
std::vector<std::string> Split(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const size_t end = slash == std::string::npos ? path.size() : slash;
        if (end > start) parts.push_back(path.substr(start, end - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return parts;
}

// Whether `t`'s own name and its nearest ancestors' names end the path.
bool EndsPath(const Transform* t, const std::vector<std::string>& parts) {
    // "GaragePanel/Next" needs an object named Next whose direct parent is GaragePanel; no level
    // may be skipped. The climb can pass above the object the search began at.
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
        if (!t || t->gameObject().name() != *it) return false;
        t = t->parent();
    }
    return true;
}

GameObject* Search(Transform& t, const std::vector<std::string>& parts) {
    // An object awaiting destruction is passed over, but its children are still searched. A match
    // wins over its own descendants and later siblings.
    if (EndsPath(&t, parts) && !t.gameObject().IsDestroyPending()) return &t.gameObject();
    for (Transform* c : t.children())
        if (GameObject* hit = Search(*c, parts)) return hit;
    return nullptr;
}

void SearchAll(Transform& t, const std::vector<std::string>& parts, std::vector<GameObject*>& out) {
    // The walk goes on below a match, so nested matches are listed too.
    if (EndsPath(&t, parts) && !t.gameObject().IsDestroyPending()) out.push_back(&t.gameObject());
    for (Transform* c : t.children()) SearchAll(*c, parts, out);
}

void Collect(const Transform& t, const std::string& prefix, std::vector<std::string>& out) {
    const std::string path = prefix.empty() ? t.gameObject().name() : prefix + "/" + t.gameObject().name();
    out.push_back(path);
    for (const Transform* c : t.children()) Collect(*c, path, out);
}
}  // namespace

std::vector<GameObject*> UiScreen::canvases() const {
    std::vector<GameObject*> out;
    for (const auto& c : canvases_)
        if (GameObject* o = c.Get()) out.push_back(o);
    return out;
}

GameObject* UiScreen::root() const {
    for (const auto& c : canvases_)
        if (GameObject* o = c.Get()) return o;
    return nullptr;
}

GameObject* UiScreen::FindIn(GameObject* root, const std::string& path) {
    const auto parts = Split(path);
    if (!root || parts.empty()) return nullptr;
    return Search(root->transform(), parts);
}

std::vector<GameObject*> UiScreen::FindAllIn(GameObject* root, const std::string& path) {
    std::vector<GameObject*> out;
    const auto parts = Split(path);
    if (root && !parts.empty()) SearchAll(root->transform(), parts, out);
    return out;
}

std::string UiScreen::PathOf(const GameObject& object) {
    std::string path = object.name();
    for (const Transform* t = object.transform().parent(); t; t = t->parent())
        path = t->gameObject().name() + "/" + path;
    return path;
}

GameObject* UiScreen::Find(const std::string& path) const {
    for (GameObject* c : canvases())
        if (GameObject* o = FindIn(c, path)) return o;
    return nullptr;
}

GameObject* UiScreen::Require(const std::string& path) {
    GameObject* o = Find(path);
    if (!o) Fail("no node \"" + path + "\", which the screen needs");
    return o;
}

void UiScreen::Fail(const std::string& what) {
    const std::string line = origin_ + ": " + what;
    Log::Error(line);
    // Each failure is logged, but only the first is kept for error().
    if (ok_) error_ = line;
    ok_ = false;
}

bool UiScreen::Bind(const UiHandlers& handlers) {
    return Bind(handlers, "");
}

bool UiScreen::Bind(const UiHandlers& handlers, const std::string& prefix) {
    bool all = true;
    for (Binding& b : bindings_) {
        if (b.bound) continue;
        std::string why;
        const auto ref = UiHandlerRef::Parse(b.ref, &why);
        // With a prefix, a reference that does not parse is left alone, as its owner can't be
        // told; a Bind without one reports it.
        if (!prefix.empty() && (!ref || ref->handler.rfind(prefix, 0) != 0)) continue;
        UiHandlers::Call call = ref ? handlers.Resolve(*ref, b.eventArg, &why) : nullptr;
        if (!call) {
            Fail("node \"" + b.nodeName + "\", " + b.event + ": " + why);
            all = false;
            // The binding stays unbound, so a later Bind tries it again.
            continue;
        }
        // A control destroyed before binding is not attached, yet counts as bound and is not
        // visited again.
        if (b.node) b.attach(std::move(call));
        b.bound = true;
    }
    return all;
}

bool UiScreen::Fill(const UiFields& fields) {
    bool all = true;
    for (const UiFields::Entry& e : fields.entries()) {
        std::string why = "no such node";
        GameObject* o = Find(e.node);
        // A failed entry does not stop the loop, so each bad field gets its own line.
        if (o && e.fill(*o, &why)) continue;
        Fail("node \"" + e.node + "\", field " + e.field + ": " + why);
        all = false;
    }
    return all;
}

std::vector<std::string> UiScreen::HandlerNames() const {
    std::vector<std::string> names;
    // Bound and unbound controls both count, and a handler used twice is listed twice.
    for (const Binding& b : bindings_)
        if (auto ref = UiHandlerRef::Parse(b.ref)) names.push_back(ref->handler);
    return names;
}

std::vector<std::string> UiScreen::NamePaths() const {
    std::vector<std::string> out;
    for (GameObject* c : canvases()) Collect(c->transform(), "", out);
    return out;
}

}  // namespace engine
