#pragma once
// A generation-checked name for a tween or sequence. Once the tween completes
// or is killed, its slot's generation moves on and every handle to it reads as
// empty, even after the slot is reused by a new tween.
#include <compare>
#include <cstdint>

namespace engine {

// It also carries the serial of the Engine whose manager made it, so a
// handle kept from an earlier Engine never touches the current one's tweens.
struct TweenHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 never names a live tween
    std::uint32_t engineSerial = 0;

    constexpr bool isNone() const { return generation == 0; }
    constexpr auto operator<=>(const TweenHandle&) const = default;
};

enum class LoopType : std::int32_t {
    Restart,  // each loop plays start -> end again
    Yoyo,     // every second loop plays end -> start
};

// Loop count meaning "until killed".
inline constexpr int kEndlessLoops = -1;

}  // namespace engine
