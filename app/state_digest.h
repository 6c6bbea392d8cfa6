#pragma once
// A fingerprint of a run's state: every live object's name, active flag and
// pose, in creation order, and the gameplay random stream. Two runs of the
// same scene with the same seed and the same input must agree on it frame
// for frame; a difference means something read the wall clock, an address
// or an unseeded generator.
#include <cstdint>

namespace engine { class Engine; }

std::uint64_t stateDigest(const engine::Engine& engine);
