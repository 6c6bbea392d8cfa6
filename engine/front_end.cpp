/*
 * Keeps one pair of borrowed pointers, filled by the binding's constructor and emptied by its
 * destructor or a static reset.
 */
#include "engine/front_end.h"

#include <stdexcept>

#include "engine/statics.h"

namespace engine {

namespace {

struct Lent {
    AudioOutput* audio = nullptr;
    Haptics* haptics = nullptr;
};

Lent& lent() {
    static Lent state;
    static const StaticResetToken token = registerStaticReset([] { state = Lent{}; });
    (void)token;
    return state;
}

}  // namespace

AudioOutput* audioOutput() { return lent().audio; }
Haptics* haptics() { return lent().haptics; }

FrontEndBinding::FrontEndBinding(AudioOutput& audio, Haptics& haptics) {
    // Both pointers are set together from references, so testing audio alone is enough.
    if (lent().audio != nullptr) throw std::logic_error("a front end is already bound");
    lent() = Lent{&audio, &haptics};
}

FrontEndBinding::~FrontEndBinding() { lent() = Lent{}; }

}  // namespace engine
