/*
 * Turns a pair of GLSL sources into a linked GL program and gives access to its uniforms. Build
 * first drops the program held before, then compiles both stages and links them, and stores the
 * new id only after linking has succeeded. After a failure the object therefore holds no program,
 * and the error text names the stage that failed.
 */
#include "engine/render/GlProgram.h"

#include "engine/render/Gl.h"
#include <fmt/format.h>

#include <vector>

namespace engine {

namespace {
std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // A log length of 0 still gives a one-byte zeroed buffer, so the return below yields an empty
    // string.
    std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1));
    if (program)
        glGetProgramInfoLog(object, length, nullptr, text.data());
    else
        glGetShaderInfoLog(object, length, nullptr, text.data());
    return text.data();
}

GLuint Compile(GLenum kind, const char* body, GlslDialect dialect, const char* defines, std::string& error) {
    const char* header = dialect == GlslDialect::Es300 ? "#version 300 es\n" : "#version 330 core\n";
    // GLSL wants #version ahead of everything else, so the defines go between it and the body.
    const char* parts[3] = {header, defines, body};
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 3, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        error = InfoLog(s, false);
        glDeleteShader(s);
        return 0;
    }
    return s;
}
} // namespace

bool GlProgram::Build(const std::string& name, const char* vertex, const char* fragment, GlslDialect dialect,
                      std::string& error, const char* defines) {
    Destroy();
    std::string log;
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, dialect, defines, log);
    if (!vs) {
        error = fmt::format("{} vertex shader: {}", name, log);
        return false;
    }
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, dialect, defines, log);
    if (!fs) {
        // The vertex shader already exists at this point and would leak on the early return.
        glDeleteShader(vs);
        error = fmt::format("{} fragment shader: {}", name, log);
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Deleting an attached shader only marks it; GL frees it along with the program, so the link
    // failure path below has just the program to delete.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        error = fmt::format("{} program: {}", name, InfoLog(p, true));
        glDeleteProgram(p);
        return false;
    }
    _id = p;
    return true;
}

void GlProgram::Destroy() {
    if (_id) glDeleteProgram(_id);
    _id = 0;
}

void GlProgram::Use() const {
    glUseProgram(_id);
}

int GlProgram::Uniform(const char* name) const {
    return glGetUniformLocation(_id, name);
}

} // namespace engine
