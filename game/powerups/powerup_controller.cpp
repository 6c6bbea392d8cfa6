/*
 * Shows the power-up box when its first card's requirement is met, passes area unlocks on to the
 * cards, and carries out the three launches they ask for. Artillery picks a point and leaves the
 * strike to a MeteorSwarmScript; the frenzy grenades are thrown one after another by a routine;
 * the drone is opened at once and folded away by CloseDrone when its time is up. droneClosing ties
 * the last two steps together, so a new launch can cancel the closing of the one before. The
 * launches that need the hero look him up through Hero() and stop if there is none.
 */
#include "game/powerups/powerup_controller.h"

#include <iostream>

#include "engine/engine.h"
#include "engine/static_handle.h"
#include "engine/template_library.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_system.h"
#include "game/combat/combat_pool.h"
#include "game/combat/animation_controller.h"
#include "game/combat/player.h"
#include "game/combat/shoot_controller.h"
#include "game/core/live_progress.h"
#include "game/core/targeting.h"
#include "game/powerups/drone.h"
#include "game/powerups/frenzy_bomb.h"
#include "game/powerups/meteor_swarm.h"
#include "game/powerups/powerup_card.h"
#include "game/services/audio_manager.h"
#include "game/services/bezier_component.h"
#include "game/world/area.h"
#include "game/world/area_controller.h"

namespace {
engine::StaticHandle<PowerUpController> gInstance;

// The engine's debug log carries exactly the drone's two lines.
void DebugLog(const char* line) { std::clog << line << '\n'; }

// Null both when no PlayerLink is registered and when the one found is not a Player, so callers
// check the result.
Player* Hero() { return dynamic_cast<Player*>(engine::findLink<PlayerLink>()); }
}  // namespace

void PowerUpController::describeFields(engine::ComponentFields<PowerUpController>& f) {
    f.field("powerUpBox", &PowerUpController::powerUpBox)
        .field("powerupCards", &PowerUpController::powerupCards)
        .field("frenzyObject", &PowerUpController::frenzyObject)
        .field("droneController", &PowerUpController::droneController)
        .field("droneShooter", &PowerUpController::droneShooter)
        .field("missileSwarm", &PowerUpController::missileSwarm)
        .field("frenzySpreadRange", &PowerUpController::frenzySpreadRange)
        .field("swarmSpawnPos", &PowerUpController::swarmSpawnPos);
}

PowerUpController* PowerUpController::Find() { return gInstance.get(); }

void PowerUpController::awake() { gInstance = this; }

void PowerUpController::onDestroy() {
    // Cleared only by the registered instance, so an older controller going away does not wipe out
    // a newer one.
    if (gInstance.get() == this) gInstance = nullptr;
}

// started_ keeps the first enabling from running the check early; start does that itself, after it
// has hidden the box.
void PowerUpController::onEnable() {
    Area::OnAreaUnlocked.add(this, &PowerUpController::CheckForAvailability);
    // Switched on again: an unlock heard by nobody while it was off is caught up.
    if (started_ && LastUnlockedAreaId() != checkedAreaId) CheckForAvailability(LastUnlockedAreaId());
}

void PowerUpController::onDisable() { Area::OnAreaUnlocked.remove(this, &PowerUpController::CheckForAvailability); }

void PowerUpController::start() {
    started_ = true;
    // Hidden first, because the check on the next line may show the box again.
    Init(false);
    CheckForAvailability(LastUnlockedAreaId());
}

std::int32_t PowerUpController::LastUnlockedAreaId() const {
    const AreaController* areas = AreaController::GetInstance();
    return areas ? areas->lastUnlockedAreaId : 0;
}

void PowerUpController::CheckForAvailability(std::int32_t areaId) {
    // Recorded before the early returns, so onEnable compares with the last area heard of even if
    // nothing was available then.
    checkedAreaId = areaId;
    // The first card's requirement decides for the whole box; without that card or its data the
    // box is left as it is.
    const PowerupCard* first = powerupCards.empty() ? nullptr : powerupCards.front().get();
    const PowerupData* data = first ? first->PowerupData() : nullptr;
    if (!data) return;
    const std::int32_t worldId = LiveProgress::Get().currentWorldId();
    // The area after the unlocked one is what counts: if world 1, area 3 is required, unlocking
    // area 2 there gives 2 + 1 >= 3 and shows the box. In a later world the area does not matter.
    const bool available = worldId > data->_requiredUnlockWorldId ||
                           (worldId == data->_requiredUnlockWorldId && areaId + 1 >= data->_requiredUnlockAreaId);
    if (!available) return;
    // Comes before the cards' own checks: PowerupCard::awake puts the lock panel up, so an awake
    // that ran after a check would cover an unlocked card again.
    ShowPowerups();
    for (const auto& handle : powerupCards)
        if (PowerupCard* card = handle.get()) card->CheckForAvailability(areaId + 1);
}

