#pragma once
// Resident memory of the process now and at its peak, read from /proc
// without allocating (zero where /proc is not there), for the frame
// statistics and the memory tests.
#include <cstddef>

namespace platform {

struct ResidentMemory {
    std::size_t currentBytes = 0;
    std::size_t peakBytes = 0;
};
ResidentMemory readResidentMemory();

}  // namespace platform
