#pragma once
// A fingerprint of a run's state: every live object's name, active flag,
// pose and components' enabled flags, in creation order, the health of
// everything that can be damaged, the economy, the clock and the gameplay
// random stream. Two runs of the same scene with the same seed and the same
// input must agree on it frame for frame; a difference means something read
// the wall clock, an address or an unseeded generator.
#include <cstdint>
#include <vector>

#include "engine/event.h"

namespace engine { class Engine; }

std::uint64_t stateDigest(const engine::Engine& engine);

// The digest at every zone won in a run (and, from the loop, at its end):
// listens for areas unlocking and takes the digest after that frame.
class StateHashLog {
public:
    struct Entry {
        int world = 0;  // 0 outside a world scene
        int zone = 0;   // the area unlocked
        std::int64_t frame = 0;
        std::uint64_t hash = 0;
    };
    StateHashLog();
    ~StateHashLog();
    StateHashLog(const StateHashLog&) = delete;
    StateHashLog& operator=(const StateHashLog&) = delete;

    // After each step, with the frame just stepped (from 1).
    void afterStep(engine::Engine& engine, std::int64_t frame);
    const std::vector<Entry>& entries() const { return entries_; }

private:
    engine::EventToken token_{};
    std::vector<int> unlocked_;  // zones unlocked during the step
    std::vector<Entry> entries_;
};
