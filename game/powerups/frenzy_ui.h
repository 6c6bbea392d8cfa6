#pragma once
// The frenzy meter of the HUD: counts enemy kills and, at the world's
// threshold, puts the hero into frenzy for the world's time (the hero's
// movement and shooting listen to FrenzyStatus). The icon pulses while
// frenzy runs; its pulse is stopped and its scale put back whenever the
// meter is switched off or removed, so no endless tween outlives it.
#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/handle.h"
#include "engine/static_handle.h"
#include "engine/scene_render/particle_system.h"
#include "engine/tween/tween_handle.h"
#include "engine/ui/graphic.h"
#include "game/core/links/powerup_links.h"

class FrenzyUI : public engine::ComponentOf<FrenzyUI> {
public:
    // Authored.
    std::vector<std::int32_t> killCountForFrenzy{20, 25, 30, 35};  // by world id - 1
    std::vector<float> frenzyDuration{8.0f, 8.0f, 9.0f, 10.0f};    // by world id - 1
    engine::Handle<engine::ParticleSystem> flameParticle;
    engine::Handle<engine::Image> frenzySlider;
    engine::Handle<engine::Image> icon;
    float duration = 0.5f;  // half period of the icon's pulse

    // Run time.
    std::int32_t killCount = 0;
    bool isFrenzyMode = false;
    float frenzyTimer = 0.0f;
    std::int32_t frenzyCount = 0;
    engine::TweenHandle pulse;

    static inline engine::Event<bool>& FrenzyStatus = PowerupEvents::FrenzyStatus;
    static constexpr const char* kPulseTag = "FrenzyIconPulse";

    static void describeFields(engine::ComponentFields<FrenzyUI>& f);

    bool IsFrenzyMode() const { return isFrenzyMode; }
    // Kills needed and seconds of frenzy in the current world (a world
    // beyond the authored lists takes their last entry).
    std::int32_t KillsNeeded() const;
    float FrenzySeconds() const;
    void OnEnemyDeath();
    void StartFrenzy();
    void EndFrenzy();

    void awake() override;
    void start() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void update() override;

    // The meter of the scene, if any.
    static FrenzyUI* Find();
    static inline engine::StaticHandle<FrenzyUI> instance;

private:
    void StartPulse();
    void StopPulse();
    void BuildLook();
    engine::EventToken deathToken_ = 0;
};
