// The game executable's operator new and delete: the C library's allocator,
// counted for the frame statistics (allocations per frame, live C++ heap).
// Linked into the executable only, never into the app library, so tests and
// sanitizer builds keep their own allocators.
#include <malloc.h>

#include <cstdlib>
#include <new>

#include "app/heap_meter.h"

namespace {

void* counted(std::size_t size) {
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr) throw std::bad_alloc();
    heap_meter::Counters& c = heap_meter::counters();
    c.counting.store(true, std::memory_order_relaxed);
    c.allocations.fetch_add(1, std::memory_order_relaxed);
    const auto bytes = static_cast<std::int64_t>(malloc_usable_size(p));
    const std::int64_t live = c.liveBytes.fetch_add(bytes, std::memory_order_relaxed) + bytes;
    std::int64_t peak = c.peakBytes.load(std::memory_order_relaxed);
    while (live > peak && !c.peakBytes.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
    }
    return p;
}

void release(void* p) noexcept {
    if (p == nullptr) return;
    heap_meter::counters().liveBytes.fetch_sub(static_cast<std::int64_t>(malloc_usable_size(p)), std::memory_order_relaxed);
    std::free(p);
}

}  // namespace

// GCC 12 mistakes free() in a replaced operator delete for a mismatch; the
// pairing here is consistent.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) { return counted(size); }
void* operator new[](std::size_t size) { return counted(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return counted(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return counted(size);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }
#pragma GCC diagnostic pop
