// A named, tagged object of a scene: a transform in the hierarchy and a list of components.
// Objects are created through the runtime (GameObject::Create, Instantiate) and owned by it;
// game code holds raw pointers only within a frame and Ref<> handles across frames.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentCast.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class Component;
class Runtime;

class GameObject : public Object {
public:
    // Creates an active, empty object in the current scene, optionally under a parent.
    static GameObject* Create(const std::string& name, Transform* parent = nullptr);
    // Instantiates a template registered with Resources; null (and an error line) when unknown.
    static GameObject* Instantiate(const std::string& templateName, const Vector3& position,
                                   const Quaternion& rotation, Transform* parent = nullptr);
    // Marks the object (and its children) for destruction at the end of the frame.
    static void Destroy(GameObject* object);
    static void Destroy(Component* component);
    // Keeps a root object (and its children) alive across scene loads.
    static void DontDestroyOnLoad(GameObject* object);
    // First active object with this name / tag in the loaded scenes; null when none.
    static GameObject* Find(const std::string& name);
    static GameObject* FindWithTag(const std::string& tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

    ~GameObject() override;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(const std::string& t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void SetLayer(int l) { layer_ = l; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool value);
    bool IsDestroyPending() const { return destroyPending_; }
    bool keptAcrossLoads() const;

    // Adds a component; on an active object outside a build batch it is awoken and enabled at once.
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    // The first live component that is a T. Answers are remembered per type until the object's
    // component list changes, so a lookup on the frame's path costs a short scan of pointers
    // and no dynamic_cast (ComponentCast on a first lookup). Main thread only, as every object.
    template <typename T>
    T* GetComponent() const {
        const void* key = &kLookupKey<T>;
        for (const Lookup& l : lookups_)
            if (l.key == key) return static_cast<T*>(l.component);
        T* found = nullptr;
        for (const auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get()); t && !c->destroyPending_) {
                found = t;
                break;
            }
        // The T* goes in as void* and comes back as the same T*.
        lookups_.push_back({key, found});
        return found;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get()); t && !c->destroyPending_) out.push_back(t);
        return out;
    }
    // Depth-first search of this object and its children.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.children())
            if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <typename T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Changes whenever a component joins, is marked for destruction or goes: what a system
    // derived from the list (the physics world's trigger listeners) is stale when it moved.
    uint32_t componentsVersion() const { return componentsVersion_; }

private:
    friend class Runtime;
    friend class Transform;
    friend class Component;
    GameObject(Runtime& runtime, std::string name);
    void AttachComponent(std::unique_ptr<Component> c);
    // Forgets remembered lookups; called on every change of the component list.
    void ComponentsChanged() {
        lookups_.clear();
        ++componentsVersion_;
    }
    void OnParentChanged(bool wasActiveInHierarchy);
    // Delivers Awake/OnEnable or OnDisable to this subtree after its effective state changed.
    void PropagateActivation(bool nowActive);

    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (T* t : GetComponents<T>()) out.push_back(t);
        for (Transform* child : transform_.children())
            child->gameObject().CollectInChildren<T>(out, includeInactive);
    }

    Runtime& runtime_;
    Transform transform_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool destroyPending_ = false;
    bool dontDestroyOnLoad_ = false;
    size_t slot_ = 0;  // position in the runtime's object list
    std::vector<std::unique_ptr<Component>> components_;
    // One address per component type, the key of the lookups below.
    template <typename T>
    static inline const char kLookupKey = 0;
    struct Lookup {
        const void* key;
        void* component;  // a T* for the key's T, or null: none
    };
    mutable std::vector<Lookup> lookups_;
    uint32_t componentsVersion_ = 0;
};

template <typename T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}

}  // namespace engine
