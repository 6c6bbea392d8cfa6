/*
 * Builds GLSL programs from a vertex and a fragment body, for desktop GL or GLES.
 * ShaderProgram::build() puts the version header and the defines before both bodies, compiles
 * each, fixes the attribute locations and links, with failures reported through the caller's error
 * string. The finished program belongs to the object, so a GL context must be current when
 * building, using or destroying it.
 */
#include "platform/render/shader.h"

#include "platform/gl/gl_api.h"

namespace platform {

using gl::api;

std::string shaderHeader(bool gles) {
    return gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
}

namespace {

// Returns 0 on failure with nothing left to delete; otherwise the caller owns the shader.
GLuint compile(GLenum type, const std::string& source, std::string* error) {
    GLuint shader = api.CreateShader(type);
    const char* text = source.c_str();
    api.ShaderSource(shader, 1, &text, nullptr);
    api.CompileShader(shader);
    GLint ok = 0;
    api.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        char log[2048] = {};
        api.GetShaderInfoLog(shader, sizeof(log), nullptr, log);
        if (error) *error = std::string(type == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + log;
        api.DeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    if (program_ != 0 && api.DeleteProgram != nullptr) api.DeleteProgram(program_);
}

bool ShaderProgram::build(bool gles, const std::string& vertexBody, const std::string& fragmentBody,
                          const std::vector<std::pair<GLuint, const char*>>& attributes, std::string* error,
                          const std::string& defines) {
    // GLSL wants the version line before anything else, so the defines come after the header, and
    // both stages see the same ones.
    const std::string header = shaderHeader(gles) + defines;
    GLuint vs = compile(GL_VERTEX_SHADER, header + vertexBody, error);
    if (vs == 0) return false;
    GLuint fs = compile(GL_FRAGMENT_SHADER, header + fragmentBody, error);
    if (fs == 0) {
        api.DeleteShader(vs);
        return false;
    }
    program_ = api.CreateProgram();
    api.AttachShader(program_, vs);
    api.AttachShader(program_, fs);
    for (const auto& [location, name] : attributes) api.BindAttribLocation(program_, location, name);
    api.LinkProgram(program_);
    // An attached shader marked for deletion lives on until its program releases it, so both names
    // can be dropped here whichever way the link went.
    api.DeleteShader(vs);
    api.DeleteShader(fs);
    GLint ok = 0;
    api.GetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        char log[2048] = {};
        api.GetProgramInfoLog(program_, sizeof(log), nullptr, log);
        if (error) *error = std::string("link: ") + log;
        return false;
    }
    return true;
}

void ShaderProgram::use() const { api.UseProgram(program_); }

GLint ShaderProgram::uniform(const char* name) const { return api.GetUniformLocation(program_, name); }

}  // namespace platform
