/*
 * Builds tweens from a getter and a setter that look their owner up again on each call, through a
 * weak_ptr for a material and a Handle for a component. Once the owner is gone the getter gives
 * zero and the setter does nothing. The renderer overloads pass their shared material and object
 * id on to the overloads that take a material.
 */
#include "engine/scene_render/render_tweens.h"

#include <string>

#include "engine/game_object.h"
#include "engine/handle.h"
#include "engine/scene_render/camera_component.h"
#include "engine/scene_render/mesh_renderer.h"
#include "engine/scene_render/particle_system.h"
#include "engine/tween/colour_tweens.h"

namespace engine {

namespace {
glm::vec4 readColor(const Material& m, std::string_view property) {
    if (property == "_Color") return m.color;
    if (property == "_EmissionColor") return m.getColor(property, m.emissionColor);
    return m.getColor(property, glm::vec4(0.0f));
}
// Must send each name to the place readColor reads it from, or a tween would start from a value
// that it never changes.
void writeColor(Material& m, std::string_view property, const glm::vec4& c) {
    if (property == "_Color") {
        m.color = c;
    } else {
        m.setColor(property, c);
    }
}

// read and write are copied into the tween's lambdas and run long after this call returns, so they
// must not capture anything by reference that may be gone by then.
template <class T, class Read, class Write>
TweenRef componentTween(TweenManager& tweens, T& component, float end, float duration, Read read, Write write) {
    const Handle<T> ref(component);
    TweenRef tween = tweens.to<float>(
        [ref, read]() -> float {
            T* c = ref.get();
            return c != nullptr ? read(*c) : 0.0f;
        },
        [ref, write](const float& v) {
            if (T* c = ref.get()) write(*c, v);
        },
        end, duration);
    tween.setTarget(component.gameObject().id());
    return tween;
}
}  // namespace

TweenRef tweenMaterialFloat(TweenManager& tweens, const std::shared_ptr<Material>& material, std::string_view property,
                            float end, float duration, ObjectId target) {
    std::weak_ptr<Material> weak = material;
    // The view may point at text that does not outlive this call, so the lambdas carry their own
    // copy of the name.
    std::string name(property);
    TweenRef tween = tweens.to<float>(
        [weak, name]() -> float {
            auto m = weak.lock();
            return m ? m->getFloat(name, 0.0f) : 0.0f;
        },
        [weak, name](const float& v) {
            if (auto m = weak.lock()) m->setFloat(name, v);
        },
        end, duration);
    // With an empty id the tween is left without a target, so it is not tied to the life of any
    // object.
    if (target) tween.setTarget(target);
    return tween;
}

TweenRef tweenMaterialFloat(TweenManager& tweens, MeshRenderer& renderer, std::string_view property, float end,
                            float duration) {
    // The material is fetched once, here. If the renderer is given another one later, the tween
    // goes on changing this one.
    return tweenMaterialFloat(tweens, renderer.sharedMaterial(), property, end, duration, renderer.gameObject().id());
}

TweenRef tweenMaterialColor(TweenManager& tweens, const std::shared_ptr<Material>& material, std::string_view property,
                            const glm::vec4& end, float duration, ObjectId target) {
    std::weak_ptr<Material> weak = material;
    std::string name(property);
    TweenRef tween = tweens.to<glm::vec4>(
        [weak, name]() -> glm::vec4 {
            auto m = weak.lock();
            return m ? readColor(*m, name) : glm::vec4(0.0f);
        },
        [weak, name](const glm::vec4& c) {
            if (auto m = weak.lock()) writeColor(*m, name, c);
        },
        end, duration);
    if (target) tween.setTarget(target);
    return tween;
}

TweenRef tweenMaterialColor(TweenManager& tweens, MeshRenderer& renderer, std::string_view property,
                            const glm::vec4& end, float duration) {
    return tweenMaterialColor(tweens, renderer.sharedMaterial(), property, end, duration, renderer.gameObject().id());
}

TweenRef tweenFieldOfView(TweenManager& tweens, CameraComponent& camera, float end, float duration) {
    return componentTween(
        tweens, camera, end, duration, [](CameraComponent& c) { return c.fieldOfView; },
        [](CameraComponent& c, float v) { c.fieldOfView = v; });
}

TweenRef tweenOrthographicSize(TweenManager& tweens, CameraComponent& camera, float end, float duration) {
    return componentTween(
        tweens, camera, end, duration, [](CameraComponent& c) { return c.orthographicSize; },
        [](CameraComponent& c, float v) { c.orthographicSize = v; });
}

TweenRef tweenStartColorAlpha(TweenManager& tweens, ParticleSystem& particles, float alpha, float duration) {
    const Handle<ParticleSystem> ref(particles);
    // Getter and setter carry the whole colour, though the goal is an alpha alone.
    TweenRef tween = tweenAlpha(
        tweens, [ref]() { return ref ? ref->startColor() : glm::vec4(0.0f); },
        [ref](const glm::vec4& c) {
            if (ParticleSystem* p = ref.get()) p->setStartColor(c);
        },
        alpha, duration);
    tween.setTarget(particles.gameObject().id());
    return tween;
}

}  // namespace engine
