/*
 * Drives a generator's look, sound and safe dome from its unlock state. UpdateState is the centre:
 * locked puts everything out at once, while the first opening runs a timed show of glow, sparks
 * and finally the dome. Later the area takes the dome down with HideForceField or brings it back
 * with OnInsideLockedArea. The dome's visible scale and its trigger are handled separately, so
 * protection can end before the dome has shrunk.
 */
#include "game/world/generator.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/scene_render/mesh_renderer.h"
#include "engine/tween/ease.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_system.h"
#include "engine/scene_links.h"
#include "game/world/building_area.h"
#include "game/world/world_controller.h"
#include "game/services/audio_manager.h"

void Generator::describeFields(engine::ComponentFields<Generator>& f) {
    describeBuildingFields(f);
    f.field("electricity", &Generator::electricity)
        .field("generatorMeshRenderer", &Generator::generatorMeshRenderer)
        .colour("emissionColorLocked", &Generator::emissionColorLocked)
        .colour("emissionColorOpen", &Generator::emissionColorOpen)
        .field("forceField", &Generator::forceField)
        .field("forceFieldMaxScale", &Generator::forceFieldMaxScale)
        .field("forceFieldCollider", &Generator::forceFieldCollider)
        .field("indicator", &Generator::indicator);
}

void Generator::onEnable() { SetIndicatorVisible(false); }

namespace {
void playSound(Sound sound) {
    AudioManager::CallPlaySFX(sound);
}
}  // namespace

// The colour is kept even when there is no model to show it, because the opening fade reads its
// starting value from emissionColor.
void Generator::SetEmission(const glm::vec4& colour) {
    emissionColor = colour;
    if (const engine::GameObject* model = generatorMeshRenderer.get())
        if (auto* renderer = model->getComponent<engine::MeshRenderer>()) renderer->material().setColor("_EmissionColor", colour);
}

void Generator::HideUnlockArea() {
    if (BuildingArea* pad = GetBuildingUnlockArea()) pad->gameObject().setActive(false);
}

void Generator::SetIndicatorVisible(bool visible) {
    if (engine::GameObject* i = indicator.get()) i->setActive(visible);
}

void Generator::SetSparks(bool playing) {
    if (engine::GameObject* sparks = electricity.get()) sparks->setActive(playing);
}

// Reading x alone is enough, as SetDomeScale writes the same value to all three axes.
float Generator::DomeScale() const {
    const engine::GameObject* dome = forceField.get();
    return dome ? dome->transform().localScale().x : 0.0f;
}

void Generator::SetDomeScale(float scale) {
    if (engine::GameObject* dome = forceField.get()) dome->transform().setLocalScale(glm::vec3(scale));
}

void Generator::SetDomeTriggerEnabled(bool enabled) {
    if (engine::Collider* trigger = forceFieldCollider.get()) trigger->setEnabled(enabled);
}

// Raising and lowering share this one handle, so each must kill the other's tween first or both
// would write the scale.
void Generator::KillDomeTweens() {
    engine::TweenSystem::of(engine()).kill(domeTween);
    domeTween = {};
}

// A dome that is missing, inactive or has its trigger off protects nobody. A sphere is tested in
// world space with its largest axis scale, the edge counting as inside: a radius of 0.5 at scale
// 22 gives 11, so a point 10 units from the centre is in (100 <= 121).
bool Generator::IsInsideSafeDome(const glm::vec3& point) const {
    const engine::GameObject* dome = forceField.get();
    engine::Collider* trigger = forceFieldCollider.get();
    if (!dome || !trigger || !dome->activeInHierarchy() || !trigger->isActiveAndEnabled()) return false;
    if (auto* sphere = dynamic_cast<engine::SphereCollider*>(trigger)) {
        const engine::Transform& t = sphere->transform();
        const glm::vec3 scale = glm::abs(t.lossyScale());
        const float radius = sphere->radius() * std::max({scale.x, scale.y, scale.z});
        const glm::vec3 centre = t.transformPoint(sphere->center());
        return glm::dot(point - centre, point - centre) <= radius * radius;
    }
    // For other shapes the point counts as inside when the closest point on the collider is the
    // point itself, give or take 0.0001 units (1e-8 squared).
    const glm::vec3 closest = trigger->closestPoint(point);
    return glm::dot(closest - point, closest - point) < 1e-8f;
}

