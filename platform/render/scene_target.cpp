/*
 * Gives the scene its own framebuffer, whose size and sample count can differ from the window's,
 * and copies the result to framebuffer 0. prepare() has to succeed before bind() and drawing, and
 * resolveTo() comes last. The object owns its GL names, and 0 marks one that doesn't exist.
 */
#include "platform/render/scene_target.h"

#include <glm/common.hpp>

#include "platform/gl/gl_api.h"

namespace platform {

using gl::api;

namespace {

// A sample count of 0 gives plain single-sampled storage. The new renderbuffer stays bound;
// prepare() unbinds it.
GLuint makeRenderbuffer(GLenum format, glm::ivec2 size, int samples) {
    GLuint rb = 0;
    api.GenRenderbuffers(1, &rb);
    api.BindRenderbuffer(GL_RENDERBUFFER, rb);
    api.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, size.x, size.y);
    return rb;
}

}  // namespace

SceneTarget::~SceneTarget() { release(); }

void SceneTarget::release() {
    // Without loaded GL functions there is nothing to delete with, so an early destruction ends
    // here.
    if (api.DeleteFramebuffers == nullptr) return;
    for (GLuint* fb : {&fbo_, &resolveFbo_}) {
        if (*fb != 0) api.DeleteFramebuffers(1, fb);
        *fb = 0;
    }
    for (GLuint* rb : {&color_, &depth_, &resolveColor_}) {
        if (*rb != 0) api.DeleteRenderbuffers(1, rb);
        *rb = 0;
    }
    size_ = {0, 0};
    samples_ = 0;
}

bool SceneTarget::prepare(glm::ivec2 size, int samples, std::string* error) {
    if (fbo_ != 0 && size == size_ && samples == samples_) return true;
    release();
    // Zero or negative sides become 1, as a framebuffer needs some area.
    size_ = glm::max(size, glm::ivec2(1));
    samples_ = samples;
    api.GenFramebuffers(1, &fbo_);
    api.BindFramebuffer(GL_FRAMEBUFFER, fbo_);
    color_ = makeRenderbuffer(GL_RGBA8, size_, samples);
    depth_ = makeRenderbuffer(GL_DEPTH_COMPONENT24, size_, samples);
    api.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    api.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    bool ok = api.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Only a multisampled target needs this second, colour-only buffer, used when resolving and
    // scaling can't happen in one blit.
    if (ok && samples > 0) {
        api.GenFramebuffers(1, &resolveFbo_);
        api.BindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
        resolveColor_ = makeRenderbuffer(GL_RGBA8, size_, 0);
        api.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor_);
        ok = api.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    api.BindRenderbuffer(GL_RENDERBUFFER, 0);
    api.BindFramebuffer(GL_FRAMEBUFFER, 0);
    // On failure the half-built objects are dropped, so fbo_ is 0 again and the next call retries.
    if (!ok) {
        if (error) *error = "the driver refused a " + std::to_string(size_.x) + "x" + std::to_string(size_.y) +
                            " scene framebuffer with " + std::to_string(samples) + " samples";
        release();
    }
    return ok;
}

void SceneTarget::bind() const {
    api.BindFramebuffer(GL_FRAMEBUFFER, fbo_);
    api.Viewport(0, 0, size_.x, size_.y);
}

void SceneTarget::resolveTo(glm::ivec2 windowSize) const {
    GLuint source = fbo_;
    if (samples_ > 0 && windowSize != size_) {
        // Resolve first at the same size; only a single-sampled source may be scaled.
        api.BindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
        api.BindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
        api.BlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        source = resolveFbo_;
    }
    // At equal sizes this single blit also does the resolve.
    api.BindFramebuffer(GL_READ_FRAMEBUFFER, source);
    api.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    const GLenum filter = windowSize == size_ ? GL_NEAREST : GL_LINEAR;
    api.BlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, windowSize.x, windowSize.y, GL_COLOR_BUFFER_BIT, filter);
    api.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

std::size_t SceneTarget::bytes() const {
    const auto pixels = static_cast<std::size_t>(size_.x) * static_cast<std::size_t>(size_.y);
    // Eight bytes per sample: four of RGBA8 colour and four counted for depth. 1280x720 at 4
    // samples gives 29,491,200, plus 3,686,400 for the resolve buffer.
    const std::size_t perSample = fbo_ == 0 ? 0 : static_cast<std::size_t>(samples_ > 0 ? samples_ : 1) * 8;
    return pixels * perSample + (resolveFbo_ != 0 ? pixels * 4 : 0);
}

}  // namespace platform
