#pragma once
// Counts heap allocations, for benchmarks that must show a steady state that
// does not allocate. Include it in exactly one file of a benchmark program:
// it replaces the global operator new and delete (replacements cannot be
// inline, so they are defined here rather than declared).
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace bench_support {
inline std::atomic<std::size_t> allocationCount{0};
inline std::size_t allocations() { return allocationCount.load(std::memory_order_relaxed); }
}  // namespace bench_support

// GCC 12 mistakes free() in a replaced operator delete for a mismatch; the
// pairing here is consistent.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    bench_support::allocationCount.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
