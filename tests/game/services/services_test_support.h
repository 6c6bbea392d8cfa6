#pragma once
// Helpers shared by the services tests: the engine fixture plus a clock in
// seconds of game time.
#include <cmath>

#include "engine/test_support.h"

namespace servicestest {

class ServicesTest : public enginetest::EngineTest {
protected:
    // Whole frames of 1/60 s covering `seconds`.
    void runSeconds(double seconds) { eng->runFrames(static_cast<int>(std::lround(seconds * 60.0))); }
    double now() const { return eng->time().time(); }
};

}  // namespace servicestest
