#include "game/world/area_controller.h"

#include "game/core/links/level_flow_link.h"

#include <algorithm>
#include <limits>

#include "engine/engine.h"
#include "engine/preferences.h"
#include "engine/scene_render/mesh_renderer.h"
#include "engine/scene_render/particle_system.h"
#include "engine/scene_render/render_tweens.h"
#include "engine/tween/tween_system.h"
#include "game/core/data/data_records.h"
#include "game/core/links/game_manager_link.h"
#include "game/core/save/save_load_manager.h"
#include "game/core/world_table.h"
#include "game/core/links/analytics_link.h"
#include "game/core/links/hud_links.h"
#include "game/world/area.h"
#include "game/world/building_area.h"
#include "game/world/world_controller.h"
#include "game/services/audio_manager.h"

namespace {
constexpr float kTokensFlyDelay = 0.25f;
constexpr float kFinishUnlockDelay = 0.5f;
constexpr float kMotherBaseWaitAfterArrival = 3.0f;
constexpr float kBlastInterval = 0.5f;
constexpr float kMotherBaseHideDelay = 1.0f;
constexpr float kMotherBaseDissolveSeconds = 1.75f;
constexpr float kVictoryDelayAfterBlasts = 2.0f;
}  // namespace

void AreaController::awake() {
    instance = this;
    lastUnlockedAreaId = LastUnlockedAreaId();
    // Every zone won but the world's end never dealt with: the key is
    // already back at 0 for the next world, so the player record tells.
    if (WorldEndPending()) lastUnlockedAreaId = AreaCount() - 1;
    for (std::int32_t i = 0; i < AreaCount(); ++i)
        if (Area* area = allAreas[static_cast<std::size_t>(i)].get()) area->SetID(i);
}

void AreaController::describeFields(engine::ComponentFields<AreaController>& f) {
    f.field("allAreas", &AreaController::allAreas)
        .field("playerBase", &AreaController::playerBase)
        .field("motherBase", &AreaController::motherBase)
        .field("motherBaseFollow", &AreaController::motherBaseFollow)
        .field("motherBaseUpperGround", &AreaController::motherBaseUpperGround)
        .field("blastParticles", &AreaController::blastParticles)
        .field("victoryPopup", &AreaController::victoryPopup);
}

std::int32_t AreaController::LastUnlockedAreaId() const {
    const std::int32_t stored = engine::preferences().getInt(kLastUnlockedAreaKey, 0);
    // A key from a longer world, or a damaged one, would leave no area (or
    // every area) to restore: keep it inside this world's areas.
    if (AreaCount() == 0) return std::max(0, stored);
    return std::clamp(stored, 0, AreaCount() - 1);
}

bool AreaController::WorldEndPending() const {
    IGameManager* gm = GameManagerLink::Get();
    if (!gm || AreaCount() < 2) return false;
    const PlayerData& player = gm->GetPlayerData();
    return worlds::zonesIn(player.currentWorldId) == AreaCount() - 1 && player.currentAreaId >= AreaCount();
}

void AreaController::SetLastUnlockedAreaId(std::int32_t value) {
    engine::preferences().setInt(kLastUnlockedAreaKey, value);
    engine::preferences().flush();
}

Area* AreaController::GetArea(std::int32_t id) const {
    if (id < 0 || id >= AreaCount()) return nullptr;
    return allAreas[static_cast<std::size_t>(id)].get();
}

Area* AreaController::GetLastUnlockedArea() const {
    for (const auto& a : allAreas)
        if (Area* area = a.get(); area && area->ID() == lastUnlockedAreaId) return area;
    return nullptr;
}

Area* AreaController::GetCurrentUnlockedArea() const {
    for (auto it = allAreas.rbegin(); it != allAreas.rend(); ++it)
        if (Area* area = it->get(); area && area->IsUnlocked()) return area;
    return nullptr;
}

Area* AreaController::GetCurrentLockArea() const {
    for (const auto& a : allAreas)
        if (Area* area = a.get(); area && !area->IsUnlocked()) return area;
    return nullptr;
}

bool AreaController::IsLastArea() const {
    const Area* current = GetCurrentUnlockedArea();
    return current && !allAreas.empty() && current == allAreas.back().get();
}

bool AreaController::IsAllBasesDestroyed() const {
    const Area* locked = GetCurrentLockArea();
    if (!locked) return true;
    for (const auto& b : locked->EnemyBases())
        if (const EnemyBaseLink* base = b.get(); base && !base->IsDestroyed()) return false;
    return true;
}

void AreaController::start() {
    for (std::int32_t i = 0; i < AreaCount(); ++i) {
        Area* area = GetArea(i);
        if (!area) continue;
        if (i <= lastUnlockedAreaId) {
            area->SetIsUnlocked(true);
            area->SetIsAreaToxic(false);
            area->OnOpen();
        } else {
            area->SetIsUnlocked(false);
            area->SetIsAreaToxic(true);
            area->OnLocked();
        }
    }
    if (const Area* last = GetLastUnlockedArea()) splineValue = last->SplineValue();
    if (PlayerBaseLink* payload = playerBase.get()) payload->ResetPlayerBase(splineValue);
    const Area* current = GetCurrentUnlockedArea();
    UpdateVisibility(current ? current->ID() : 0);
    if (IGameManager* gm = GameManagerLink::Get()) gm->SetIsWorldComplete(false);
    // Killed after the last unlock (in the half second before the world's
    // end began, or during the final drive and the mother base's fall):
    // every area is conquered but the world's end never finished. Run it now.
    if (AreaCount() > 1 && lastUnlockedAreaId == AreaCount() - 1) CompleteWorld();
}

