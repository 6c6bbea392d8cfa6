#pragma once
// What the front end lends game code while a run lasts: this frame's input,
// the sound output and the haptics. The desktop loop binds its window input,
// SDL audio and rumble; headless runs bind a recording audio output and
// recording haptics. With nothing bound (unit tests of single components)
// input reads as idle and audio and haptics as absent, so game code asks
// "is there one?" instead of crashing.
//
// Hazard: the binding only lends; it never owns. The objects must outlive
// the FrontEndBinding that names them, which is why binding is a scope
// object and not a setter.
#include "engine/audio/audio_output.h"
#include "engine/haptics/haptics.h"
#include "engine/input_state.h"

namespace engine {

// This frame's input (an idle state when nothing is bound).
const InputState& frameInput();
// The sound output, or nullptr.
AudioOutput* audioOutput();
// The haptics, or nullptr.
Haptics* haptics();
bool frontEndBound();

class FrontEndBinding {
public:
    FrontEndBinding(const InputState& input, AudioOutput& audio, Haptics& haptics);
    ~FrontEndBinding();
    FrontEndBinding(const FrontEndBinding&) = delete;
    FrontEndBinding& operator=(const FrontEndBinding&) = delete;
};

}  // namespace engine
