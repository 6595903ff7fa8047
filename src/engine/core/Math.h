// The engine's vector, rotation and matrix types, shared by every layer.
#pragma once

#include <limits>
#include <optional>
#include <string>
#include <string_view>

#define GLM_FORCE_RADIANS
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.f) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

// The one hex colour codec: the layout and data files, the stored paint and the picker's entry.
// "#RRGGBB" or "#RRGGBBAA" as a colour; nothing for any other text.
std::optional<Color> ParseHexColor(std::string_view text);
// Six hex digits "RRGGBB" (either case, no '#') as an opaque colour; nothing for any other text.
std::optional<Color> ParseHexRgb(std::string_view digits);
// The colour's red, green and blue as six upper-case hex digits: each channel clamped to 0..1
// (NaN as 0), times 255, rounded to nearest with halves to even. Alpha is not written.
std::string HexRgb(const Color& colour);

// Rotation from Euler angles in degrees, applied Z, then X, then Y (yaw last), as scene authoring expects.
Quaternion Euler(float xDeg, float yDeg, float zDeg);
Quaternion Euler(const Vector3& deg);
// Euler angles in degrees (each in [0, 360)) of a rotation built by Euler().
Vector3 EulerAngles(const Quaternion& q);

// World axes: +Y up, +Z forward, +X right.
inline constexpr Vector3 kUp{0, 1, 0};
inline constexpr Vector3 kForward{0, 0, 1};
inline constexpr Vector3 kRight{1, 0, 0};

float MoveTowards(float current, float target, float maxDelta);
float Clamp01(float v);
float Lerp(float a, float b, float t);
// Inverse of Lerp, clamped to [0, 1]; 0 when a == b.
float InverseLerp(float a, float b, float v);
float DeltaAngle(float currentDeg, float targetDeg);
// Critically damped approach of `current` to `target` over about `smoothTime` seconds, keeping
// its velocity in `velocity` between calls; `maxSpeed` limits the rate (infinite: none).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = std::numeric_limits<float>::infinity());

}  // namespace engine