void AreaController::UpdateVisibility(std::int32_t c) {
    const std::int32_t n = AreaCount();
    if (n == 0) return;
    c = std::clamp(c, 0, n - 1);
    const std::int32_t currentLocked = lastUnlockedAreaId + 1;
    std::vector<std::int32_t> shown;
    if (c == 0) shown = {0, 1};
    else if (c == n - 1) shown = {c, c - 1};
    else shown = {c - 1, c, c + 1};
    const auto isShown = [&](std::int32_t i) { return std::find(shown.begin(), shown.end(), i) != shown.end(); };
    for (std::int32_t i = 0; i < n; ++i) {
        if (i == currentLocked || (c == 0 && (i == 0 || i == 1))) continue;
        if (!isShown(i))
            if (Area* area = GetArea(i)) area->SetChildrenActive(false);
    }
    for (std::int32_t i : shown)
        if (Area* area = GetArea(i)) area->SetChildrenActive(true);
}

void AreaController::UnlockNextLockedArea() {
    if (Area* current = GetCurrentUnlockedArea()) current->HideTurrets();
    // Every won area is a checkpoint and a completed level of its world.
    if (AnalyticsLink* analytics = engine::findLink<AnalyticsLink>()) {
        if (IGameManager* gm = GameManagerLink::Get()) {
            analytics->Checkpoint(gm->GetPlayerData().currentWorldId, gm->GetPlayerData().currentAreaId);
            analytics->LevelComplete(gm->GetPlayerData().currentWorldId);
        }
    }
    if (Area* next = GetCurrentLockArea()) {
        next->SetIsUnlocked(true);
        next->SetIsAreaToxic(false);
        SetLastUnlockedAreaId(next->ID());
        lastUnlockedAreaId = LastUnlockedAreaId();
        if (IGameManager* gm = GameManagerLink::Get()) {
            PlayerData& player = gm->GetPlayerData();
            player.currentAreaId = next->ID() + 1;
            gm->SavePlayerData(player);
        }
        next->OnUnlocked();
        splineValue = next->SplineValue();
        // The new current locked area may lie outside the window shown so
        // far; its ground and pads must be there before the hero walks in.
        UpdateVisibility(lastUnlockedAreaId);
    }
    if (WorldHudLink* hud = engine::findLink<WorldHudLink>()) hud->SetEnemyBaseIndicatorVisible(false);
    if (BaseHintLink* hint = engine::findLink<BaseHintLink>()) hint->Hide();
    if (Area* locked = GetCurrentLockArea()) {
        if (BuildingArea* pad = locked->GetAttackArea()) {
            pad->gameObject().setActive(true);
            pad->TurnAreaOn();
        }
    }
    // Real time: the unlock finishes even while a popup holds the clock.
    after(kTokensFlyDelay, [] { OnRadiationTokenRemains.raise(); }, engine::TimeKind::Real);
    after(kFinishUnlockDelay, [this] { FinishUnlock(); }, engine::TimeKind::Real);
    if (WorldController* world = WorldController::GetInstance()) world->CreateTurretSpawnPool();
}

void AreaController::FinishUnlock() {
    if (isWorldComplete) return;  // a second unlock call after the last area
    if (IsLastArea()) {
        CompleteWorld();
        return;
    }
    const std::int32_t cap = RadiationTokenCap(LastUnlockedAreaId());
    std::int32_t live = 0;
    const std::int32_t kept = KeepRadiationTokens(cap, &live);
    if (WorldHudLink* hud = engine::findLink<WorldHudLink>()) hud->AdvanceAreaProgress();
    if (VictoryPopupLink* popup = VictoryPopupOrLink()) {
        popup->SetRadiationTokens(live, kept, cap);
        popup->ShowVictory();
    } else {
        // No victory screen to send it on (its rewards dealt): the payload drives on now.
        MovePlayerBase();
    }
}

void AreaController::CompleteWorld() {
    if (isWorldComplete) return;
    if (WorldHudLink* hud = engine::findLink<WorldHudLink>()) hud->AdvanceAreaProgress();
    isWorldComplete = true;
    SetLastUnlockedAreaId(0);
    MovePlayerBase();
}

std::int32_t AreaController::RadiationTokenCap(std::int32_t areaNumber) const {
    const VictoryPopupLink* popup = VictoryPopupOrLink();
    const RewardData* reward = popup ? popup->GetRewardData(areaNumber) : nullptr;
    return reward ? reward->maxRadiationTokenAmount : std::numeric_limits<std::int32_t>::max();
}

