/*
 * Holds the GLSL text of the surface, depth, sky and UI programs as raw strings that are compiled
 * at run time, so a mistake here shows up when a program is built, not when this source is. The
 * surface and depth vertex texts share attribute slots 0 and 3-6, which lets both take the same
 * mesh and instance data. They are also tied by the light matrix: the depth program writes the
 * sun's view of the scene, and the surface fragment text projects its points the same way to look
 * up that map, so the map must be drawn first. Names and types of the varyings have to agree
 * within a vertex and fragment pair, or the program does not link.
 */
#include "engine/render/GlShaderSources.h"

namespace engine::shaders {

// The four instance attributes are the columns of the world matrix, with the translation in the
// last. The normal shortcut holds while the first three columns are perpendicular and none has
// zero length; a sheared matrix would tilt the normals. With a scale of 2 along x, a normal's x is
// divided by 4 and then multiplied by 2, giving the half that an inverse transpose would give. The
// result is not unit length, so the fragment text normalises it after interpolation.
const char* const kSurfaceVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vLightPos;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // Model matrices are rotation times scale, whose inverse transpose is the matrix with
    // each axis divided by its squared length: no inverse per vertex.
    mat3 m = mat3(model);
    vNormal = m * (aNormal / vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2])));
    vWorldPos = world.xyz;
    vUv = aUv;
    vLightPos = uLightViewProj * world;
    gl_Position = uViewProj * world;
}
)";

// Surfaces with uLit other than 1 skip all lighting but still take fog. SunVisibility returns 1
// outside the map, so uncovered ground is lit; its depth bias grows from 0.0015 facing the sun to
// 0.0055 at a grazing angle, against self-shadowing. A fully shadowed point at strength 0.85 keeps
// 0.15 of the sun. Glossiness sets the highlight exponent: 0 gives 2, 0.5 gives 64, 1 gives 2048.
// Local lights fade to 0.5625 at half range. Linear fog from 10 to 30 leaves 0.75 of the colour at
// distance 15. uToSun must have unit length, as the dot products are used as cosines.
const char* const kSurfaceFragment = R"(
// SHADOW_MODE (0 none, 1 hard, 2 soft with 4 taps, 3 soft with 9) and FOG_MODE (0 off, 1 linear,
// 2 exponential, 3 exponential squared) come as defines, one program per pair: a software
// rasteriser runs both sides of a branch, so what a draw does not use must not be in its code.
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vLightPos;
out vec4 fragColor;
uniform vec4 uColor;
uniform vec4 uTint;
uniform float uGlossiness;
uniform float uMetallic;
uniform sampler2D uMainTex;
uniform int uLit;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform float uShadowStrength;
uniform float uShadowDistance;
uniform float uShadowTexel;
uniform sampler2DShadow uShadowMap;
uniform vec3 uFogColor;
uniform vec3 uFogParams;        // density, start, end
// Local lights (headlights, lamps), built in variants of a fixed count (LOCAL_LIGHTS, put in
// front of the text): a software rasteriser pays for a loop even when it runs no turn, so the
// pass without local lights has none. Each: position and range, spot direction and the cosine
// of the outer half angle, colour times intensity and the cosine of the inner one.
#ifndef LOCAL_LIGHTS
#define LOCAL_LIGHTS 0
#endif
#if LOCAL_LIGHTS > 0
uniform vec4 uLocalPos[LOCAL_LIGHTS];
uniform vec4 uLocalDir[LOCAL_LIGHTS];
uniform vec4 uLocalColor[LOCAL_LIGHTS];

// Diffuse light from the local lights: a smooth fade to nothing at each light's range, and a
// smooth edge between a spot's inner and outer cones.
vec3 LocalLights(vec3 n) {
    vec3 sum = vec3(0.0);
    for (int i = 0; i < LOCAL_LIGHTS; ++i) {
        vec3 toLight = uLocalPos[i].xyz - vWorldPos;
        float d2 = dot(toLight, toLight);
        float fade = max(1.0 - d2 / (uLocalPos[i].w * uLocalPos[i].w), 0.0);
        fade *= fade;
        vec3 l = toLight * inversesqrt(max(d2, 1e-6));
        // Wrapped a little round the surface: a beam skimming the road still lights it.
        float ndl = max((dot(n, l) + 0.35) / 1.35, 0.0);
        float cone = smoothstep(uLocalDir[i].w, uLocalColor[i].w, dot(-l, uLocalDir[i].xyz));
        sum += uLocalColor[i].rgb * (fade * cone * ndl);
    }
    return sum;
}
#endif

