#pragma once
// The framebuffer the 3D scene is drawn into when it is not the window's own:
// smaller than the window (a render scale below 1) and/or multisampled. After
// the scene it is resolved and scaled up into the window's framebuffer, where
// the interface is then drawn at full resolution.
#include <GL/glcorearb.h>

#include <glm/vec2.hpp>
#include <string>

namespace platform {

class SceneTarget {
public:
    SceneTarget() = default;
    ~SceneTarget();
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;

    // (Re)creates the buffers when the size or sample count changed; false
    // (with the reason) when the driver refuses the combination.
    bool prepare(glm::ivec2 size, int samples, std::string* error);
    // Binds it for drawing, with the viewport over all of it.
    void bind() const;
    // Copies the colour into framebuffer 0 across `windowSize`, smoothing
    // when it scales up, and leaves framebuffer 0 bound.
    void resolveTo(glm::ivec2 windowSize) const;
    glm::ivec2 size() const { return size_; }
    int samples() const { return samples_; }
    // Bytes of the buffers it holds on the GPU side (an estimate: 4 bytes
    // colour and 4 depth per sample, plus the resolve copy).
    std::size_t bytes() const;

private:
    void release();
    GLuint fbo_ = 0, color_ = 0, depth_ = 0;
    // A multisampled target cannot be scaled in the same blit, so it is
    // resolved into this one first when its size differs from the window's.
    GLuint resolveFbo_ = 0, resolveColor_ = 0;
    glm::ivec2 size_{0};
    int samples_ = 0;
};

}  // namespace platform
