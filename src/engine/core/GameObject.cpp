/*
 * Creates scene objects, finds them by name or tag, and carries changes of active state down to
 * components. An object is active only when it and all its ancestors are switched on, so state
 * changes compare that result before and after and walk the subtree only if it flipped. The
 * runtime owns the objects and does the waking and destroying.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

GameObject::GameObject(Runtime& runtime, std::string name) : runtime_(runtime), transform_(*this) {
    // name_ belongs to the base Object, so the member initializer list cannot set it.
    name_ = std::move(name);
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
    GameObject* o = Runtime::Current().NewObject(name);
    if (parent) {
        // Linked directly, with no activation walk: the new object has no components to tell yet.
        o->transform_.parent_ = parent;
        parent->children_.push_back(&o->transform_);
    }
    return o;
}

GameObject* GameObject::Instantiate(const std::string& templateName, const Vector3& position,
                                    const Quaternion& rotation, Transform* parent) {
    // Load opens a nested batch; this outer one holds back Awake until parent and pose are set.
    Runtime::BuildScope batch;
    GameObject* o = Resources::Load(templateName);
    if (!o) return nullptr;
    if (parent) o->transform_.SetParent(parent, false);
    o->transform_.SetPositionAndRotation(position, rotation);
    return o;
}

void GameObject::Destroy(GameObject* object) {
    if (object) object->runtime_.QueueDestroy(object);
}

void GameObject::Destroy(Component* component) {
    if (component) component->owner_->runtime_.QueueDestroy(component);
}

void GameObject::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // The flag goes on the root, because a scene switch looks only at roots.
    object->transform_.root().gameObject().dontDestroyOnLoad_ = true;
}

bool GameObject::keptAcrossLoads() const {
    const Transform* t = &transform_;
    while (t->parent()) t = t->parent();
    return t->gameObject().dontDestroyOnLoad_;
}

GameObject* GameObject::Find(const std::string& name) {
    // Entries can be null while a flush is destroying objects, and hooks may search then.
    for (const auto& o : Runtime::Current().objects())
        if (o && !o->destroyPending_ && o->name() == name && o->activeInHierarchy()) return o.get();
    return nullptr;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
    for (const auto& o : Runtime::Current().objects())
        if (o && !o->destroyPending_ && o->tag_ == tag && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    for (const auto& o : Runtime::Current().objects())
        if (o && !o->destroyPending_ && o->tag_ == tag && o->activeInHierarchy()) out.push_back(o.get());
    return out;
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (!t->gameObject().activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    // Under an inactive parent both results are false, so only the flag is stored.
    const bool was = activeInHierarchy();
    activeSelf_ = value;
    const bool now = activeInHierarchy();
    if (was != now) PropagateActivation(now);
}

void GameObject::OnParentChanged(bool wasActiveInHierarchy) {
    const bool now = activeInHierarchy();
    if (now != wasActiveInHierarchy) PropagateActivation(now);
}

void GameObject::PropagateActivation(bool nowActive) {
    // Hooks may add or remove components and children, so walk by index over snapshots.
    for (size_t i = 0; i < components_.size(); ++i) {
        // Indexed anew each turn, since a hook that adds a component may reallocate the list.
        Component* c = components_[i].get();
        if (nowActive) {
            runtime_.Activate(c);
        } else {
            c->StopAllSequences();
            runtime_.Deactivate(c);
        }
    }
    const std::vector<Transform*> children = transform_.children();
    for (Transform* child : children) {
        GameObject& g = child->gameObject();
        // A child switched off itself saw no change; one that a hook has flipped again is skipped
        // too.
        if (g.activeSelf_ && g.activeInHierarchy() == nowActive) g.PropagateActivation(nowActive);
    }
}

void GameObject::AttachComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->owner_ = this;
    components_.push_back(std::move(c));
    // Forgets a remembered "none" before Awake can look this component up.
    ComponentsChanged();
    if (activeInHierarchy()) runtime_.Activate(raw);
}

}  // namespace engine