void PowerUpController::Init(bool showPowerUpBox) {
    if (engine::GameObject* box = powerUpBox.get()) box->setActive(showPowerUpBox);
}

bool PowerUpController::IsBoxShown() const {
    const engine::GameObject* box = powerUpBox.get();
    return box && box->activeSelf();
}

bool PowerUpController::IsDroneOut() const {
    const engine::GameObject* rig = droneController.get();
    return rig && rig->activeSelf();
}

// ---- artillery ----------------------------------------------------------

void PowerUpController::ShootArtillery(std::int32_t damage) {
    // Counted before the hero and template checks, so this is the number of calls and not of
    // strikes that appeared.
    ++timesUsed[static_cast<std::size_t>(POWERUP_TYPE::ARTILLERY)];
    Player* hero = Hero();
    if (!hero) return;
    // The fallback point when no target is live. The offset is two-dimensional: its y goes to the
    // world's z.
    glm::vec3 at = hero->transform().position() + glm::vec3(swarmSpawnPos.x, 0.0f, swarmSpawnPos.y);
    if (const ShootController* shooter = hero->GetShootController()) {
        // One of the targets in range, drawn uniformly; those switched off
        // or fallen meanwhile are not candidates.
        const auto& targets = shooter->TargetsInRangeList();
        // Counted first so that one draw gives each live target the same chance. The second pass
        // must use the same test, or the drawn number could run past the end.
        std::int32_t live = 0;
        for (const auto& t : targets)
            if (const engine::GameObject* o = t.get(); o && IsTargetable(*o)) ++live;
        if (live > 0) {
            std::int32_t pick = engine::gameplayRandom().range(0, live);
            for (const auto& t : targets) {
                const engine::GameObject* o = t.get();
                if (!o || !IsTargetable(*o)) continue;
                // With three live targets and pick = 1, the first is passed over and lowers pick
                // to 0, and the second is taken.
                if (pick-- == 0) {
                    at = o->transform().position();
                    break;
                }
            }
        }
    }
    if (missileSwarm.id.empty() || !engine::templates().has(missileSwarm.id)) return;
    // The quaternion takes w first, so this is no rotation.
    engine::GameObject& swarm = engine::templates().instantiate(missileSwarm.id, nullptr, at, glm::quat(1, 0, 0, 0));
    if (MeteorSwarmScript* script = swarm.getComponent<MeteorSwarmScript>())
        script->SpawnMeteors(static_cast<float>(damage), at);
}

// ---- frenzy grenades ------------------------------------------------------

void PowerUpController::ShootFrenzy(std::int32_t damage) {
    ++timesUsed[static_cast<std::size_t>(POWERUP_TYPE::FRENZY_GRANADE)];
    startRoutine(ThrowFrenzy(damage));
}

engine::Routine PowerUpController::ThrowFrenzy(std::int32_t damage) {
    Player* hero = Hero();
    if (!hero) co_return;
    // Taken once, so grenades later in the throw still leave from this point if the hero walks on.
    const glm::vec3 p = hero->transform().position();
    AudioManager::CallPlaySFX(Sound::FrenzyDrop);
    engine::Random& random = engine::gameplayRandom();
    for (int i = 0; i < kGrenadesPerThrow; ++i) {
        // A null from the pool skips this grenade but not the wait, and the loop goes on.
        if (engine::GameObject* grenade = combat_pool::Take(frenzyObject.id)) {
            // Placed before it is switched on, so a reused grenade does not show up at its old
            // spot.
            grenade->transform().setPositionAndRotation(p + glm::vec3(0, 1, 0), glm::quat(1, 0, 0, 0));
            grenade->setActive(true);
            const float dz = random.range(-frenzySpreadRange, frenzySpreadRange);
            const float dx = random.range(-frenzySpreadRange, frenzySpreadRange);
            // The bomb and its flight below get the same dx and dz, so both agree on where it
            // comes down.
            if (FrenzyBomb* bomb = grenade->getComponent<FrenzyBomb>()) bomb->InitFrenzyBomb({dx, 0, dz}, damage);
            startRoutine(BezierComponent{}.Attack(p, p + glm::vec3(dx, 0, dz), 10, *grenade, 4, 7, 10, 2, false));
        }
        co_await engine::WaitSeconds{0.0025f};
    }
}

