#pragma once
// Reusable memory blocks for the small things the frame makes and ends by
// the hundred (routine frames, tween nodes, event entries, large callback
// captures): a freed block goes on a free list by size and the next request
// of that size takes it back, so a settled game does not touch the heap for
// them. Blocks of up to kLargestBlock bytes, in steps of kBlockStep; larger
// requests go straight to the heap. Per thread; given back to the heap when
// the thread ends.
//
// Under AddressSanitizer every block goes back to the heap at once, so a
// block used after it was freed is still reported instead of hidden by reuse.
#include <cstddef>

namespace engine {

inline constexpr std::size_t kBlockStep = 64;
inline constexpr std::size_t kLargestBlock = 4096;

// At least `size` bytes, aligned as operator new aligns.
void* takeBlock(std::size_t size);
// `size` must be the size the block was taken with.
void giveBackBlock(void* block, std::size_t size) noexcept;

}  // namespace engine
