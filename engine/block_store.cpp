/*
 * Serves small requests from per-thread free lists, newest block first, and falls back to operator
 * new when a list is empty. The list is worked out from the size alone; nothing is stored in the
 * block about it.
 */
#include "engine/block_store.h"

#include <array>
#include <new>
#include <vector>

namespace engine {

namespace {
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kReuseBlocks = false;
#else
constexpr bool kReuseBlocks = true;
#endif

struct BlockStore {
    std::array<std::vector<void*>, kLargestBlock / kBlockStep> freeBySize;
    ~BlockStore() {
        for (auto& list : freeBySize)
            for (void* p : list) ::operator delete(p);
    }
};
BlockStore& blockStore() {
    static thread_local BlockStore store;
    return store;
}
// Rounds up and counts from 0: sizes 1 to 64 give 0, 65 gives 1, 4096 gives 63. Size 0 would wrap
// around, so reused() keeps it out.
std::size_t sizeClass(std::size_t size) { return (size + kBlockStep - 1) / kBlockStep - 1; }
bool reused(std::size_t size) { return kReuseBlocks && size != 0 && size <= kLargestBlock; }
}  // namespace

void* takeBlock(std::size_t size) {
    if (!reused(size)) return ::operator new(size);
    const std::size_t c = sizeClass(size);
    std::vector<void*>& list = blockStore().freeBySize[c];
    // Allocates the full class size, 128 bytes for a request of 65, so the block fits later
    // requests of its class.
    if (list.empty()) return ::operator new((c + 1) * kBlockStep);
    void* p = list.back();
    list.pop_back();
    return p;
}

void giveBackBlock(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (!reused(size)) {
        ::operator delete(block);
        return;
    }
    std::vector<void*>& list = blockStore().freeBySize[sizeClass(size)];
    try {
        list.push_back(block);
    } catch (...) {
        ::operator delete(block);  // no room to keep it: give it back
    }
}

}  // namespace engine
