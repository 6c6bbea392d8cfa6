/*
 * Takes one zone through its states: locked, conquered in play, or restored as conquered. At world
 * start the controller calls OnLocked or OnOpen. In play, reports of fallen bases lead through
 * CheckStatus to the controller, which moves its last unlocked number on and calls back into
 * OnUnlocked. Several steps compare this area's number with that one, so the controller must set
 * it first. The gate flag, the renderers' enabled flags and the removed bases are kept so that
 * SetChildrenActive can show the zone again without undoing its state.
 */
#include "game/world/area.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/scene_render/mesh_renderer.h"
#include "engine/scene_render/render_tweens.h"
#include "engine/tween/tween_system.h"
#include "game/core/links/hero_links.h"
#include "game/world/area_controller.h"
#include "game/world/building_area.h"
#include "game/world/generator.h"

namespace {
constexpr float kGroundDissolveSeconds = 2.0f;
constexpr const char* kDissolve = "_Dissolve";
}

void Area::describeFields(engine::ComponentFields<Area>& f) {
    // The id is given by the area controller when the world starts.
    f.field("isUnlocked", &Area::_isUnlocked)
        .field("perWaveDelay", &Area::perWaveDelay)
        .field("spawnPoint", &Area::_spawnPoint)
        .field("generators", &Area::_generators)
        .field("turrets", &Area::_turrets)
        .field("enemyBases", &Area::enemyBases)
        .field("toxicArea", &Area::toxicArea)
        .field("attackArea", &Area::attackArea)
        .field("laserBlocker", &Area::laserBlocker)
        .field("lasers", &Area::lasers)
        .field("upperGroundRend", &Area::_upperGroundRend)
        .field("lowerGroundRend", &Area::_lowerGroundRend)
        .field("splineValue", &Area::splineValue);
}

glm::vec3 Area::SpawnPosition() const {
    if (engine::GameObject* p = _spawnPoint.get()) return p->transform().position();
    return transform().position();
}

std::int32_t Area::LastUnlockedNumber() const {
    const AreaController* controller = AreaController::GetInstance();
    return controller ? controller->lastUnlockedAreaId : 0;
}

// Just one number qualifies: with 2 as the last unlocked, it is area 3. Without a controller the
// last number reads as 0, so area 1 qualifies.
bool Area::IsCurrentLockedArea() const { return _id == LastUnlockedNumber() + 1; }

void Area::start() { startRoutine(HideIndicatorsNextFrame()); }

engine::Routine Area::HideIndicatorsNextFrame() {
    // Waits a frame so the hiding comes after what the generators and bases do in this one.
    co_await engine::NextFrame{};
    for (auto& g : _generators)
        if (Generator* generator = g.get()) generator->SetIndicatorVisible(false);
    for (auto& b : enemyBases)
        if (EnemyBaseLink* base = b.get()) base->SetIndicatorVisible(false);
}

void Area::SetChildrenActive(bool active) {
    for (engine::GameObject* child : gameObject().children()) {
        if (!active) child->setActive(false);
        else if (!child->activeSelf() && !StaysHidden(*child)) child->setActive(true);
    }
}

bool Area::StaysHidden(const engine::GameObject& child) const {
    if (laserGateOpen && laserBlocker.get() == &child) return true;
    if (const BuildingArea* pad = attackArea.get(); pad && &pad->gameObject() == &child && !pad->IsSwitchedOn())
        return true;
    for (const auto& t : _turrets)
        if (const TurretPadLink* pad = t.get(); pad && pad->KeepsHidden(child)) return true;
    // EnemyBaseLink is not itself a component type, so a cross-cast is needed to reach the object
    // behind it. A missing base casts to null and does not match.
    const auto destroyedBaseIsChild = [&child](const engine::Handle<EnemyBaseLink>& handle) {
        const EnemyBaseLink* base = handle.get();
        const auto* component = dynamic_cast<const engine::Component*>(base);
        return base && component && &component->gameObject() == &child && base->IsDestroyed();
    };
    // Bases destroyed in play are still in the first list; those of a restored area have been
    // moved to the second.
    return std::any_of(enemyBases.begin(), enemyBases.end(), destroyedBaseIsChild) ||
           std::any_of(removedEnemyBases.begin(), removedEnemyBases.end(), destroyedBaseIsChild);
}

float Area::UpperGroundDissolve() const {
    const auto* upper = dynamic_cast<const engine::MeshRenderer*>(_upperGroundRend.get());
    return upper ? upper->material().getFloat(kDissolve, 0.0f) : 0.0f;
}

