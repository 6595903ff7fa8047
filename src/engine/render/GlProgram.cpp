/*
 * Turns shader source or a driver binary into a linked program and keeps its GL name in id_. Build
 * and LoadBinary both work on a fresh program object and replace id_ at the end, so a failed
 * attempt leaves the former program usable. GetBinary takes out the blob and format that
 * LoadBinary accepts in a later run. A GL context must be current for these calls and for the
 * destructor.
 */
#include "engine/render/GlProgram.h"

#include "engine/platform/GlApi.h"

#include <vector>

namespace engine {

namespace {
// Returns 0 on failure, with the driver's log in error and the shader object deleted; the caller
// owns a nonzero result.
GLuint Compile(GLenum type, const std::string& source, std::string& error) {
    GLuint s = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // One byte more than the log, so the text stays terminated; with a length of 0 the buffer
        // still has 2 bytes and the message is empty.
        std::vector<char> log(static_cast<size_t>(len > 0 ? len : 1) + 1, '\0');
        glGetShaderInfoLog(s, len, nullptr, log.data());
        error =
            (type == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + std::string(log.data());
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

std::string GlProgram::Preamble(ShaderDialect dialect) {
    if (dialect == ShaderDialect::Desktop330) return "#version 330 core\n";
    return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n"
           "precision highp sampler2DShadow;\n";
}

bool GlProgram::Build(const std::string& vertexSource, const std::string& fragmentSource,
                      ShaderDialect dialect, const std::string& label) {
    error_.clear();
    const std::string pre = Preamble(dialect);
    GLuint vs = Compile(GL_VERTEX_SHADER, pre + vertexSource, error_);
    if (!vs) {
        error_ = label + " " + error_;
        return false;
    }
    GLuint fs = Compile(GL_FRAGMENT_SHADER, pre + fragmentSource, error_);
    if (!fs) {
        glDeleteShader(vs);
        error_ = label + " " + error_;
        return false;
    }
    // The retrievable hint counts at link time, so it has to come before glLinkProgram.
    GLuint p = glCreateProgram();
    // Kept in the data folder afterwards (GlProgramCache), where the driver can.
    if (gl::Version() >= 41 || gl::HasExtension("GL_ARB_get_program_binary"))
        glProgramParameteri(p, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Attached shaders are just marked here; GL frees them when the program goes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<size_t>(len > 0 ? len : 1) + 1, '\0');
        glGetProgramInfoLog(p, len, nullptr, log.data());
        error_ = label + " link: " + std::string(log.data());
        glDeleteProgram(p);
        return false;
    }
    if (id_) glDeleteProgram(id_);
    id_ = p;
    return true;
}

bool GlProgram::LoadBinary(uint32_t format, const std::vector<uint8_t>& data) {
    if (data.empty() || !(gl::Version() >= 41 || gl::HasExtension("GL_ARB_get_program_binary")))
        return false;
    // Drains errors left by earlier calls, which would otherwise make a good binary look refused
    // below.
    while (glGetError() != GL_NO_ERROR) {
    }
    GLuint p = glCreateProgram();
    glProgramBinary(p, format, data.data(), static_cast<GLsizei>(data.size()));
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    // A refused binary leaves an error (an unknown format, say): taken here, not left behind.
    const bool clean = glGetError() == GL_NO_ERROR;
    if (!ok || !clean) {
        glDeleteProgram(p);
        return false;
    }
    if (id_) glDeleteProgram(id_);
    id_ = p;
    error_.clear();
    return true;
}

bool GlProgram::GetBinary(uint32_t& format, std::vector<uint8_t>& data) const {
    if (!id_ || !(gl::Version() >= 41 || gl::HasExtension("GL_ARB_get_program_binary")))
        return false;
    GLint length = 0;
    glGetProgramiv(id_, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) return false;
    // Sized to the driver's stated length, then cut to what it wrote.
    data.resize(static_cast<size_t>(length));
    GLenum f = 0;
    GLsizei written = 0;
    glGetProgramBinary(id_, length, &written, &f, data.data());
    if (written <= 0) return false;
    data.resize(static_cast<size_t>(written));
    format = f;
    return true;
}

// A name the linker dropped also gives -1, which glUniform calls ignore.
int GlProgram::Uniform(const char* name) const {
    return id_ ? glGetUniformLocation(id_, name) : -1;
}

}  // namespace engine