std::int32_t AreaController::KeepRadiationTokens(std::int32_t cap, std::int32_t* liveBefore) const {
    IGameManager* gm = GameManagerLink::Get();
    if (!gm) return 0;
    const std::int32_t live = gm->GetRadiationTokenAmount();
    if (liveBefore) *liveBefore = live;
    const std::int32_t kept = std::clamp(live, 0, std::max(0, cap));
    gm->SaveRadiationToken(kept);
    return kept;
}

VictoryPopupLink* AreaController::VictoryPopupOrLink() const {
    if (VictoryPopupLink* popup = victoryPopup.get()) return popup;
    return engine::findLink<VictoryPopupLink>();
}

void AreaController::OnAttackStarted() {
    AudioManager::CallPlaySFX(Sound::LaserGateRemove);
    if (Area* current = GetCurrentUnlockedArea()) current->DisableLaserGuard();
    if (WorldHudLink* hud = engine::findLink<WorldHudLink>()) hud->SetEnemyBaseIndicatorVisible(true);
    if (BaseHintLink* hint = engine::findLink<BaseHintLink>()) hint->Show();
}

void AreaController::MovePlayerBase() {
    if (PlayerLink* hero = engine::findLink<PlayerLink>()) hero->OnToxicAreaExit();
    if (PlayerBaseLink* payload = playerBase.get()) payload->MoveToSplineValue(splineValue);
}

void AreaController::OnMotherBaseShot() {
    engine::Handle<AreaController> self(this);
    auto startExplosion = [self] {
        if (AreaController* c = self.get())
            c->after(kMotherBaseWaitAfterArrival, [self] {
                if (AreaController* c2 = self.get()) c2->startRoutine(c2->MotherBaseExplosion());
            }, engine::TimeKind::Real);
    };
    FollowCameraLink* camera = engine::findLink<FollowCameraLink>();
    engine::GameObject* target = motherBaseFollow.get();
    if (camera && target) camera->FocusPermanent(*target, startExplosion);
    else startExplosion();
}

engine::Routine AreaController::MotherBaseExplosion() {
    for (auto& blast : blastParticles) {
        if (engine::GameObject* effect = blast.get()) {
            effect->setActive(true);
            // Shown already (a second end after a restart): burst again.
            if (auto* particles = effect->getComponent<engine::ParticleSystem>()) particles->play();
        }
        if (FollowCameraLink* camera = engine::findLink<FollowCameraLink>()) camera->Shake(0.1f, 0.7f, 5, 90.0f);
        AudioManager::CallPlaySFX(Sound::EnemyBaseDestroy);
        co_await engine::WaitSeconds{kBlastInterval};
    }
    if (WorldHudLink* hud = engine::findLink<WorldHudLink>()) hud->FillAreaProgress();
    after(kMotherBaseHideDelay, [base = motherBase] {
        if (engine::GameObject* o = base.get()) o->setActive(false);
    }, engine::TimeKind::Real);
    // Every renderer of the base (its parts too) and of the ground beneath.
    std::vector<engine::MeshRenderer*> renderers;
    for (const engine::ObjectHandle& root : {motherBase, motherBaseUpperGround}) {
        std::vector<engine::MeshRenderer*> found;
        if (engine::GameObject* o = root.get()) o->getComponentsInChildren<engine::MeshRenderer>(found, true);
        renderers.insert(renderers.end(), found.begin(), found.end());
    }
    for (engine::MeshRenderer* renderer : renderers)
        engine::tweenMaterialFloat(engine::TweenSystem::of(engine()), *renderer, "_Dissolve", 1.0f, kMotherBaseDissolveSeconds);
    co_await engine::WaitSeconds{kVictoryDelayAfterBlasts};
    // The stored key is 0 by now: this is the first area's reward, as designed.
    const std::int32_t cap = RadiationTokenCap(LastUnlockedAreaId() + 1);
    std::int32_t live = 0;
    const std::int32_t kept = KeepRadiationTokens(cap, &live);
    if (VictoryPopupLink* popup = VictoryPopupOrLink()) {
        popup->SetRadiationTokens(live, kept, cap);
        popup->ShowVictory();
    } else {
        // No victory screen to send it on (its rewards dealt): the payload drives on now.
        MovePlayerBase();
    }
    if (WorldController* world = WorldController::GetInstance()) world->ResetSavedData();
    else SaveLoadManager::DeleteBuildingSavedData();
    motherBaseSequenceDone = true;
}

void AreaController::onDestroy() {
    if (isWorldComplete && !motherBaseSequenceDone) {
        // Left before the mother base fell: the world is done all the same,
        // so its buildings must not come back in the next world, and the
        // tokens are kept as the end screen would have kept them.
        KeepRadiationTokens(RadiationTokenCap(LastUnlockedAreaId() + 1), nullptr);
        SaveLoadManager::DeleteBuildingSavedData();
        if (WorldController* world = WorldController::GetInstance()) world->ResetSavedData();
    }
    if (isWorldComplete) {
        IGameManager* gm = GameManagerLink::Get();
        if (gm && !gm->GetIsWorldComplete()) gm->OnWorldComplete();
    }
    if (instance.get() == this) instance = nullptr;
}