void Generator::UpdateState() {
    engine::TweenManager& tweens = engine::TweenSystem::of(engine());
    switch (unlockState) {
        case BUILDING_UNLOCK_STATE::LOCKED:
            // A fade still running from an opening would overwrite the locked colour, so it is
            // killed first. The dome gets the same treatment below.
            tweens.kill(emissionTween);
            SetEmission(emissionColorLocked);
            KillDomeTweens();
            SetDomeScale(0.0f);
            SetSparks(false);
            OnGeneratorLocked.raise();
            break;
        case BUILDING_UNLOCK_STATE::OPEN: {
            HideUnlockArea();
            SetIndicatorVisible(false);
            OnGeneratorOpened.raise();
            // Only the first opening plays the show; later updates in the open state set the final
            // colour directly.
            if (isAlreadyOpened) {
                SetEmission(emissionColorOpen);
            } else {
                // The callbacks hold a handle instead of a bare pointer, since the generator may
                // be gone before the fade ends.
                engine::Handle<Generator> self(this);
                tweens.kill(emissionTween);
                emissionTween = tweens
                                    .to<glm::vec4>([self] { return self ? self->emissionColor : glm::vec4(0.0f); },
                                                   [self](const glm::vec4& c) { if (self) self->SetEmission(c); },
                                                   emissionColorOpen, kEmissionFadeSeconds)
                                    .setTarget(gameObject().id())
                                    .onComplete([self] {
                                        if (!self) return;
                                        playSound(Sound::GeneratorShock);
                                        self->SetSparks(true);
                                    });
                OnBuildingOpenForFirstTime();
                isAlreadyOpened = true;
            }
            break;
        }
        // Nothing visible changes here, but the call after the switch still runs.
        case BUILDING_UNLOCK_STATE::DEPENDENT_LOCKED:
            break;
    }
    OnUpdateSate(unlockState);
}

// The dome starts to rise 1.1 s after the opening and takes 2 s, so it is full after about 3.1 s.
// The state is checked again after the delay, because the generator may have been locked or
// removed meanwhile.
void Generator::OnBuildingOpenForFirstTime() {
    if (WorldController* world = WorldController::GetInstance()) world->ShowEnemyBase();
    engine::Handle<Generator> self(this);
    after(kDomeRiseDelaySeconds, [self] {
        Generator* g = self.get();
        if (!g || !g->IsBuildingOpen()) return;
        playSound(Sound::GeneratorForceField);
        g->RaiseDome(kDomeFirstRiseSeconds);
    });
}

// The trigger is on from the start of the rise, so the protected space grows with the dome. A
// lowering ends by switching the dome off, which is why its tween is killed before the dome is
// made active.
void Generator::RaiseDome(float seconds) {
    engine::GameObject* dome = forceField.get();
    if (!dome) return;
    KillDomeTweens();
    dome->setActive(true);
    SetDomeTriggerEnabled(true);
    domeTween = engine::tweenScale(engine::TweenSystem::of(engine()), dome->transform(), forceFieldMaxScale, seconds);
}

// The trigger goes off first: protection ends at once, though the dome stays visible while it
// shrinks. This also works for a generator without a dome object.
void Generator::HideForceField() {
    SetDomeTriggerEnabled(false);
    SetIndicatorVisible(false);
    engine::GameObject* dome = forceField.get();
    if (!dome) return;
    KillDomeTweens();
    domeTween = engine::tweenScale(engine::TweenSystem::of(engine()), dome->transform(), 0.0f, kDomeLowerSeconds)
                    .onComplete([handle = forceField] {
                        if (engine::GameObject* d = handle.get()) d->setActive(false);
                    });
}

// Decides by the world's saved state and not by unlockState; without a world or a saved entry the
// dome stays as it is. The return is quick, with no sound or opening delay.
void Generator::OnInsideLockedArea() {
    const WorldController* world = WorldController::GetInstance();
    const BuildingStateData* saved = world ? world->GetBuildingStateData(GetBuildingId()) : nullptr;
    if (!saved || saved->currentState != BUILDING_UNLOCK_STATE::OPEN) return;
    RaiseDome(kDomeRestoreSeconds);
}
