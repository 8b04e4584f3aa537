// ShaderProgram: a linked GLSL ES 3.0 program built from vertex and fragment source, with cached uniform locations.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/window/GlesLibrary.h"

namespace rl {

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Compiles and links; on failure returns false and `error` holds the driver's log.
    bool Build(const char* vertexSource, const char* fragmentSource, std::string& error);
    void Use() const { glUseProgram(program_); }
    GLint Uniform(const char* name);
    GLuint id() const { return program_; }

private:
    GLuint program_ = 0;
    std::vector<std::pair<std::string, GLint>> uniforms_;
};

}  // namespace rl
