/*
 * Keeps a two-command canvas list, a panel and the text on it, and rewrites both from the latest
 * figures. The constructor fixes the order of the commands, panel first and text second, and the
 * other methods reach them by that index. Each update formats into a scratch buffer, copies the
 * result into the text and then sizes the panel around it.
 */
#include "app/stats_overlay.h"

#include <algorithm>
#include <cstdio>
#include <variant>

namespace {

constexpr std::size_t kTextCapacity = 512;
// Must match the number of lines in the format string, since the text height comes from it.
constexpr int kLines = 5;

double mb(std::size_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

}  // namespace

StatsOverlay::StatsOverlay() {
    list_.panel({{{0.0f, 0.0f}, {10.0f, 10.0f}}, {0.0f, 0.0f, 0.0f, 0.6f}, 6.0f, 0.0f});
    engine::CanvasText t;
    t.color = {0.85f, 1.0f, 0.85f, 1.0f};
    t.wrap = false;
    t.shadowColor = {0.0f, 0.0f, 0.0f, 0.8f};
    list_.text(t);
    // Reserved in place: a copy would not keep the capacity.
    std::get<engine::CanvasText>(list_.commands[1]).text.reserve(kTextCapacity);
    scratch_.resize(kTextCapacity);
}

const std::string& StatsOverlay::text() const { return std::get<engine::CanvasText>(list_.commands[1]).text; }

void StatsOverlay::update(const OverlayFigures& f, float uiScale) {
    const FrameSample& m = f.mean;
    const double frameMs = m.frameSeconds * 1000.0;
    const int n = std::snprintf(
        scratch_.data(), scratch_.size(),
        "%.0f fps  %.1f ms\n"
        "sim %.1f  draw %.1f  wait %.1f ms\n"
        "%d draw calls  %llu allocs/frame\n"
        "scene %dx%d (%s%.2f)  msaa %d\n"
        "heap %.0f MB  gpu %.0f MB  rss %.0f MB",
        frameMs > 0.0 ? 1000.0 / frameMs : 0.0, frameMs, m.simulationSeconds * 1000.0, m.drawSeconds * 1000.0,
        m.waitSeconds * 1000.0, m.drawCalls, static_cast<unsigned long long>(m.allocations), f.sceneWidth,
        f.sceneHeight, f.renderScaleAutomatic ? "auto " : "", static_cast<double>(f.renderScale), f.msaaSamples,
        mb(f.gameHeapBytes), mb(f.gpuBufferBytes), mb(f.residentBytes));
    // snprintf returns the length it wanted, not what fitted: 600 is cut to 511 here, and a
    // negative error result gives an empty text.
    auto& t = std::get<engine::CanvasText>(list_.commands[1]);
    // assign() into the reserved capacity: no allocation.
    t.text.assign(scratch_.data(), static_cast<std::size_t>(std::max(0, std::min(n, static_cast<int>(kTextCapacity) - 1))));
    // At a scale of 2 the size is 32 and the pad 16, so the text sits at (32, 32) and measures 704
    // by 200, and the panel starts at (16, 16) and measures 736 by 232.
    const float size = 16.0f * uiScale;
    const float pad = 8.0f * uiScale;
    t.size = size;
    t.rect = {{pad * 2.0f, pad * 2.0f}, {size * 22.0f, size * 1.25f * kLines}};
    auto& p = std::get<engine::CanvasPanel>(list_.commands[0]);
    p.rect = {{pad, pad}, t.rect.size + glm::vec2(pad * 2.0f)};
}
