// The renderer's shader texts, written in the common subset of GLSL 3.30 core and GLSL ES
// 3.00; GlProgram adds the version line.
#pragma once

namespace engine::shaders {

// Lit and unlit surfaces, instanced: the world matrix comes per instance in attributes 3-6.
// The fragment text needs SHADOW_MODE (0-3) and FOG_MODE (0-3) defined in front of it.
extern const char* const kSurfaceVertex;
extern const char* const kSurfaceFragment;
// Depth only, for the sun's shadow map.
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
// The sky gradient behind a camera that clears to the sky.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// The UI: window pixels, a texture and a vertex colour.
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace engine::shaders
