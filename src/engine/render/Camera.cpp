/*
 * Keeps one camera's settings and turns them, with its object's transform, into view and
 * projection matrices, a pixel viewport and screen positions. The angle and clip-plane setters
 * refuse non-finite input, so the matrices are built from usable numbers. Enabled cameras sit in
 * one static registry, which OnEnable and OnDisable maintain and main() searches.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

// The registry holds bare pointers, so a camera destroyed while enabled must take itself out.
// After an earlier OnDisable the slot is -1 and this does nothing.
Camera::~Camera() {
    Camera::OnDisable();
}

void Camera::OnEnable() {
    enabled_.Add(this, enabledSlot_);
}

void Camera::OnDisable() {
    enabled_.Remove(enabledSlot_, [](Camera* c) -> int& { return c->enabledSlot_; });
}

void Camera::SetFieldOfView(float deg) {
    if (std::isfinite(deg)) fieldOfView_ = std::clamp(deg, 1e-2f, 179.f);
}

void Camera::SetNearClipPlane(float v) {
    if (std::isfinite(v) && v > 0) near_ = v;
}

void Camera::SetFarClipPlane(float v) {
    if (std::isfinite(v) && v > 0) far_ = v;
}

void Camera::SetRect(const Vector4& r) {
    // Clipped to the target like a viewport that runs off the screen.
    const float x0 = std::clamp(r.x, 0.f, 1.f), y0 = std::clamp(r.y, 0.f, 1.f);
    const float x1 = std::clamp(r.x + r.z, 0.f, 1.f), y1 = std::clamp(r.y + r.w, 0.f, 1.f);
    rect_ = {x0, y0, std::max(x1 - x0, 0.f), std::max(y1 - y0, 0.f)};
}

void Camera::SetTargetTexture(std::shared_ptr<Texture> t) {
    if (t) t->SetRenderTarget(true);
    target_ = std::move(t);
}

PixelRect Camera::pixelRect(int w, int h) const {
    const auto px = [](float f, int size) {
        return static_cast<int>(std::lround(f * static_cast<float>(size)));
    };
    // Edges are rounded, not sizes, so neighbours meet exactly: two halves of 1001 pixels become 0
    // to 501 and 501 to 1001, where rounding each width would give 1002 in all.
    const int x0 = px(rect_.x, w), y0 = px(rect_.y, h);
    return {x0, y0, px(rect_.x + rect_.z, w) - x0, px(rect_.y + rect_.w, h) - y0};
}

Matrix4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    const Matrix4 world = glm::translate(Matrix4(1.f), t.position()) * glm::mat4_cast(t.rotation());
    // The scene is +Z forward; GPU eye space looks down -Z.
    return glm::scale(Matrix4(1.f), Vector3(1, 1, -1)) * glm::inverse(world);
}

Matrix4 Camera::projectionMatrix(float aspect) const {
    if (!(aspect > 0) || !std::isfinite(aspect)) aspect = 1;
    // The far plane must lie beyond the near one or the projection divides by zero: near 10 with
    // far 5 uses 10.01.
    const float farPlane = std::max(far_, near_ * 1.001f);
    if (orthographic_)
        return glm::ortho(-orthoSize_ * aspect, orthoSize_ * aspect, -orthoSize_, orthoSize_, near_,
                          farPlane);
    return glm::perspective(glm::radians(fieldOfView_), aspect, near_, farPlane);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world, int screenWidth, int screenHeight) const {
    const PixelRect r = pixelRect(screenWidth, screenHeight);
    const float aspect = r.height > 0 ? static_cast<float>(r.width) / static_cast<float>(r.height) : 1.f;
    const Vector4 eye = worldToCameraMatrix() * Vector4(world, 1);
    const Vector4 clip = projectionMatrix(aspect) * eye;
    const float w = std::abs(clip.w) > 1e-8f ? clip.w : 1e-8f;
    const Vector2 ndc(clip.x / w, clip.y / w);
    const float x = static_cast<float>(r.x) + (ndc.x * 0.5f + 0.5f) * static_cast<float>(r.width);
    const float yUp = static_cast<float>(r.y) + (ndc.y * 0.5f + 0.5f) * static_cast<float>(r.height);
    return {x, static_cast<float>(screenHeight) - yUp, -eye.z};
}

Camera* Camera::main() {
    Camera* best = nullptr;
    // The lowest depth wins; on a tie the camera earlier in the registry stays, an order that
    // removals can change.
    for (Camera* c : enabled_.items())
        if (c->CompareTag("MainCamera") && (!best || c->depth_ < best->depth_)) best = c;
    return best;
}

}  // namespace engine
