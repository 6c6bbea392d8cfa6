#pragma once
// A generator: a building inside a toxic area. Paid open, it raises a safe
// dome around itself; inside the dome the hero takes no toxic damage. The
// dome's trigger grows with the dome (colliders take their object's scale),
// so a hero standing near the generator is inside once the dome reaches him.
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/event.h"
#include "engine/physics/collider.h"
#include "engine/tween/tween_handle.h"
#include "game/world/building.h"

inline constexpr const char* kGeneratorForceFieldTag = "GeneratorForceField";

class Generator : public engine::ComponentOf<Generator, Building> {
public:
    // An event whose copies (instantiated generators) start without listeners.
    class QuietEvent : public engine::Event<> {
    public:
        QuietEvent() = default;
        QuietEvent(const QuietEvent&) : engine::Event<>() {}
    };

    static constexpr float kEmissionFadeSeconds = 0.5f;
    static constexpr float kDomeRiseDelaySeconds = 1.1f;
    static constexpr float kDomeFirstRiseSeconds = 2.0f;
    static constexpr float kDomeRestoreSeconds = 0.5f;
    static constexpr float kDomeLowerSeconds = 0.5f;

    // Authored.
    engine::ObjectHandle electricity;            // sparks: active while playing
    engine::ObjectHandle generatorMeshRenderer;  // the model; shows emissionColor
    glm::vec4 emissionColorLocked{0.1f, 0.1f, 0.1f, 1.0f};
    glm::vec4 emissionColorOpen{0.2f, 0.9f, 1.0f, 1.0f};
    engine::ObjectHandle forceField;             // the dome, scaled uniformly
    float forceFieldMaxScale = 22.0f;
    engine::Handle<engine::Collider> forceFieldCollider;  // on an object tagged "GeneratorForceField"
    engine::ObjectHandle indicator;              // off-screen waypoint indicator

    // Run time: the model material's "_EmissionColor" (also written into
    // the model's renderer when it has one).
    glm::vec4 emissionColor{0.0f, 0.0f, 0.0f, 1.0f};
    void SetEmission(const glm::vec4& colour);

    QuietEvent OnGeneratorOpened;
    QuietEvent OnGeneratorLocked;

    engine::GameObject* Indicator() const { return indicator.get(); }

    static void describeFields(engine::ComponentFields<Generator>& f);
    void onEnable() override;

    void UpdateState() override;
    void OnBuildingOpenForFirstTime() override;

    // Takes the dome down (trigger off at once, shrinks in 0.5 s).
    void HideForceField();
    // The area is (re)locked: an open generator raises its dome again.
    void OnInsideLockedArea();
    // The area is cleared or restored as conquered: the unlock pad goes.
    void OnInsideUnlockedArea() { HideUnlockArea(); }

    void HideUnlockArea();
    void SetIndicatorVisible(bool visible);
    // Told by its area that the area is restored as locked.
    void OnAreaLocked() { OnInsideLockedArea(); }

    // The dome's current uniform scale (0 when down).
    float DomeScale() const;
    // Whether a world point lies inside the dome's enabled trigger: what the
    // hero's safety is decided by when it is not told by trigger contacts.
    bool IsInsideSafeDome(const glm::vec3& point) const;

private:
    void RaiseDome(float seconds);
    void SetDomeScale(float scale);
    void SetDomeTriggerEnabled(bool enabled);
    void SetSparks(bool playing);
    void KillDomeTweens();
    engine::TweenHandle domeTween;
    engine::TweenHandle emissionTween;
};