// ---- drone ------------------------------------------------------------------

void PowerUpController::OpenDroneController(float delay, float damage, float reload) {
    ++timesUsed[static_cast<std::size_t>(POWERUP_TYPE::DRONE)];
    engine::GameObject* rig = droneController.get();
    DroneShooter* shooter = droneShooter.get();
    Player* hero = Hero();
    // The three are needed together; stopping here leaves a flight already under way untouched.
    if (!rig || !shooter || !hero) return;
    DebugLog("Drone Shooting Enabled");
    // A launch while the last flight is still up (a refresh time under the
    // fold time) takes the drone over: the old closing and firing end here.
    stopRoutine(droneClosing);
    droneClosing = {};
    // Ends the previous firing before EnableDroneShooting below starts a new one.
    shooter->DisableDroneShooting();
    engine::TweenManager& tweens = engine::tweens();
    // Fold tweens left by CloseDrone would go on shrinking the rig and gun against the new opening
    // tweens.
    tweens.killTarget(rig->id());
    tweens.killTarget(shooter->gameObject().id());

    const glm::vec3 at = hero->transform().position();
    rig->transform().setPosition(at);
    rig->setActive(true);
    engine::tweenScale(tweens, rig->transform(), 1.0f, kDroneFoldSeconds).setEase(engine::Ease::OutBack);
    engine::Random& random = engine::gameplayRandom();
    // Whole steps of -2, -1, 0 or 1, since the integer range leaves out its upper bound, as it
    // does for the target pick above.
    const float i = static_cast<float>(random.range(-2, 2));
    const float k = static_cast<float>(random.range(-2, 2));
    // The gun rides in the rig, which stands on the hero: its offset is a
    // local one (the rig's scale may be 0 here, so no world placement).
    engine::Transform& gun = shooter->transform();
    // Only x and z are drawn anew; the gun keeps its own height.
    gun.setLocalPosition({i, gun.localPosition().y, k});
    engine::tweenScale(tweens, gun, 0.5f, kDroneFoldSeconds).setEase(engine::Ease::OutBack);
    shooter->EnableDroneShooting(delay, damage, reload);
    // The closing gets the same delay as the shooting, and its handle is kept so that the next
    // launch can stop it.
    droneClosing = startRoutine(CloseDrone(delay));
}

// Lets the flight run for its delay, then shrinks rig and gun and switches the rig off once the
// fold is over: a 20 s flight is gone after 20 s plus kDroneFoldSeconds. The handles are looked up
// again after each wait, because the objects may have been destroyed meanwhile.
engine::Routine PowerUpController::CloseDrone(float delay) {
    co_await engine::WaitSeconds{delay};
    engine::TweenManager& tweens = engine::tweens();
    if (engine::GameObject* rig = droneController.get())
        engine::tweenScale(tweens, rig->transform(), 0.0f, kDroneFoldSeconds).setEase(engine::Ease::InBack);
    if (DroneShooter* shooter = droneShooter.get())
        engine::tweenScale(tweens, shooter->transform(), 0.0f, kDroneFoldSeconds).setEase(engine::Ease::InBack);
    co_await engine::WaitSeconds{kDroneFoldSeconds};
    // IsDroneOut reads this switch, so the drone still counts as out while it folds.
    if (engine::GameObject* rig = droneController.get()) rig->setActive(false);
    if (DroneShooter* shooter = droneShooter.get()) {
        // Leaves no target and no firing state behind for the next launch.
        shooter->_targetEnemy = {};
        shooter->_stopShooting = true;
        shooter->_isShooting = false;
    }
    DebugLog("Drone Shooting Disabled");
    // The routine is finished, so the next OpenDroneController has no closing left to stop.
    droneClosing = {};
}
