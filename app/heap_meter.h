#pragma once
// Counts of the process's C++ heap, for the frame statistics. The counters
// only move in a program that links app/heap_counting_new.cpp (the game's
// executable does); elsewhere they read zero and `counting()` is false.
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace heap_meter {

struct Counters {
    std::atomic<std::uint64_t> allocations{0};
    std::atomic<std::int64_t> liveBytes{0};
    std::atomic<std::int64_t> peakBytes{0};
    std::atomic<bool> counting{false};
};

Counters& counters();

inline std::uint64_t allocations() { return counters().allocations.load(std::memory_order_relaxed); }
inline std::int64_t liveBytes() { return counters().liveBytes.load(std::memory_order_relaxed); }
inline std::int64_t peakBytes() { return counters().peakBytes.load(std::memory_order_relaxed); }
inline bool counting() { return counters().counting.load(std::memory_order_relaxed); }

}  // namespace heap_meter
