#pragma once
// The pictures of the model stages (RenderFrame::stages): one texture with
// its own depth buffer per stage shown this frame, sized to the element that
// shows it. A stage no element showed in a frame gives its buffers back.
#include <GL/glcorearb.h>

#include <cstdint>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

namespace platform {

class StageTargets {
public:
    StageTargets() = default;
    ~StageTargets();
    StageTargets(const StageTargets&) = delete;
    StageTargets& operator=(const StageTargets&) = delete;

    // Forgets which stages were drawn; endFrame() frees the ones not drawn since.
    void beginFrame();
    // Binds the target of `key` at `size` for drawing (viewport over it),
    // making or remaking it as needed; false when the driver refuses it.
    bool bind(std::uint64_t key, glm::ivec2 size, std::string* error);
    // The colour texture drawn for `key` this frame, or 0.
    GLuint texture(std::uint64_t key) const;
    void endFrame();
    std::size_t bytes() const;

private:
    struct Target {
        std::uint64_t key = 0;
        glm::ivec2 size{0};
        GLuint fbo = 0, color = 0, depth = 0;
        bool drawn = false;
    };
    static void release(Target& t);
    std::vector<Target> targets_;
};

}  // namespace platform
