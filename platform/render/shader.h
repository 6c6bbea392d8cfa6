#pragma once
// GLSL programs shared by desktop GL 3.3 core and GLES 3.0: the sources are
// written once in the common subset and only the version header differs.
#include <GL/glcorearb.h>

#include <string>
#include <utility>
#include <vector>

namespace platform {

std::string shaderHeader(bool gles);

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Attribute locations are bound by name before linking, so every VAO layout
    // can use fixed numbers. Returns false with the compiler's log in `error`.
    // `defines` (lines like "#define X 1\n") go after the version header.
    bool build(bool gles, const std::string& vertexBody, const std::string& fragmentBody,
               const std::vector<std::pair<GLuint, const char*>>& attributes, std::string* error,
               const std::string& defines = {});
    void use() const;
    GLint uniform(const char* name) const;
    GLuint id() const { return program_; }

private:
    GLuint program_ = 0;
};

}  // namespace platform