void Area::SetGroundCover(bool toxicShown) {
    if (engine::Component* upper = _upperGroundRend.get()) {
        upper->setEnabled(toxicShown);
        // A cover shown again after it dissolved comes back whole.
        if (auto* renderer = dynamic_cast<engine::MeshRenderer*>(upper); renderer && toxicShown) {
            // A dissolve still running would go on raising the value after it is set back to 0.
            engine::TweenSystem::of(engine()).killTarget(upper->gameObject().id());
            renderer->material().setFloat(kDissolve, 0.0f);
        }
    }
    if (engine::Component* lower = _lowerGroundRend.get()) lower->setEnabled(!toxicShown);
}

void Area::EnableLaserGuard() {
    if (!laserBlocker) return;
    // Opening and closing switch the same beams, so the earlier routine must stop before the next
    // one starts.
    stopRoutine(laserRoutine);
    laserRoutine = startRoutine(LaserOn());
}

void Area::DisableLaserGuard() {
    if (!laserBlocker) return;
    stopRoutine(laserRoutine);
    laserRoutine = startRoutine(LaserOff());
}

// The blocker stands from the first moment and the beams follow 0.25 s apart. The flag is cleared
// first, or StaysHidden would keep the blocker down when the area is shown.
engine::Routine Area::LaserOn() {
    laserGateOpen = false;
    if (engine::GameObject* blocker = laserBlocker.get()) blocker->setActive(true);
    for (auto& beam : lasers) {
        if (engine::GameObject* b = beam.get()) b->setActive(true);
        co_await wait;
    }
}

// The beams go out one by one and the blocker drops last, so the way stays barred meanwhile: four
// beams take 4 x 0.25 = 1 s. The flag is set only at the end, so an area shown halfway through
// still gets its blocker.
engine::Routine Area::LaserOff() {
    for (auto& beam : lasers) {
        if (engine::GameObject* b = beam.get()) b->setActive(false);
        co_await wait;
    }
    if (engine::GameObject* blocker = laserBlocker.get()) blocker->setActive(false);
    laserGateOpen = true;
}

void Area::OnLocked() {
    _isUnlocked = false;
    isAreaToxic = true;
    EnableLaserGuard();
    SetGroundCover(true);
    if (BuildingArea* pad = attackArea.get()) {
        // Only the next area to conquer offers its attack pad. Its object is activated as well,
        // since it may have been hidden.
        if (IsCurrentLockedArea()) {
            pad->gameObject().setActive(true);
            pad->TurnAreaOn();
        } else {
            pad->TurnAreaOff();
        }
    }
    OnAreaLocked.raise(_id);
    for (auto& b : enemyBases)
        if (EnemyBaseLink* base = b.get()) base->ResetEnemyBase();
    for (auto& g : _generators)
        if (Generator* generator = g.get()) generator->OnAreaLocked();
    HideTurrets();
}

// Restores a conquered area at once: no dissolve, no base effects and no OnAreaUnlocked event,
// unlike OnUnlocked.
void Area::OnOpen() {
    _isUnlocked = true;
    isAreaToxic = false;
    if (_id != 0) SetGroundCover(false);
    if (BuildingArea* pad = attackArea.get()) pad->TurnAreaOff();
    for (auto& b : enemyBases)
        if (EnemyBaseLink* base = b.get()) base->DestroyBaseNoEffect();
    // The bases must be copied before the list is cleared, or StaysHidden could no longer
    // recognise them.
    removedEnemyBases.insert(removedEnemyBases.end(), enemyBases.begin(), enemyBases.end());
    enemyBases.clear();
    for (auto& g : _generators) {
        if (Generator* generator = g.get()) {
            generator->HideForceField();
            generator->HideUnlockArea();
        }
    }
    // With 3 as the last unlocked number, areas 0 to 2 open their gates. Area 3 keeps its gate
    // shut towards the locked area 4 until the attack starts.
    if (_id < LastUnlockedNumber()) DisableLaserGuard();
    ShowTurrets();
    if (_id != 0) {
        AreaController* controller = AreaController::GetInstance();
        const Area* previous = controller ? controller->GetArea(_id - 1) : nullptr;
        if (previous)
            if (engine::GameObject* blocker = previous->laserBlocker.get()) blocker->setActive(true);
    }
}

