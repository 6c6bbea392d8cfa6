#pragma once
// Counts heap allocations, for benchmarks that must show a steady state that
// does not allocate. Include it in exactly one file of a benchmark program:
// it replaces the global operator new and delete (replacements cannot be
// inline, so they are defined here rather than declared).
//
// To find where a steady state still allocates, traceAllocations(n) keeps
// the call stacks of the next n allocations (in a fixed buffer, so tracing
// itself does not allocate) and printTracedAllocations() writes them as raw
// addresses, one stack a line, for addr2line.
#include <dlfcn.h>
#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace bench_support {
inline std::atomic<std::size_t> allocationCount{0};
inline std::size_t allocations() { return allocationCount.load(std::memory_order_relaxed); }

namespace trace_detail {
constexpr std::size_t kMaxStacks = 512;
constexpr int kDepth = 24;
inline void* stacks[kMaxStacks][kDepth];
inline int depths[kMaxStacks];
inline std::size_t wanted = 0, taken = 0;
inline bool inside = false;
inline void record() {
    if (taken >= wanted || taken >= kMaxStacks || inside) return;
    inside = true;
    depths[taken] = ::backtrace(stacks[taken], kDepth);
    ++taken;
    inside = false;
}
}  // namespace trace_detail

inline void traceAllocations(std::size_t n) {
    void* prime[2];
    ::backtrace(prime, 2);  // the first call loads the unwinder, which allocates
    trace_detail::taken = 0;
    trace_detail::wanted = n;
}
inline void printTracedAllocations() {
    // The program's load address, to turn the addresses back into its own.
    Dl_info self{};
    if (::dladdr(reinterpret_cast<void*>(&traceAllocations), &self)) std::fprintf(stderr, "alloc-base %p\n", self.dli_fbase);
    for (std::size_t i = 0; i < trace_detail::taken; ++i) {
        std::fprintf(stderr, "alloc-stack");
        for (int d = 1; d < trace_detail::depths[i]; ++d) std::fprintf(stderr, " %p", trace_detail::stacks[i][d]);
        std::fprintf(stderr, "\n");
    }
}
}  // namespace bench_support

// GCC 12 mistakes free() in a replaced operator delete for a mismatch; the
// pairing here is consistent.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    bench_support::allocationCount.fetch_add(1, std::memory_order_relaxed);
    bench_support::trace_detail::record();
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
