#pragma once
// Finds the live component that implements one of the world's link
// interfaces (a manager that may not be in the scene). A linear look-up:
// for occasional calls (a sound, a fight start), not for every frame.
#include "engine/engine.h"

template <class T> T* FindWorldLink() {
    engine::Engine* e = engine::Engine::current();
    return e ? e->findFirstActive<T>() : nullptr;
}
