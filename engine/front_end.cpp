#include "engine/front_end.h"

#include <stdexcept>

#include "engine/statics.h"

namespace engine {

namespace {

struct Lent {
    const InputState* input = nullptr;
    AudioOutput* audio = nullptr;
    Haptics* haptics = nullptr;
};

Lent& lent() {
    static Lent state;
    static const StaticResetToken token = registerStaticReset([] { state = Lent{}; });
    (void)token;
    return state;
}

const InputState& idleInput() {
    static const InputState idle;
    return idle;
}

}  // namespace

const InputState& frameInput() {
    const InputState* input = lent().input;
    return input ? *input : idleInput();
}

AudioOutput* audioOutput() { return lent().audio; }
Haptics* haptics() { return lent().haptics; }
bool frontEndBound() { return lent().input != nullptr; }

FrontEndBinding::FrontEndBinding(const InputState& input, AudioOutput& audio, Haptics& haptics) {
    if (frontEndBound()) throw std::logic_error("a front end is already bound");
    lent() = Lent{&input, &audio, &haptics};
}

FrontEndBinding::~FrontEndBinding() { lent() = Lent{}; }

}  // namespace engine
