#pragma once
// A static reference that resetStatics() empties: the `instance` of a
// singleton component.
//
//   struct WorldController : engine::ComponentOf<WorldController> {
//       static inline engine::StaticHandle<WorldController> instance;
//       void awake() override { instance = this; }
//   };
#include "engine/handle.h"
#include "engine/static_reset.h"

namespace engine {

template <class T> class StaticHandle : public Handle<T> {
public:
    StaticHandle() : token_(registerStaticReset([this] { this->reset(); })) {}
    ~StaticHandle() { unregisterStaticReset(token_); }
    StaticHandle(const StaticHandle&) = delete;
    StaticHandle& operator=(const StaticHandle&) = delete;
    StaticHandle& operator=(const Handle<T>& h) {
        Handle<T>::operator=(h);
        return *this;
    }
    StaticHandle& operator=(T* p) { return *this = Handle<T>(p); }
    StaticHandle& operator=(std::nullptr_t) {
        this->reset();
        return *this;
    }
    Handle<T> handle() const { return *this; }

private:
    StaticResetToken token_;
};

}  // namespace engine
