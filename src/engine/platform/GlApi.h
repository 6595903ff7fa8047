// The GL entry points: libepoxy's loader over the desktop's OpenGL, or the browser's WebGL 2
// (OpenGL ES 3.0) as the emscripten system offers it. The renderer asks Version and
// HasExtension rather than the loader, and draws with the shading dialect kShaderDialectEs
// names.
#pragma once

#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>

#ifndef GL_TEXTURE_SWIZZLE_RGBA
#define GL_TEXTURE_SWIZZLE_RGBA 0x8E46  // named only; never set without kHasTextureSwizzle
#endif

namespace engine::gl {
inline constexpr bool kShaderDialectEs = true;
inline constexpr bool kHasTextureSwizzle = false;
// WebGL 2 carries everything of GL 3.3 the renderer uses.
inline int Version() {
    return 33;
}
inline bool HasExtension(const char*) {
    return false;
}
}  // namespace engine::gl
#else
#include <epoxy/gl.h>

namespace engine::gl {
inline constexpr bool kShaderDialectEs = false;
inline constexpr bool kHasTextureSwizzle = true;
inline int Version() {
    return epoxy_gl_version();
}
inline bool HasExtension(const char* name) {
    return epoxy_has_gl_extension(name);
}
}  // namespace engine::gl
#endif
