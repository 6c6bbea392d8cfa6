#include "platform/render/frame_fences.h"

#include <chrono>

#include "platform/gl/gl_api.h"

namespace platform {

using gl::api;

FrameFences::~FrameFences() {
    if (api.DeleteSync == nullptr) return;
    for (GLsync& f : fences_) {
        if (f != nullptr) api.DeleteSync(f);
        f = nullptr;
    }
}

double FrameFences::waitForSlot() {
    GLsync& fence = fences_[slot_];
    if (fence == nullptr) return 0.0;
    const auto start = std::chrono::steady_clock::now();
    // One second per try: a lost context or a hung driver must not freeze the
    // loop for ever, and a slow software rasteriser is far below that.
    constexpr GLuint64 kTimeoutNs = 1'000'000'000;
    GLenum result = api.ClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, kTimeoutNs);
    for (int tries = 1; result == GL_TIMEOUT_EXPIRED && tries < 5; ++tries) {
        result = api.ClientWaitSync(fence, 0, kTimeoutNs);
    }
    api.DeleteSync(fence);
    fence = nullptr;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void FrameFences::endFrame() {
    GLsync& fence = fences_[slot_];
    if (fence != nullptr) api.DeleteSync(fence);
    fence = api.FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    // The fence only signals once the driver has seen it.
    api.Flush();
    slot_ = (slot_ + 1) % kFramesInFlight;
}

}  // namespace platform
