// A linked GL shader program. Sources carry no version line: one is put in front at load,
// "#version 330 core" on desktops or "#version 300 es" (with default precisions) on GLSL ES,
// so the same text serves both.
#pragma once

#include <string>

namespace engine {

enum class ShaderDialect { Desktop330, Es300 };

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; false (with the compiler's message in error()) on failure.
    bool Build(const std::string& vertexSource, const std::string& fragmentSource, ShaderDialect dialect,
               const std::string& label);
    // The version line and default precisions for a dialect.
    static std::string Preamble(ShaderDialect dialect);
    unsigned id() const { return id_; }
    int Uniform(const char* name) const;
    const std::string& error() const { return error_; }

private:
    unsigned id_ = 0;
    std::string error_;
};

}  // namespace engine
