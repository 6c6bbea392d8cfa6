#pragma once
// Slot tables behind the generation-checked ids (objects, components,
// routines, delayed calls, bodies, colliders) reuse freed slots last-in
// first-out, so that the same run always hands out the same indices.
#include <cstdint>
#include <vector>

namespace engine {

// The index of a slot to fill: the most recently freed one, else a new
// default-constructed slot at the end of `slots`.
template <class Slots> std::uint32_t takeFreeSlot(Slots& slots, std::vector<std::uint32_t>& freeList) {
    if (!freeList.empty()) {
        const std::uint32_t index = freeList.back();
        freeList.pop_back();
        return index;
    }
    slots.emplace_back();
    return static_cast<std::uint32_t>(slots.size() - 1);
}

}  // namespace engine
