#pragma once
// Singleton component bases: the first copy registers itself as the type's
// instance; a later copy on another object destroys its own object at once
// (not at the end of the frame), so none of its other components ever
// reaches onEnable or its first frame.
//
//   class AudioManager : public Ostrel::DontDestroySingletonBehaviour<AudioManager> {
//   protected:
//       void Init() override { DontDestroySingletonBehaviour::Init(); ... }
//   };
#include "engine/engine.h"
#include "engine/static_handle.h"
#include "game/services/common_behaviour.h"

namespace Ostrel {

template <class T> class SingletonBehaviour : public engine::ComponentOf<T, CommonBehaviour> {
public:
    // The registered instance, or none. Emptied by engine::resetStatics().
    static inline engine::StaticHandle<T> instance;

    // The registered instance; when none lives, the first active enabled T of
    // the loaded scenes (stored, which may be none).
    static T* Instance() {
        if (T* live = instance.get()) return live;
        engine::Engine* e = engine::Engine::current();
        instance = e ? e->template findFirstActive<T>() : nullptr;
        return instance.get();
    }

    // Registration happens here; subclasses use Init for their own set-up.
    void awake() final {
        T* own = this->gameObject().template getComponent<T>();
        T* live = instance.get();
        if (live && &live->gameObject() != &this->gameObject()) {
            this->engine().destroyImmediate(this->gameObject());
            return;
        }
        instance = own;
        Init();
    }
    // Subclasses that override it call this one too.
    void onDestroy() override {
        if (instance.get() == this) instance = nullptr;
        CommonBehaviour::onDestroy();
    }

protected:
    // Called once the instance is registered.
    virtual void Init() {}
};

// The same, and the object survives scene changes.
template <class T> class DontDestroySingletonBehaviour : public SingletonBehaviour<T> {
protected:
    // Overrides call this first.
    void Init() override {
        SingletonBehaviour<T>::Init();
        this->engine().markPersistent(this->gameObject());
    }
};

}  // namespace Ostrel