#if SHADOW_MODE > 0
float SunVisibility(vec3 n) {
    vec3 p = vLightPos.xyz / vLightPos.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float slope = clamp(1.0 - dot(n, uToSun), 0.0, 1.0);
    float ref = p.z - (0.0015 + 0.004 * slope);
    float lit;
#if SHADOW_MODE == 1
    lit = texture(uShadowMap, vec3(p.xy, ref));
#elif SHADOW_MODE == 2
    {
        // Each filtered tap blends four texels: four of them at half-texel offsets smooth
        // the edge over two texels.
        lit = 0.0;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                lit += texture(uShadowMap, vec3(p.xy + (vec2(float(x), float(y)) - 0.5) * uShadowTexel, ref));
        lit *= 0.25;
    }
#else
    {
        lit = 0.0;
        for (int y = -1; y <= 1; ++y)
            for (int x = -1; x <= 1; ++x)
                lit += texture(uShadowMap, vec3(p.xy + vec2(float(x), float(y)) * uShadowTexel, ref));
        lit /= 9.0;
    }
#endif
    // Fade out over the last tenth of the shadow distance instead of ending on a line.
    float d = length(vWorldPos - uCameraPos);
    float fade = clamp((uShadowDistance - d) / (uShadowDistance * 0.1), 0.0, 1.0);
    return mix(1.0, lit, fade);
}
#endif

void main() {
    vec4 base = uColor * uTint * texture(uMainTex, vUv);
    vec3 rgb = base.rgb;
    if (uLit == 1) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        float ndl = max(dot(n, uToSun), 0.0);
        float sun = 1.0;
#if SHADOW_MODE > 0
        if (ndl > 0.0) sun = mix(1.0, SunVisibility(n), uShadowStrength);
#endif
        vec3 v = normalize(uCameraPos - vWorldPos);
        vec3 h = normalize(uToSun + v);
        float power = exp2(uGlossiness * 10.0 + 1.0);
        float specular = pow(max(dot(n, h), 0.0), power) * (power + 8.0) / 25.0 * uGlossiness;
        vec3 specularColor = mix(vec3(0.04), base.rgb, uMetallic);
        vec3 diffuse = base.rgb * (1.0 - uMetallic * 0.8);
        rgb = diffuse * uAmbient + (diffuse * ndl + specularColor * specular * ndl) * uSunColor * sun +
              specularColor * uAmbient * uMetallic * 0.5;
#if LOCAL_LIGHTS > 0
        rgb += diffuse * LocalLights(n);
#endif
    }
#if FOG_MODE > 0
    {
        float d = length(vWorldPos - uCameraPos);
#if FOG_MODE == 1
        float span = uFogParams.z - uFogParams.y;
        float visible = span > 1e-6 ? clamp((uFogParams.z - d) / span, 0.0, 1.0) : (d < uFogParams.z ? 1.0 : 0.0);
#elif FOG_MODE == 2
        float visible = clamp(exp(-uFogParams.x * d), 0.0, 1.0);
#else
        float k = uFogParams.x * d;
        float visible = clamp(exp(-k * k), 0.0, 1.0);
#endif
        rgb = mix(uFogColor, rgb, visible);
    }
#endif
    fragColor = vec4(rgb, base.a);
}
)";

// Must place a vertex where kSurfaceVertex's vLightPos puts it; if one of the two changes alone,
// shadows drift off their casters. The small rounding difference between the two orders of
// multiplication is absorbed by the bias in SunVisibility.
const char* const kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uLightViewProj;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    gl_Position = uLightViewProj * model * vec4(aPosition, 1.0);
}
)";

