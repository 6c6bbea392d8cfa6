/*
 * Keeps one offscreen framebuffer per key and reuses it from frame to frame. A frame runs
 * beginFrame(), then bind() and drawing for each picture, then texture() to show them, and
 * endFrame() last. The drawn flag ties these together: bind() sets it, texture() requires it, and
 * endFrame() frees the targets that lack it. The calls need the GL context current, and so does
 * the destructor.
 */
#include "platform/render/stage_targets.h"

#include <algorithm>
#include <glm/common.hpp>

#include "platform/gl/gl_api.h"

namespace platform {

using gl::api;

StageTargets::~StageTargets() {
    for (Target& t : targets_) release(t);
}

void StageTargets::release(Target& t) {
    if (api.DeleteFramebuffers == nullptr) return;
    if (t.fbo != 0) api.DeleteFramebuffers(1, &t.fbo);
    if (t.color != 0) api.DeleteTextures(1, &t.color);
    if (t.depth != 0) api.DeleteRenderbuffers(1, &t.depth);
    t.fbo = t.color = t.depth = 0;
}

void StageTargets::beginFrame() {
    for (Target& t : targets_) t.drawn = false;
}

bool StageTargets::bind(std::uint64_t key, glm::ivec2 size, std::string* error) {
    // An element collapsed to zero or negative size still gets a 1x1 target, since a framebuffer
    // with an empty attachment is incomplete.
    size = glm::max(size, glm::ivec2(1));
    auto it = std::find_if(targets_.begin(), targets_.end(), [key](const Target& t) { return t.key == key; });
    if (it == targets_.end()) {
        targets_.push_back(Target{key});
        // push_back may move the whole vector, so the iterator is taken again before a reference
        // is formed.
        it = targets_.end() - 1;
    }
    Target& t = *it;
    // Same key and size reuse the buffers; a new size discards the old picture and its texture
    // name. Nothing is cleared here, so the caller must clear before drawing.
    if (t.fbo == 0 || t.size != size) {
        release(t);
        t.size = size;
        api.GenTextures(1, &t.color);
        api.BindTexture(GL_TEXTURE_2D, t.color);
        // Only level 0 gets storage, so the default mipmapped min filter has to be replaced below
        // or the texture would be incomplete for sampling.
        api.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // Drawn at up to twice the element's size and smoothed down: the
        // picture's edges are antialiased without a multisampled buffer.
        api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        api.BindTexture(GL_TEXTURE_2D, 0);
        api.GenRenderbuffers(1, &t.depth);
        api.BindRenderbuffer(GL_RENDERBUFFER, t.depth);
        // Zero samples means single-sampled storage, matching the colour texture; differing sample
        // counts would make the framebuffer incomplete.
        api.RenderbufferStorageMultisample(GL_RENDERBUFFER, 0, GL_DEPTH_COMPONENT24, size.x, size.y);
        api.BindRenderbuffer(GL_RENDERBUFFER, 0);
        api.GenFramebuffers(1, &t.fbo);
        api.BindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        api.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
        api.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
        if (api.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            if (error) *error = "the driver refused a " + std::to_string(size.x) + "x" + std::to_string(size.y) + " model picture";
            // With its names back at 0 the entry counts as unmade: another bind() tries again, and
            // endFrame() removes it.
            release(t);
            api.BindFramebuffer(GL_FRAMEBUFFER, 0);
            return false;
        }
    }
    api.BindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    api.Viewport(0, 0, t.size.x, t.size.y);
    t.drawn = true;
    return true;
}

GLuint StageTargets::texture(std::uint64_t key) const {
    for (const Target& t : targets_) {
        // A target left from the previous frame but not bound in this one gives 0, so an outdated
        // picture is not shown.
        if (t.key == key && t.drawn) return t.color;
    }
    return 0;
}

void StageTargets::endFrame() {
    // Releasing sets fbo to 0, which is the mark the erase below looks for.
    for (Target& t : targets_) {
        if (!t.drawn) release(t);
    }
    targets_.erase(std::remove_if(targets_.begin(), targets_.end(), [](const Target& t) { return t.fbo == 0; }),
                   targets_.end());
}

std::size_t StageTargets::bytes() const {
    std::size_t total = 0;
    // 4 bytes of RGBA8 colour and about 4 of depth per pixel: a 512x512 target counts as 2,097,152
    // bytes.
    for (const Target& t : targets_) total += static_cast<std::size_t>(t.size.x) * static_cast<std::size_t>(t.size.y) * 8;
    return total;
}

}  // namespace platform
