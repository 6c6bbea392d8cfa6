#pragma once
// Touch feedback as the game asks for it: three strengths of a short impact.
// The front end turns them into gamepad rumble; without a rumble device (and
// in headless runs) RecordingHaptics stands in.
#include <cstdint>
#include <string>

namespace engine {

enum class HapticImpact : std::int32_t { Light = 0, Medium = 1, Heavy = 2 };

class Haptics {
public:
    virtual ~Haptics() = default;
    virtual void play(HapticImpact impact) = 0;
    // False when impacts reach no device (they are still accepted).
    virtual bool available() const = 0;
    virtual std::string description() const = 0;
};

}  // namespace engine