// Empty because the depth value comes from gl_Position without any shader output. Nothing is
// discarded and no texture is read, so a cut-out or see-through surface drawn here casts the
// shadow of its whole geometry.
const char* const kDepthFragment = R"(
void main() {}
)";

// The sky: one triangle over the whole view at the far plane, drawn after the opaque
// surfaces so only the pixels they left are shaded.
const char* const kSkyVertex = R"(
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
out vec3 vDir;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
    vDir = far.xyz / far.w - uCameraPos;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Works from the view direction alone, with e the sine of the elevation; the square root brings
// the colour halfway to the zenith by e = 0.25. uDiscSize is a cosine, so a larger value makes a
// smaller sun, and uGlowHeight must be above 0. The noise weights add up to 1: at a cloud cover of
// 0.5, clouds begin where n is 0.5 and are full at 0.68. Clouds are mixed in last so that they
// hide up to 92% of the stars and sun behind them.
const char* const kSkyFragment = R"(
in vec3 vDir;
out vec4 fragColor;
uniform vec3 uSkyZenith;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyGlow;
uniform float uGlowHeight;
uniform vec3 uToSun;
uniform vec3 uDisc;
uniform float uDiscSize;
uniform float uStars;
uniform float uCloudCover;
uniform vec3 uCloudLit;
uniform vec3 uCloudShade;
float hash(vec2 p) {
    return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453);
}
float noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1.0, 0.0)), f.x), mix(hash(i + vec2(0.0, 1.0)), hash(i + vec2(1.0, 1.0)), f.x), f.y);
}
void main() {
    vec3 d = normalize(vDir);
    float e = d.y;
    vec3 c = mix(uSkyHorizon, uSkyZenith, sqrt(clamp(e, 0.0, 1.0)));
    c += uSkyGlow * exp(-max(e, 0.0) / uGlowHeight);
    float s = dot(d, uToSun);
    c += uDisc * (smoothstep(uDiscSize - 0.0003, uDiscSize, s) + 0.35 * pow(max(s, 0.0), 300.0));
    if (e > 0.0) {
        // Stars on cells of a plane far overhead; clouds on a nearer one, fading at the horizon.
        if (uStars > 0.0) {
            vec2 q = d.xz / (e + 0.35) * 90.0;
            float h = hash(floor(q));
            float star = step(0.982, h) * smoothstep(0.32, 0.05, length(fract(q) - 0.5));
            c += vec3(star * uStars * (0.5 + 0.5 * fract(h * 91.0)) * smoothstep(0.04, 0.3, e));
        }
        if (uCloudCover > 0.0) {
            vec2 p = d.xz / (e + 0.1) * 1.6;
            float n = noise(p) * 0.55 + noise(p * 2.3 + 7.1) * 0.3 + noise(p * 5.7 + 3.3) * 0.15;
            float cover = smoothstep(1.0 - uCloudCover, 1.18 - uCloudCover, n) * smoothstep(0.0, 0.12, e);
            c = mix(c, mix(uCloudShade, uCloudLit, smoothstep(0.45, 0.9, n)), cover * 0.92);
        }
    }
    fragColor = vec4(c, 1.0);
}
)";

// Pixel positions count from the top left with y downwards, hence the flipped y: on an 800 by 600
// screen (0, 0) becomes (-1, 1) and (400, 300) the centre. Neither side of uScreen may be 0.
const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// In alpha-only mode the texture is a mask: colour comes from the vertex and coverage from the
// alpha channel, so a one-channel texture has to be set up to deliver its value as alpha.
// Otherwise texture and vertex colour multiply, and a white vertex colour passes the texture
// through unchanged.
const char* const kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uTexture;
uniform int uAlphaOnly;
uniform int uFlipV;  // render targets are stored bottom row first
void main() {
    vec2 uv = uFlipV == 1 ? vec2(vUv.x, 1.0 - vUv.y) : vUv;
    vec4 t = texture(uTexture, uv);
    fragColor = uAlphaOnly == 1 ? vec4(vColor.rgb, vColor.a * t.a) : vColor * t;
}
)";

}  // namespace engine::shaders
