#pragma once
// Tweens on the rendering model: material floats and colours by property
// name, a camera's field of view and orthographic size, a particle
// effect's start-colour alpha. Each names an object as its target, so
// destroying the object (or killTarget) stops it; materials are held
// weakly, so a tween never keeps one alive nor writes into a freed one.
//
//   tweenMaterialFloat(tweens(), forceField, "_FresnelPower", 1.5f, 0.35f).onComplete(...);
#include <memory>
#include <string_view>

#include <glm/vec4.hpp>

#include "engine/object_id.h"
#include "engine/render/material.h"
#include "engine/tween/tween_manager.h"

namespace engine {

class CameraComponent;
class MeshRenderer;
class ParticleSystem;

// A named float of the material, from its current value (0 when unset).
TweenRef tweenMaterialFloat(TweenManager& tweens, const std::shared_ptr<Material>& material, std::string_view property,
                            float end, float duration, ObjectId target = {});
// The material the renderer shows now, targeting the renderer's object.
TweenRef tweenMaterialFloat(TweenManager& tweens, MeshRenderer& renderer, std::string_view property, float end,
                            float duration);

// A named colour: "_Color" is the base colour, "_EmissionColor" starts from
// the emission colour when unset, any other name from transparent black.
TweenRef tweenMaterialColor(TweenManager& tweens, const std::shared_ptr<Material>& material, std::string_view property,
                            const glm::vec4& end, float duration, ObjectId target = {});
TweenRef tweenMaterialColor(TweenManager& tweens, MeshRenderer& renderer, std::string_view property,
                            const glm::vec4& end, float duration);

TweenRef tweenFieldOfView(TweenManager& tweens, CameraComponent& camera, float end, float duration);
TweenRef tweenOrthographicSize(TweenManager& tweens, CameraComponent& camera, float end, float duration);

// The alpha of the colour new particles are born with (a splash fading out).
TweenRef tweenStartColorAlpha(TweenManager& tweens, ParticleSystem& particles, float alpha, float duration);

}  // namespace engine
