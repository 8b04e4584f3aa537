/*
 * Turns a pair of GLSL sources into a linked program and looks up its uniforms by name. Build
 * compiles both stages through one helper, links them and keeps only the program, which the
 * destructor deletes, so the GL context must still be current then.
 */
#include "platform/render/ShaderProgram.h"

namespace rl {

namespace {
// On failure the shader is already deleted and 0 returned, so the caller frees only what it
// compiled earlier.
GLuint Compile(GLenum kind, const char* src, std::string& error) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

ShaderProgram::~ShaderProgram() {
    if (program_) glDeleteProgram(program_);
}

bool ShaderProgram::Build(const char* vertexSource, const char* fragmentSource, std::string& error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vs) return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // Attached shaders are only marked for deletion here; GL frees them along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program_, sizeof log, nullptr, log);
        error = std::string("link: ") + log;
        glDeleteProgram(program_);
        // Zero keeps the destructor from deleting the same program again.
        program_ = 0;
        return false;
    }
    return true;
}

GLint ShaderProgram::Uniform(const char* name) {
    for (auto& [n, loc] : uniforms_)
        if (n == name) return loc;
    // A name the program lacks gives -1, which is cached too; glUniform calls ignore that
    // location.
    GLint loc = glGetUniformLocation(program_, name);
    uniforms_.emplace_back(name, loc);
    return loc;
}

}  // namespace rl
