// Position, rotation and scale of a game object relative to its parent, and the hierarchy
// itself. World values are derived from the chain of parents when asked for.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    GameObject& gameObject() const { return owner_; }

    // Local (parent-relative) values.
    const Vector3& localPosition() const { return localPosition_; }
    const Quaternion& localRotation() const { return localRotation_; }
    const Vector3& localScale() const { return localScale_; }
    void SetLocalPosition(const Vector3& p) {
        localPosition_ = p;
        MarkDirty();
    }
    void SetLocalRotation(const Quaternion& q) {
        localRotation_ = glm::normalize(q);
        MarkDirty();
    }
    void SetLocalScale(const Vector3& s) {
        localScale_ = s;
        MarkDirty();
    }
    void SetLocalEulerAngles(const Vector3& deg) { SetLocalRotation(Euler(deg)); }
    Vector3 localEulerAngles() const { return EulerAngles(localRotation_); }

    // World values.
    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 lossyScale() const;
    void SetPosition(const Vector3& world);
    void SetRotation(const Quaternion& world);
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
    Vector3 eulerAngles() const { return EulerAngles(rotation()); }
    void SetEulerAngles(const Vector3& deg) { SetRotation(Euler(deg)); }

    Vector3 forward() const { return rotation() * kForward; }
    Vector3 right() const { return rotation() * kRight; }
    Vector3 up() const { return rotation() * kUp; }

    // Cached until this transform or one of its parents changes.
    const Matrix4& localToWorldMatrix() const;
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(const Vector3& world) const { return glm::inverse(rotation()) * world; }

    void Translate(const Vector3& worldDelta) { SetPosition(position() + worldDelta); }
    void Rotate(const Vector3& localEulerDeg) { SetLocalRotation(localRotation_ * Euler(localEulerDeg)); }
    // Turns forward toward the target, keeping up as close to worldUp as possible.
    void LookAt(const Vector3& target, const Vector3& worldUp = kUp);

    // Hierarchy.
    Transform* parent() const { return parent_; }
    // worldPositionStays keeps the world position and rotation, otherwise the local ones.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    // Child by index, null when out of range.
    Transform* GetChild(int index) const;
    // Direct child by name, or a path "a/b/c" below this one; null when absent.
    Transform* Find(const std::string& path) const;
    // This transform or the first one below it (depth first) whose object has the name,
    // active or not; null when none.
    Transform* FindDeep(const std::string& name);
    Transform& root();
    bool IsChildOf(const Transform& other) const;
    int GetSiblingIndex() const;

private:
    friend class GameObject;
    friend class Runtime;
    // Marks this transform's world matrix, and so its children's, out of date. A dirty
    // transform's children are always dirty too, so the walk stops at the first dirty one.
    void MarkDirty();
    mutable Matrix4 world_{1.f};
    mutable bool worldDirty_ = true;
    GameObject& owner_;
    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace engine
