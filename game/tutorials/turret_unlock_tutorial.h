#pragma once
// Step 2: the camera shows the turret pad the tutorial has chosen and the
// guide arrow points at it (until this step no pad takes the hero, during it
// only that one). When the pad's offer opens, a finger points at the free
// card; the turret it builds ends the step.
//
// A run that comes back to this step with a turret already standing on the
// pad (the steps before the fight restart from the first after a reload)
// would wait for an offer that pad never opens again: it ends at once.
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/scene_render/particle_system.h"
#include "engine/ui/graphic.h"
#include "game/tutorials/tutorial.h"

class TurretUnlockTutorial : public engine::ComponentOf<TurretUnlockTutorial, Tutorial> {
public:
    static constexpr float kFocusSeconds = 1.5f;
    static constexpr float kEndDelay = 1.5f;

    // Authored.
    engine::ObjectHandle turretUnlockPosition;
    engine::ObjectHandle canvas;
    engine::Handle<engine::Image> fingerSprite;
    engine::Handle<engine::ParticleSystem> fingerParticle;

    static void describeFields(engine::ComponentFields<TurretUnlockTutorial>& f);
    void awake() override;
    void start() override;
    void onDestroy() override;
    void OnTutorialStart() override;
    void OnTutorialEnd() override;

    bool PadHasTurret() const;

private:
    void OnTurretUnlockPopupShowed();
    void OnTurretSpawned();
    bool ended_ = false;
};
