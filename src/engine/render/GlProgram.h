// A linked GL shader program. Sources carry no version line: one is put in front at load,
// "#version 330 core" on desktops or "#version 300 es" (with default precisions) on GLSL ES,
// so the same text serves both.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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
    // Links a program from a binary GL handed out before (GetBinary); false when the driver
    // refuses it (another driver, a damaged blob), the program left as it was.
    bool LoadBinary(uint32_t format, const std::vector<uint8_t>& data);
    // The linked program as a binary; false when there is none or the driver gives none.
    bool GetBinary(uint32_t& format, std::vector<uint8_t>& data) const;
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