void Area::OnUnlocked() {
    isAreaToxic = false;
    _isUnlocked = true;
    OnAreaUnlocked.raise(_id);
    // The lower ground is switched on before the cover starts to fade, so there is ground to see
    // through it.
    if (engine::Component* lower = _lowerGroundRend.get()) lower->setEnabled(true);
    if (auto* upper = dynamic_cast<engine::MeshRenderer*>(_upperGroundRend.get())) {
        // InQuint leaves most of the change to the end: after 1 of the 2 seconds the value is
        // about 0.03. The callback holds a handle to the cover, not this area, so it works even if
        // either is gone by then.
        engine::tweenMaterialFloat(engine::TweenSystem::of(engine()), *upper, kDissolve, 1.0f, kGroundDissolveSeconds)
            .setEase(engine::Ease::InQuint)
            .onComplete([ground = _upperGroundRend] {
                if (engine::Component* g = ground.get()) g->setEnabled(false);
            });
    } else if (engine::Component* cover = _upperGroundRend.get()) {
        cover->setEnabled(false);  // a cover that cannot dissolve just goes
    }
    for (auto& g : _generators) {
        if (Generator* generator = g.get()) {
            generator->HideForceField();
            generator->HideUnlockArea();
        }
    }
    // When the controller unlocks this area its last number already equals _id, so the gate ahead
    // stays shut here.
    if (_id < LastUnlockedNumber()) DisableLaserGuard();
}

// Counts a fallen base only if its building id is in this area's list, and stops at the first
// match, so one report adds one.
void Area::OnEnemyBaseDestroyedBehavior(std::int32_t id) {
    for (auto& b : enemyBases) {
        EnemyBaseLink* base = b.get();
        if (base && base->GetEnemyBaseBuildingId() == id) {
            ++destroyedEnemyBaseCount;
            CheckStatus();
            return;
        }
    }
}

void Area::CheckStatus() {
    if (!IsCurrentLockedArea()) return;
    // With three bases listed, the first two reports end here and the third goes on. An entry
    // whose base is missing still counts in the size.
    if (destroyedEnemyBaseCount != static_cast<std::int32_t>(enemyBases.size())) return;
    if (WaveManagerLink* waves = engine::findLink<WaveManagerLink>()) waves->StopWaves();
    destroyedEnemyBaseCount = 0;
    if (PlayerLink* hero = engine::findLink<PlayerLink>()) {
        hero->SetSafe(true);
        hero->OnToxicAreaExit();
        hero->HideHealthBar();
    }
    isAreaToxic = false;
    for (auto& g : _generators)
        if (Generator* generator = g.get()) generator->HideForceField();
    // Comes last because the controller calls OnUnlocked on the area before returning; the waves
    // are stopped and the hero is safe by then.
    if (AreaController* controller = AreaController::GetInstance()) controller->UnlockNextLockedArea();
}

void Area::TurnOnIndicators() {
    for (auto& g : _generators)
        if (Generator* generator = g.get()) generator->SetIndicatorVisible(true);
    for (auto& b : enemyBases)
        if (EnemyBaseLink* base = b.get()) base->SetIndicatorVisible(true);
}

void Area::SpawnGuards() {
    for (auto& b : enemyBases)
        if (EnemyBaseLink* base = b.get()) base->SpawnGuards();
}

// Entries without a live component are skipped, so the result can be shorter than enemyBases and
// its positions need not match. The pointers are raw and last only as long as the bases.
std::vector<engine::Transform*> Area::GetEnemyBasesTransform() const {
    std::vector<engine::Transform*> out;
    for (auto& b : enemyBases) {
        if (auto* component = dynamic_cast<engine::Component*>(b.get())) out.push_back(&component->transform());
    }
    return out;
}

// Takes the first standing base in list order, and returns nullptr when all are down or OnOpen has
// emptied the list.
EnemyBaseLink* Area::GetNonDestroyedEnemyBase() const {
    for (auto& b : enemyBases) {
        EnemyBaseLink* base = b.get();
        if (base && !base->IsDestroyed()) return base;
    }
    return nullptr;
}

void Area::ShowTurrets() {
    for (auto& t : _turrets)
        if (TurretPadLink* pad = t.get()) pad->TurnAreaOn();
}

void Area::HideTurrets() {
    for (auto& t : _turrets)
        if (TurretPadLink* pad = t.get()) pad->TurnAreaOff();
}

void Area::HideEnemyBases() {
    for (auto& b : enemyBases)
        if (auto* component = dynamic_cast<engine::Component*>(b.get())) component->gameObject().setActive(false);
}

void Area::HideAttackAndToxicArea() {
    if (BuildingArea* pad = attackArea.get()) pad->gameObject().setActive(false);
    if (BuildingArea* pad = toxicArea.get()) pad->gameObject().setActive(false);
}

// Opens the gate at once, without the beam-by-beam routine, and sets the flag so that showing the
// area later leaves the blocker down.
void Area::HideWalls() {
    laserGateOpen = true;
    if (engine::GameObject* blocker = laserBlocker.get()) blocker->setActive(false);
    for (auto& beam : lasers)
        if (engine::GameObject* b = beam.get()) b->setActive(false);
}
