#pragma once
// One step of a tutorial sequence. The scene's TutorialManager numbers its
// steps by `id` (step n is entry n - 1 of its list), starts the current one
// and advances when a step ends. A step reacts to its own triggers only
// while it is the manager's current step and the sequence is not finished.
#include <cstdint>

#include "engine/component.h"

class Tutorial : public engine::Component {
public:
    // Authored: the step's number in its sequence.
    std::int32_t id = 0;

    virtual void OnTutorialStart() {}
    virtual void OnTutorialEnd() {}

    // The base's fields, for the steps' describeFields.
    template <class T> static void describeTutorialFields(engine::ComponentFields<T>& f) { f.field("id", &T::id); }
};
