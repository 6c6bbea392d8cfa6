#pragma once
// The chain of areas of a world: restores how far the player got, unlocks
// the next area when the current one is won, keeps only the areas near the
// player shown, moves the payload on, and runs the world's end at the
// mother base.
#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/handle.h"
#include "engine/static_handle.h"
#include "game/core/links/hero_links.h"
#include "game/core/links/victory_popup_link.h"

class Area;

inline constexpr const char* kLastUnlockedAreaKey = "LastUnlockedAreaID";

class AreaController : public engine::ComponentOf<AreaController> {
public:
    // Authored.
    std::vector<engine::Handle<Area>> allAreas;
    engine::Handle<PlayerBaseLink> playerBase;
    engine::ObjectHandle motherBase;
    engine::ObjectHandle motherBaseFollow;
    engine::ObjectHandle motherBaseUpperGround;
    std::vector<engine::ObjectHandle> blastParticles;
    // The HUD's victory popup; when not named here, the one the scene's UI
    // provides through its links.
    engine::Handle<VictoryPopupLink> victoryPopup;
    // Run time.
    static inline engine::StaticHandle<AreaController> instance;
    bool isWorldComplete = false;
    std::int32_t lastUnlockedAreaId = 0;
    float splineValue = 0.0f;
    // The mother base has exploded and the world's end has been dealt with.
    bool motherBaseSequenceDone = false;

    // Raised after an area unlock: tokens still lying around fly to the hero.
    static inline engine::Event<> OnRadiationTokenRemains;

    static AreaController* GetInstance() { return instance.get(); }

    void awake() override;
    void start() override;
    void onDestroy() override;
    static void describeFields(engine::ComponentFields<AreaController>& f);

    const std::vector<engine::Handle<Area>>& AllAreas() const { return allAreas; }
    engine::GameObject* MotherBaseFollow() const { return motherBaseFollow.get(); }
    PlayerBaseLink* GetPlayerBase() const { return playerBase.get(); }

    // The stored "LastUnlockedAreaID", kept inside the areas of this world.
    std::int32_t LastUnlockedAreaId() const;
    void SetLastUnlockedAreaId(std::int32_t value);

    Area* GetArea(std::int32_t id) const;
    Area* GetLastUnlockedArea() const;
    Area* GetCurrentUnlockedArea() const;
    Area* GetCurrentLockArea() const;
    std::int32_t GetCurrentLockAreaId() const { return lastUnlockedAreaId + 1; }
    bool IsLastArea() const;
    bool IsAllBasesDestroyed() const;

    void UnlockNextLockedArea();
    void OnAttackStarted();
    void OnLockedAreaEntered(std::int32_t areaId) { UpdateVisibility(areaId); }
    void OnLockedAreaExit(std::int32_t areaId) { UpdateVisibility(areaId); }
    void MovePlayerBase();
    void OnMotherBaseShot();

    // Shows the areas around number c and hides the rest, sparing the
    // current locked area.
    void UpdateVisibility(std::int32_t c);

private:
    VictoryPopupLink* VictoryPopupOrLink() const;
    // The player record has every zone of this world won while the world's
    // end has not yet moved it on (the run ended before the claim).
    bool WorldEndPending() const;
    std::int32_t AreaCount() const { return static_cast<std::int32_t>(allAreas.size()); }
    void FinishUnlock();
    void CompleteWorld();
    // The kept-token cap of an area number's reward (no cap without one).
    std::int32_t RadiationTokenCap(std::int32_t areaNumber) const;
    // Clamps the live tokens to the cap, saves them; returns the kept count.
    std::int32_t KeepRadiationTokens(std::int32_t cap, std::int32_t* liveBefore) const;
    engine::Routine MotherBaseExplosion();
};
