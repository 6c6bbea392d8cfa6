#pragma once
// What the front end lends game code while a run lasts: the sound output and
// the haptics. The desktop loop binds SDL audio and gamepad rumble; headless
// runs bind a recording audio output and recording haptics. With nothing
// bound (unit tests of single components) both read as absent, so game code
// asks "is there one?" instead of crashing. (Input goes through
// engine::feedInput and engine::Input.)
//
// Hazard: the binding only lends; it never owns. The objects must outlive
// the FrontEndBinding that names them, which is why binding is a scope
// object and not a setter.
#include "engine/audio/audio_output.h"
#include "engine/haptics/haptics.h"

namespace engine {

// The sound output, or nullptr.
AudioOutput* audioOutput();
// The haptics, or nullptr.
Haptics* haptics();

class FrontEndBinding {
public:
    // Throws std::logic_error when another binding is alive.
    FrontEndBinding(AudioOutput& audio, Haptics& haptics);
    ~FrontEndBinding();
    FrontEndBinding(const FrontEndBinding&) = delete;
    FrontEndBinding& operator=(const FrontEndBinding&) = delete;
};

}  // namespace engine
