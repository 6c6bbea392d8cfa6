/*
 * Gathers the timing, draw call, allocation and memory figures of a run and turns them into a JSON
 * report. FrameStats::add feeds each sample to the histograms, to 60-frame blocks once the warm-up
 * is over, and to the ring behind recentMean. statsJson combines those totals with the process's
 * resident memory and the caller's StatsContext, and writeStatsFile stores the text. Nothing here
 * takes a lock, so adding and reading must not overlap between threads.
 */
#include "app/frame_stats.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/heap_meter.h"

// Negative durations count as zero, since they could not be cast to an index. A bucket is 0.1 ms
// wide: 0.01675 s gives 167.5, so bucket 167, and a second or more lands in bucket 10000. The sum
// and maximum are kept beside the buckets, free of their rounding.
void DurationHistogram::add(double seconds) {
    seconds = std::max(0.0, seconds);
    const auto bucket = std::min(static_cast<std::size_t>(seconds * 10'000.0), kBuckets - 1);
    ++buckets_[bucket];
    ++count_;
    sumSeconds_ += seconds;
    maxSeconds_ = std::max(maxSeconds_, seconds);
}

// Walks up from the shortest bucket until the wanted rank is reached. With 5 samples and a share
// of 0.5 the rank is ceil(2.5) = 3, the third shortest. A share of 0 still asks for rank 1, so
// empty leading buckets are passed over.
double DurationHistogram::percentileMs(double share) const {
    if (count_ == 0) return 0.0;
    const auto wanted = static_cast<std::uint64_t>(std::ceil(std::clamp(share, 0.0, 1.0) * static_cast<double>(count_)));
    std::uint64_t seen = 0;
    for (std::size_t i = 0; i < kBuckets; ++i) {
        seen += buckets_[i];
        // The upper edge of the bucket, so a figure is never below the samples it stands for.
        if (seen >= std::max<std::uint64_t>(wanted, 1)) {
            // The last bucket has no upper edge, so it reports the maximum. The cap matters for a
            // lone 16.75 ms sample, whose bucket edge would be 16.8.
            return i + 1 == kBuckets ? maxMs() : std::min(static_cast<double>(i + 1) * 0.1, maxMs());
        }
    }
    return maxMs();
}

void FrameStats::add(const FrameSample& s) {
    // Counted first, so frames are numbered from 1 and a Block::firstFrame of 0 can mean that no
    // block is open.
    ++frames_;
    if (frames_ > 1) frame_.add(s.frameSeconds);  // the first frame's "frame time" is the start-up
    simulation_.add(s.simulationSeconds);
    draw_.add(s.drawSeconds);
    wait_.add(s.waitSeconds);
    // A negative count would wrap to a huge value in the unsigned sum.
    drawCallSum_ += static_cast<std::uint64_t>(std::max(0, s.drawCalls));
    if (frames_ > kWarmUpFrames) {
        if (current_.firstFrame == 0) current_.firstFrame = frames_;
        current_.simulationSeconds += s.simulationSeconds;
        current_.longestFrameSeconds = std::max(current_.longestFrameSeconds, s.simulationSeconds);
        current_.allocations += s.allocations;
        // A block opened at frame 121 closes at frame 180, as 180 + 1 - 121 = 60. A block still
        // open when the run ends is not compared with busiest_.
        if (frames_ + 1 - current_.firstFrame == kFramesPerBlock) {
            // Strictly greater, so the earlier of two equal blocks stays.
            if (current_.simulationSeconds > busiest_.simulationSeconds) busiest_ = current_;
            current_ = Block{};
        }
        ++warmFrames_;
        warmAllocations_ += s.allocations;
        warmAllocationsMax_ = std::max(warmAllocationsMax_, s.allocations);
    }
    recent_[static_cast<std::size_t>(frames_ % kRecentFrames)] = s;
}

double FrameStats::warmAllocationsPerFrame() const {
    return warmFrames_ > 0 ? static_cast<double>(warmAllocations_) / static_cast<double>(warmFrames_) : 0.0;
}

FrameSample FrameStats::recentMean() const {
    FrameSample mean;
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(frames_, kRecentFrames));
    if (n == 0) return mean;
    double drawCalls = 0.0, allocations = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const FrameSample& s = recent_[i];
        mean.simulationSeconds += s.simulationSeconds;
        mean.drawSeconds += s.drawSeconds;
        mean.waitSeconds += s.waitSeconds;
        mean.frameSeconds += s.frameSeconds;
        drawCalls += s.drawCalls;
        allocations += static_cast<double>(s.allocations);
    }
    const double d = static_cast<double>(n);
    mean.simulationSeconds /= d;
    mean.drawSeconds /= d;
    mean.waitSeconds /= d;
    mean.frameSeconds /= d;
    // The counts are summed as doubles and rounded once here: a mean of 2.5 draw calls gives 3.
    mean.drawCalls = static_cast<int>(std::lround(drawCalls / d));
    mean.allocations = static_cast<std::uint64_t>(std::llround(allocations / d));
    return mean;
}

