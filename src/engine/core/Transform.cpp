/*
 * Keeps a tree of parent-relative positions, rotations and scales and derives world values from
 * it. Setters write the local fields and then mark the cached matrices of the subtree stale;
 * localToWorldMatrix rebuilds them on demand, up the parent chain. World setters first convert
 * into the parent's space. Rotation and scale are combined along the chain without the matrix,
 * while point conversions go through it.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"

namespace engine {

const Matrix4& Transform::localToWorldMatrix() const {
    if (worldDirty_) {
        // A point is scaled first, then rotated, then moved, and last taken through the parent's
        // matrix.
        const Matrix4 local = glm::translate(Matrix4(1.f), localPosition_) * glm::mat4_cast(localRotation_) *
                              glm::scale(Matrix4(1.f), localScale_);
        // Asking the parent first also cleans the ancestors, so a clean transform never sits below
        // a dirty one. The early return in MarkDirty relies on that.
        world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        worldDirty_ = false;
    }
    return world_;
}

void Transform::MarkDirty() {
    if (worldDirty_) return;
    worldDirty_ = true;
    for (Transform* c : children_) c->MarkDirty();
}

Vector3 Transform::position() const {
    return parent_ ? Vector3(localToWorldMatrix()[3]) : localPosition_;
}

Quaternion Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

Vector3 Transform::lossyScale() const {
    // Multiplied component by component, so the skew that a rotated child gets under an unevenly
    // scaled parent doesn't show up here.
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(const Vector3& world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
    MarkDirty();
}

void Transform::SetRotation(const Quaternion& world) {
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * world : world);
    MarkDirty();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    return Vector3(localToWorldMatrix() * Vector4(local, 1.f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    return Vector3(glm::inverse(localToWorldMatrix()) * Vector4(world, 1.f));
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    Vector3 dir = target - position();
    // A target at this very position gives no direction, so the rotation stays as it is.
    if (glm::length(dir) < 1e-6f) return;
    dir = glm::normalize(dir);
    Vector3 up = worldUp;
    // Looking almost straight along worldUp leaves the roll undefined, so kForward stands in as
    // the up direction.
    if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f) up = kForward;
    SetRotation(glm::quatLookAtLH(dir, up));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_ || newParent == this) return;
    if (newParent && newParent->IsChildOf(*this)) return;  // would make a cycle
    // Read before parent_ changes, since both are derived through the old parent.
    const Vector3 wp = position();
    const Quaternion wr = rotation();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    const bool wasActive = owner_.activeInHierarchy();
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    worldDirty_ = false;  // force the walk: the whole subtree now hangs elsewhere
    MarkDirty();
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
    }
    owner_.OnParentChanged(wasActive);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= static_cast<int>(children_.size())) return nullptr;
    return children_[static_cast<size_t>(index)];
}

Transform* Transform::Find(const std::string& path) const {
    const auto slash = path.find('/');
    // Without a slash, npos makes substr take the whole path.
    const std::string head = path.substr(0, slash);
    for (Transform* c : children_) {
        if (c->owner_.name() == head) {
            if (slash == std::string::npos) return c;
            // A failed descent goes on to the next child of the same name: with two children "a",
            // the path "a/b" still finds a b that only the second one has.
            if (Transform* t = c->Find(path.substr(slash + 1))) return t;
        }
    }
    return nullptr;
}

Transform* Transform::FindDeep(const std::string& name) {
    if (owner_.name() == name) return this;
    for (Transform* c : children_)
        if (Transform* hit = c->FindDeep(name)) return hit;
    return nullptr;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    const auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

}  // namespace engine
