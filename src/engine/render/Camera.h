// A view of the scene: perspective (field of view) or orthographic, clip distances, a
// viewport rectangle, what it clears to, its order among cameras, and optionally a target
// texture instead of the window (the minimap, the right mirror).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/EnabledRegistry.h"
#include "engine/render/Texture.h"

namespace engine {

enum class CameraClearFlags {
    SolidColor,  // colour and depth
    Skybox,      // depth, and the sky gradient of RenderSettings behind everything drawn
    Depth,       // depth only: draws over the cameras before it
    Nothing,
};

// A rectangle in pixels, origin at the bottom-left of its target (as the GPU counts).
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
};

class Camera : public Component {
public:
    Camera() = default;
    ~Camera() override;

    float fieldOfView() const { return fieldOfView_; }  // vertical, degrees
    void SetFieldOfView(float deg);
    float nearClipPlane() const { return near_; }
    void SetNearClipPlane(float v);
    float farClipPlane() const { return far_; }
    void SetFarClipPlane(float v);
    bool orthographic() const { return orthographic_; }
    void SetOrthographic(bool v) { orthographic_ = v; }
    // Half the view's height in world units, for orthographic cameras.
    float orthographicSize() const { return orthoSize_; }
    void SetOrthographicSize(float v) { orthoSize_ = v > 0 ? v : orthoSize_; }

    // The viewport as fractions of the target: x, y from the bottom-left, width, height.
    const Vector4& rect() const { return rect_; }
    void SetRect(const Vector4& r);
    CameraClearFlags clearFlags() const { return clearFlags_; }
    void SetClearFlags(CameraClearFlags f) { clearFlags_ = f; }
    const Color& backgroundColor() const { return background_; }
    void SetBackgroundColor(const Color& c) { background_ = c; }
    // Cameras draw in increasing depth; render-target cameras come before window cameras.
    float depth() const { return depth_; }
    void SetDepth(float d) { depth_ = d; }
    // Bit i set: objects on layer i are drawn.
    uint32_t cullingMask() const { return cullingMask_; }
    void SetCullingMask(uint32_t m) { cullingMask_ = m; }

    // Draw into this texture (marked as a render target) instead of the window; null: the window.
    const std::shared_ptr<Texture>& targetTexture() const { return target_; }
    void SetTargetTexture(std::shared_ptr<Texture> t);

    // The viewport in pixels of a target of the given size.
    PixelRect pixelRect(int targetWidth, int targetHeight) const;
    // GPU view matrix (looking down -Z) from the object's transform; scale is ignored.
    Matrix4 worldToCameraMatrix() const;
    Matrix4 projectionMatrix(float aspect) const;
    // Window pixels (origin top-left, as the UI counts) of a world point; z is the distance
    // in front of the camera (negative: behind it).
    Vector3 WorldToScreenPoint(const Vector3& world, int screenWidth, int screenHeight) const;

    // The first enabled camera tagged "MainCamera"; null when none.
    static Camera* main();
    static const std::vector<Camera*>& allCameras() { return enabled_.items(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    float fieldOfView_ = 60.f;
    float near_ = 0.3f;
    float far_ = 1000.f;
    bool orthographic_ = false;
    float orthoSize_ = 5.f;
    Vector4 rect_{0, 0, 1, 1};
    CameraClearFlags clearFlags_ = CameraClearFlags::SolidColor;
    Color background_{0.45f, 0.62f, 0.85f, 1.f};
    float depth_ = 0;
    uint32_t cullingMask_ = 0xffffffffu;
    std::shared_ptr<Texture> target_;
    int enabledSlot_ = -1;
    static inline EnabledRegistry<Camera> enabled_;
};

}  // namespace engine
