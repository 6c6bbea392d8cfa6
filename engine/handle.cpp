/*
 * Stamps a handle with its target's id and an Engine's serial, and later turns that pair back into
 * a pointer only while the current Engine carries the same serial.
 */
#include "engine/handle.h"

#include "engine/engine.h"

namespace engine {

ComponentRef::ComponentRef(const Component* component) {
    // A component without an id leaves the reference empty, so get() answers nullptr without a
    // lookup.
    if (!component || !component->id()) return;
    Engine* e = Engine::current();
    if (!e) return;
    id = component->id();
    engineSerial = e->serial();
}

ObjectHandle::ObjectHandle(const GameObject* object) {
    if (!object) return;
    id_ = object->id();
    engineSerial_ = object->engine().serial();
}

namespace detail {
GameObject* resolveObject(ObjectId id, std::uint32_t engineSerial) {
    Engine* e = Engine::current();
    return e && e->serial() == engineSerial ? e->object(id) : nullptr;
}
Component* resolveComponent(ComponentId id, std::uint32_t engineSerial) {
    Engine* e = Engine::current();
    return e && e->serial() == engineSerial ? e->component(id) : nullptr;
}
}  // namespace detail

}  // namespace engine
