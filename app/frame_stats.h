#pragma once
// Per-frame figures of a run (simulation, drawing, waiting, draw calls,
// allocations) kept without allocating per frame: time histograms for the
// percentiles, a short ring of recent frames for the on-screen overlay.
// Written as JSON at exit for --stats.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/process_memory.h"

struct FrameSample {
    double simulationSeconds = 0.0;
    double drawSeconds = 0.0;     // building and issuing the frame's GL commands
    double waitSeconds = 0.0;     // frame fences, the buffer swap, the frame-rate sleep
    double frameSeconds = 0.0;    // the whole loop, start to start
    int drawCalls = 0;
    std::uint64_t allocations = 0;  // C++ heap allocations during the frame
};

// A histogram of durations in tenths of a millisecond up to a second (the
// last bucket holds anything longer).
class DurationHistogram {
public:
    void add(double seconds);
    // The duration below which `share` (0..1) of the samples fall, in milliseconds.
    double percentileMs(double share) const;
    double meanMs() const { return count_ > 0 ? sumSeconds_ * 1000.0 / static_cast<double>(count_) : 0.0; }
    double maxMs() const { return maxSeconds_ * 1000.0; }
    std::uint64_t count() const { return count_; }

private:
    static constexpr std::size_t kBuckets = 10'001;
    std::array<std::uint32_t, kBuckets> buckets_{};
    std::uint64_t count_ = 0;
    double sumSeconds_ = 0.0, maxSeconds_ = 0.0;
};


class FrameStats {
public:
    // Frames before this many are start-up (shader compiles, first uploads,
    // pools filling) and stay out of the allocation figures.
    static constexpr std::uint64_t kWarmUpFrames = 120;
    static constexpr std::size_t kRecentFrames = 60;

    void add(const FrameSample& sample);

    std::uint64_t frames() const { return frames_; }
    const DurationHistogram& frameTimes() const { return frame_; }
    const DurationHistogram& simulationTimes() const { return simulation_; }
    const DurationHistogram& drawTimes() const { return draw_; }
    const DurationHistogram& waitTimes() const { return wait_; }
    double warmAllocationsPerFrame() const;
    // The busiest second after the warm-up: the block of kFramesPerBlock
    // frames (a second of game time at 60 steps a second) whose simulation
    // took longest, by its first frame.
    static constexpr std::uint64_t kFramesPerBlock = 60;
    struct Block {
        std::uint64_t firstFrame = 0;
        double simulationSeconds = 0.0, longestFrameSeconds = 0.0;
        std::uint64_t allocations = 0;
    };
    const Block& busiestBlock() const { return busiest_; }
    std::uint64_t warmAllocationsMax() const { return warmAllocationsMax_; }
    // The mean of the recent frames (what the overlay shows).
    FrameSample recentMean() const;

    // Memory and renderer figures the caller samples now and then.
    void noteMemory(std::size_t gameHeapBytes, std::size_t gpuBufferBytes);
    std::size_t peakGameHeapBytes() const { return peakGameHeap_; }
    std::size_t peakGpuBufferBytes() const { return peakGpu_; }

private:
    DurationHistogram frame_, simulation_, draw_, wait_;
    std::array<FrameSample, kRecentFrames> recent_{};
    std::uint64_t frames_ = 0;
    std::uint64_t warmFrames_ = 0, warmAllocations_ = 0, warmAllocationsMax_ = 0;
    std::uint64_t drawCallSum_ = 0;
    Block current_, busiest_;
    std::size_t peakGameHeap_ = 0, peakGpu_ = 0;
    friend std::string statsJson(const FrameStats&, const struct StatsContext&);
};

// What the run was, for the file.
struct StatsContext {
    std::string mode;  // "window", "screenshot" or "headless"
    int scene = 0;
    double simulatedSeconds = 0.0;
    double wallSeconds = 0.0;
    float renderScale = 1.0f;
    bool renderScaleAutomatic = false;
    int msaaSamples = 0;
    std::string glRenderer;
    double firstFrameSeconds = 0.0;  // process start (or the run's start) to the first frame shown
};

std::string statsJson(const FrameStats& stats, const StatsContext& context);
// Writes statsJson() to `path`; false with the reason on failure.
bool writeStatsFile(const std::string& path, const FrameStats& stats, const StatsContext& context, std::string* error);
