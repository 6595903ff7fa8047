/*
 * Converts colours to and from hex text, builds rotations from angles in degrees and takes them
 * apart again, and provides scalar helpers for interpolation, angle differences and damped motion.
 * The functions hold no state; SmoothDamp carries its velocity in a variable of the caller's. Both
 * hex parsers share HexBytes, and EulerAngles relies on the axis order that Euler uses, so those
 * two must change together.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// `count` bytes written as hex digit pairs, as fractions of 255; false for anything else.
bool HexBytes(std::string_view digits, int count, float* out) {
    // The exact length is checked before a digit is indexed. On a later bad digit out may be
    // partly written, so callers drop it.
    if (digits.size() != static_cast<size_t>(2 * count)) return false;
    for (int i = 0; i < count; ++i) {
        const int hi = HexDigit(digits[static_cast<size_t>(2 * i)]);
        const int lo = HexDigit(digits[static_cast<size_t>(2 * i + 1)]);
        if (hi < 0 || lo < 0) return false;
        out[i] = static_cast<float>(hi * 16 + lo) / 255.f;
    }
    return true;
}
}  // namespace

std::optional<Color> ParseHexColor(std::string_view s) {
    if (s.empty() || s[0] != '#') return std::nullopt;
    s.remove_prefix(1);
    float ch[4] = {0, 0, 0, 1};
    // Eight digits fill alpha too; any other length is tried as three pairs, so only six pass and
    // alpha stays 1.
    if (!HexBytes(s, s.size() == 8 ? 4 : 3, ch)) return std::nullopt;
    return Color{ch[0], ch[1], ch[2], ch[3]};
}

std::optional<Color> ParseHexRgb(std::string_view digits) {
    float ch[3];
    if (!HexBytes(digits, 3, ch)) return std::nullopt;
    return Color{ch[0], ch[1], ch[2], 1.f};
}

std::string HexRgb(const Color& colour) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (float ch : {colour.r, colour.g, colour.b}) {
        // clamp would let a NaN through, and converting that to int is undefined.
        const float v = std::isnan(ch) ? 0.f : std::clamp(ch, 0.f, 1.f);
        const int b = static_cast<int>(std::nearbyint(v * 255.f));  // to nearest, halves to even
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
    }
    return out;
}

Quaternion Euler(float xDeg, float yDeg, float zDeg) {
    const Quaternion qx = glm::angleAxis(glm::radians(xDeg), kRight);
    const Quaternion qy = glm::angleAxis(glm::radians(yDeg), kUp);
    const Quaternion qz = glm::angleAxis(glm::radians(zDeg), kForward);
    return qy * qx * qz;
}

Quaternion Euler(const Vector3& deg) {
    return Euler(deg.x, deg.y, deg.z);
}

static float Wrap360(float deg) {
    float r = std::fmod(deg, 360.f);
    if (r < 0) r += 360.f;
    // A tiny negative such as -1e-6 rounds to exactly 360 when 360 is added, so it is folded to 0.
    if (r >= 360.f) r -= 360.f;
    return r;
}

Vector3 EulerAngles(const Quaternion& q) {
    // Decompose R = Ry * Rx * Rz.
    const glm::mat3 m = glm::mat3_cast(q);
    // m[col][row]
    const float sx = std::clamp(-m[2][1], -1.f, 1.f);
    // asin gives -90 to 90, so a pitch outside that returns as an equal rotation: Euler(120, 0, 0)
    // reads back as about (60, 180, 180).
    const float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Near a pitch of 90 or -90 degrees Y and Z turn about one axis, so all of it goes to Y:
        // (90, 30, 10) reads back as about (90, 20, 0).
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

float Clamp01(float v) {
    return std::clamp(v, 0.f, 1.f);
}
float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
float InverseLerp(float a, float b, float v) {
    return a == b ? 0.f : Clamp01((v - a) / (b - a));
}

float DeltaAngle(float currentDeg, float targetDeg) {
    float d = std::fmod(targetDeg - currentDeg, 360.f);
    // From 350 to 10 fmod gives -340, which becomes 20, the short way round.
    if (d > 180.f) d -= 360.f;
    if (d < -180.f) d += 360.f;
    return d;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
    // The usual second-order approximation of a critically damped spring.
    smoothTime = std::max(0.0001f, smoothTime);
    if (deltaTime <= 0) return current;
    const float omega = 2.f / smoothTime;
    const float x = omega * deltaTime;
    const float exp = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    const float maxChange = maxSpeed * smoothTime;
    change = std::clamp(change, -maxChange, maxChange);
    // goal is the target itself unless maxSpeed cut change down.
    const float goal = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float result = goal + (change + temp) * exp;
    // Never overshoot the target.
    if ((target - current > 0) == (result > target)) {
        result = target;
        velocity = deltaTime > 0 ? (result - target) / deltaTime : 0;
    }
    return result;
}

}  // namespace engine