// The peaks know just the moments of these calls; a rise and fall between two of them goes unseen.
void FrameStats::noteMemory(std::size_t gameHeapBytes, std::size_t gpuBufferBytes) {
    peakGameHeap_ = std::max(peakGameHeap_, gameHeapBytes);
    peakGpu_ = std::max(peakGpu_, gpuBufferBytes);
}

namespace {

nlohmann::json timesJson(const DurationHistogram& h) {
    return {{"mean", h.meanMs()},           {"p50", h.percentileMs(0.5)}, {"p90", h.percentileMs(0.9)},
            {"p95", h.percentileMs(0.95)},  {"p99", h.percentileMs(0.99)}, {"max", h.maxMs()}};
}

double megabytes(std::size_t bytes) { return std::round(static_cast<double>(bytes) / (1024.0 * 1024.0) * 10.0) / 10.0; }

}  // namespace

std::string statsJson(const FrameStats& stats, const StatsContext& context) {
    const platform::ResidentMemory resident = platform::readResidentMemory();
    const double meanFrameMs = stats.frameTimes().meanMs();
    // Sampled between frames: the driver's short-lived compile-time heap at
    // start-up is not the game's.
    const std::size_t gameHeap = stats.peakGameHeapBytes();
    // Ratios fall back to 0 when their divisor is 0, as in a run without frames. The frame rate
    // comes from the mean frame time, which leaves out the first frame: 16 ms gives 62.5. The
    // busiest block stays all zero in runs shorter than 180 frames. "allocationsCounted" tells a
    // true zero from a build that does not count, and the driver's share is guarded because the
    // unsigned subtraction would wrap.
    nlohmann::json j = {
        {"mode", context.mode},
        {"scene", context.scene},
        {"frames", stats.frames()},
        {"simulatedSeconds", context.simulatedSeconds},
        {"wallSeconds", context.wallSeconds},
        {"gameTimePerWallTime", context.wallSeconds > 0.0 ? context.simulatedSeconds / context.wallSeconds : 0.0},
        {"framesPerSecond", meanFrameMs > 0.0 ? 1000.0 / meanFrameMs : 0.0},
        {"frameMs", timesJson(stats.frameTimes())},
        {"simulationMs", timesJson(stats.simulationTimes())},
        {"drawMs", timesJson(stats.drawTimes())},
        {"waitMs", timesJson(stats.waitTimes())},
        {"drawCallsPerFrame", stats.frames() > 0 ? static_cast<double>(stats.drawCallSum_) / static_cast<double>(stats.frames()) : 0.0},
        {"allocationsPerWarmFrame", stats.warmAllocationsPerFrame()},
        {"busiestSecond",
         {{"firstFrame", stats.busiestBlock().firstFrame},
          {"simulationMsPerFrame", stats.busiestBlock().simulationSeconds * 1000.0 / static_cast<double>(FrameStats::kFramesPerBlock)},
          {"simulationMsLongestFrame", stats.busiestBlock().longestFrameSeconds * 1000.0},
          {"allocationsPerFrame", static_cast<double>(stats.busiestBlock().allocations) / static_cast<double>(FrameStats::kFramesPerBlock)}}},
        {"allocationsWarmFrameMax", stats.warmAllocationsMax()},
        {"allocationsCounted", heap_meter::counting()},
        {"memoryMB",
         {{"residentPeak", megabytes(resident.peakBytes)},
          {"residentAtExit", megabytes(resident.currentBytes)},
          {"gameHeapPeak", megabytes(gameHeap)},
          {"gameGpuBuffersPeak", megabytes(stats.peakGpuBufferBytes())},
          {"driverAndLibrariesPeak", megabytes(resident.peakBytes > gameHeap ? resident.peakBytes - gameHeap : 0)}}},
    };
    if (context.mode != "headless") {
        j["renderScale"] = context.renderScale;
        j["renderScaleAutomatic"] = context.renderScaleAutomatic;
        j["msaaSamples"] = context.msaaSamples;
        j["glRenderer"] = context.glRenderer;
        j["firstFrameMs"] = context.firstFrameSeconds * 1000.0;
    }
    return j.dump(2) + "\n";
}

bool writeStatsFile(const std::string& path, const FrameStats& stats, const StatsContext& context, std::string* error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out << statsJson(stats, context);
    // Covers a failed open as well as a failed write; after a failed open the report is not even
    // built. `error` may be null.
    if (!out) {
        if (error) *error = path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}
